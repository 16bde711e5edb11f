// `qelhost render PLUGIN.so IN OUT [options]`: runs an audio file through a
// plug-in offline, the way a user batch-processes a mix, and prints the
// levels before and after.
//
// The output lines up with the input sample for sample and has its length
// (BlockRenderer compensates the latency the plug-in reports after resume).
// A mono file connects one input and one output pin and gives a mono file.
// Nothing the render reads is ever written, and nothing but a regular file
// is ever replaced (DistinctFiles, TemporaryFile).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "host/VstAbi.h"
#include "tools/qelhost/AudioFile.h"
#include "tools/qelhost/BlockRenderer.h"
#include "tools/qelhost/Commands.h"
#include "tools/qelhost/DeclaredLength.h"
#include "tools/qelhost/DistinctFiles.h"
#include "tools/qelhost/LevelStatistics.h"
#include "tools/qelhost/Messages.h"
#include "tools/qelhost/NameMatch.h"
#include "tools/qelhost/OptionReader.h"
#include "tools/qelhost/PluginHost.h"
#include "tools/qelhost/PluginRun.h"
#include "tools/qelhost/PluginState.h"
#include "tools/qelhost/ProgressBar.h"
#include "tools/qelhost/TemporaryFile.h"

namespace qel {

namespace {

// Files at least this long show a progress bar (when stderr is a terminal).
constexpr double kProgressSeconds = 15.0;

// Printed to stdout by --help or -h, which ends parsing with success even when later arguments
// would be wrong.
constexpr const char* kRenderUsage =
    "usage: qelhost render PLUGIN.so IN OUT [options]\n"
    "Runs the audio file IN through the VST 2.4 plug-in PLUGIN.so and writes OUT,\n"
    "aligned with IN sample for sample (the plug-in's latency is compensated) and\n"
    "of the same length, at IN's sample rate. IN is mono or stereo; a mono file\n"
    "gives a mono file.\n"
    "OUT's type follows its extension (.wav, .aiff, .flac, ...); without one,\n"
    "IN's type. An extension of no type libsndfile writes is refused.\n"
    "OUT and the saved state replace only regular files, and never the plug-in,\n"
    "IN or the loaded state, however spelled (exit status 2).\n"
    "\n"
    "options:\n"
    "  --preset NAME|NUMBER  select a preset (qelhost info lists them)\n"
    "  --set NAME=VALUE      set a parameter by name (case and surrounding blanks\n"
    "  --set NUMBER=VALUE    do not matter) or number to a value in 0..1, after the\n"
    "                        preset; repeatable, applied in order\n"
    "  --load-state FILE     start from a saved plug-in state (before the preset);\n"
    "                        a state the plug-in does not take is an error\n"
    "  --save-state FILE     save the plug-in's state after rendering\n"
    "  --format float|input  32-bit float samples (the default; 24-bit for FLAC,\n"
    "                        which holds no floats) or IN's own sample format\n"
    "  --block N             frames per process call (default 512)\n";

// Filled by parseOptions. The settings that RunOptions::take accepts go into run, and the rest are
// specific to render.
struct RenderOptions {
    std::string pluginPath;
    std::string inputPath;
    std::string outputPath;
    std::string saveStatePath;
    SampleFormatChoice sampleFormat = SampleFormatChoice::floatDefault;
    RunOptions run;
};

void fail(const std::string& message) { printError("render", message); }

int usageError(const std::string& message) { return printUsageError("render", message); }

// Answers -1 when the options were fine, else the exit status.
int parseOptions(const std::vector<std::string>& arguments, RenderOptions& options)
{
    OptionReader reader(arguments);
    std::vector<std::string> positional;
    while (reader.next()) {
        std::string value;
        bool hasValue = false;
        // Arguments before the help flag have already been checked, and any error among them has
        // already returned.
        if (reader.isFlag("--help") || reader.isFlag("-h")) {
            std::fputs(kRenderUsage, stdout);
            return kExitSuccess;
        }
        if (reader.isPositional()) {
            positional.push_back(reader.argument());
            continue;
        }
        // The option name without its =value part, for example '--block' from '--block=256'. It is
        // used both for dispatch and for messages.
        const std::string option = reader.argument().substr(0, reader.argument().find('='));
        // Each isOption call fills value and hasValue when the name matches, and the || stops
        // testing names after the first match.
        bool known =
            reader.isOption("--save-state", value, hasValue) || reader.isOption("--format", value, hasValue);
        for (const char* name : RunOptions::kNames)
            known = known || reader.isOption(name, value, hasValue);
        if (!known)
            return usageError("unknown option '" + reader.argument() + "'");
        // Every accepted option takes a value, so a bare --format or --save-state is a usage
        // error.
        if (!hasValue)
            return usageError(option + " needs a value");

        std::string error;
        if (RunOptions::isRunOption(option)) {
            if (!options.run.take(option, value, error))
                return usageError(error);
        } else if (option == "--save-state") {
            options.saveStatePath = value;
        } else if (option == "--format") {
            // An explicit float is recorded apart from the default floatDefault, and
            // chooseOutputFormat receives the difference.
            if (value == "float")
                options.sampleFormat = SampleFormatChoice::floatExplicit;
            else if (value == "input")
                options.sampleFormat = SampleFormatChoice::input;
            else
                return usageError("--format takes float or input, not '" + value + "'");
        }
    }
    // Options and positional arguments may be mixed in any order, but exactly three positionals
    // must remain.
    if (positional.size() != 3)
        return usageError(positional.size() < 3 ? "expected PLUGIN.so IN OUT" : "too many arguments");
    options.pluginPath = positional[0];
    options.inputPath = positional[1];
    options.outputPath = positional[2];
    // Empty paths are refused with the same message as missing ones.
    if (options.pluginPath.empty() || options.inputPath.empty() || options.outputPath.empty())
        return usageError("expected PLUGIN.so IN OUT");
    return -1;
}

// stat follows symbolic links, so a link to a directory counts as a directory. A failed stat
// answers false and leaves the error to the later open.
bool isDirectory(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Runs only after the render succeeded and both files were committed. The duration is frames over
// the input rate, and the speed is duration over plug-in time, for example 60 s rendered in 2 s
// shows 30.0x.
void printSummary(const RenderOptions& options, const std::string& effectName, const AudioFile& input,
                  int outputFormat, int32_t latency, const BlockRenderer::Result& result,
                  const LevelStatistics& inputLevels, const LevelStatistics& outputLevels)
{
    const double rate = input.sampleRate();
    const double duration = rate > 0.0 ? static_cast<double>(result.frames) / rate : 0.0;
    std::printf("Rendered %s through \"%s\" into %s\n", options.inputPath.c_str(), effectName.c_str(),
                options.outputPath.c_str());
    std::printf("  Setup:    %s\n", options.run.setup.description().c_str());
    std::printf("  Audio:    %lld frames (%.3f s) at %d Hz, %s; written as %s %s\n",
                static_cast<long long>(result.frames), duration, input.sampleRate(),
                input.channels() == 1 ? "mono" : "stereo", AudioFile::sampleTypeName(outputFormat).c_str(),
                AudioFile::containerName(outputFormat).c_str());
    std::printf("  Latency:  %d samples, compensated\n", latency);
    // Skipped for an empty file or an unmeasured process time, so the speed never divides by zero.
    if (result.frames > 0 && result.processSeconds > 0.0)
        std::printf("  Time:     %.3f s in the plug-in (%.1fx real time)\n", result.processSeconds,
                    duration / result.processSeconds);
    if (!options.saveStatePath.empty())
        std::printf("  State:    saved to %s\n", options.saveStatePath.c_str());
    std::printf("\n  %-12s %9s %9s %9s %9s\n", "Level (dBFS)", "peak in", "RMS in", "peak out", "RMS out");
    // Each row prints peak and RMS in dBFS for one channel, and channel -1 is passed for the row
    // labelled both.
    auto row = [&](const char* label, int32_t channel) {
        std::printf("  %-12s %s %s %s %s\n", label,
                    LevelStatistics::formatDb(inputLevels.peakDb(channel), 9).c_str(),
                    LevelStatistics::formatDb(inputLevels.rmsDb(channel), 9).c_str(),
                    LevelStatistics::formatDb(outputLevels.peakDb(channel), 9).c_str(),
                    LevelStatistics::formatDb(outputLevels.rmsDb(channel), 9).c_str());
    };
    if (input.channels() == 1) {
        row("mono", 0);
    } else {
        row("left", 0);
        row("right", 1);
        row("both", -1);
    }
}

}  // namespace

// Options, file roles, the input, the output format and the plug-in are all checked before any
// audio is processed or any file is created. Audio and state go to temporary files beside their
// targets and are renamed into place only after everything else succeeded, so an earlier failure
// leaves existing files untouched.
int runRenderCommand(const std::vector<std::string>& arguments)
{
    RenderOptions options;
    const int parsed = parseOptions(arguments, options);
    // Any status of zero or more ends the command here, including success after --help.
    if (parsed >= 0)
        return parsed;

    // Checked before anything is opened, and again by the renames at the
    // end. The state is written last: in the output's place it would
    // replace the rendered audio.
    std::vector<RoleFile> filesWritten = {{"output", options.outputPath}};
    if (!options.saveStatePath.empty())
        filesWritten.push_back({"saved state", options.saveStatePath});
    std::vector<RoleFile> filesRead = {{"plug-in", options.pluginPath},
                                       {"input file", options.inputPath, false}};
    if (!options.run.setup.stateFilePath().empty())
        filesRead.push_back({"state file", options.run.setup.stateFilePath()});
    // A non-empty refusal means a read and a written role name the same file, and it exits with
    // kExitUsage.
    const std::string refusal = refusalForFiles(filesRead, filesWritten);
    if (!refusal.empty()) {
        fail(refusal);
        return kExitUsage;
    }

    std::string error;
    // A directory is refused here, with its own message, before AudioFile tries to open it.
    if (isDirectory(options.inputPath)) {
        fail("cannot read " + options.inputPath + ": it is a directory");
        return kExitFailure;
    }
    std::unique_ptr<AudioFile> input = AudioFile::openForReading(options.inputPath, error);
    if (input == nullptr) {
        fail("cannot read " + options.inputPath + ": " + error);
        return kExitFailure;
    }
    // Only one or two channels pass, matching the mono and stereo wording and the level rows of
    // the summary.
    if (input->channels() < 1 || input->channels() > 2) {
        fail(options.inputPath + " has " + std::to_string(input->channels()) +
             " channels; only mono and stereo files can be rendered");
        return kExitFailure;
    }
    if (input->sampleRate() <= 0) {
        fail(options.inputPath + " has no usable sample rate");
        return kExitFailure;
    }
    // Chosen before the plug-in is loaded, so an extension that cannot be written fails without
    // loading anything.
    int outputFormat = 0;
    if (!AudioFile::chooseOutputFormat(options.outputPath, input->format(), input->channels(),
                                       options.sampleFormat, outputFormat, error)) {
        fail(error);
        return kExitFailure;
    }

    std::unique_ptr<PluginHost> host = loadForProcessing(options.pluginPath, error);
    if (host == nullptr) {
        fail(error);
        return kExitFailure;
    }
    const vst::AEffect* effect = host->effect();
    const int32_t channels = input->channels();
    // The file needs at least as many pins as channels, so a stereo plug-in accepts a mono file.
    if (effect->numInputs < channels || effect->numOutputs < channels) {
        fail(options.pluginPath + " has " + std::to_string(effect->numInputs) + " inputs and " +
             std::to_string(effect->numOutputs) + " outputs; a " + (channels == 1 ? "mono" : "stereo") +
             " file needs " + std::to_string(channels) + " of each");
        return kExitFailure;
    }
    // Checked now rather than after a long render that could not be kept.
    if (!options.saveStatePath.empty() && (effect->flags & vst::effFlagsProgramChunks) == 0) {
        fail(options.pluginPath + " keeps no state chunk to save");
        return kExitFailure;
    }
    // Falls back to the plug-in's path when its name is blank after trimming. Otherwise the name
    // is printed untrimmed.
    const std::string effectName = trimmed(host->text(vst::effGetEffectName)).empty()
                                       ? options.pluginPath
                                       : host->text(vst::effGetEffectName);

    // The latency is read after the resume, where plug-ins settle it for
    // the rate.
    if (!prepareForProcessing(*host, channels, input->sampleRate(), options.run.blockSize, options.run.setup,
                              error)) {
        fail(error);
        return kExitFailure;
    }
    // The setup's warning is printed only once preparation has succeeded.
    if (!options.run.setup.warning().empty())
        printWarning("render", options.run.setup.warning());
    host->resume();

    // Created beside OUT, so the final rename stays within one folder.
    std::unique_ptr<TemporaryFile> outputTemporary = TemporaryFile::createBeside(options.outputPath, error);
    if (outputTemporary == nullptr) {
        fail(error);
        return kExitFailure;
    }
    // The descriptor passes to the AudioFile, so outputTemporary no longer owns it. Its commit()
    // then skips fsync and close and only renames.
    std::unique_ptr<AudioFile> output = AudioFile::createForWriting(
        outputTemporary->releaseDescriptor(), outputFormat, input->sampleRate(), channels, error);
    if (output == nullptr) {
        fail("cannot write " + options.outputPath + ": " + error);
        return kExitFailure;
    }

    LevelStatistics inputLevels(channels);
    LevelStatistics outputLevels(channels);
    // Shown only on a terminal and for files of 15 s or more, for example 720000 frames or more at
    // 48000 Hz.
    const bool showProgress =
        ::isatty(STDERR_FILENO) != 0 &&
        static_cast<double>(input->frames()) >= kProgressSeconds * static_cast<double>(input->sampleRate());
    // Counted in frames at the input's rate, so the seconds shown are seconds of audio, not
    // wall-clock time.
    ProgressBar progress(input->frames(), input->sampleRate(), showProgress);
    int64_t written = 0;
    // BlockRenderer calls read, process and write. Input levels are gathered as blocks are read
    // and output levels as blocks are written.
    auto read = [&](float* interleaved, int64_t frames, std::string& readError) -> int64_t {
        const int64_t got = input->read(interleaved, frames);
        // Only a failure the file reports ends the render. A short count is handed on to the
        // renderer as it is.
        if (input->failed()) {
            readError = "cannot read " + input->error();
            return -1;
        }
        inputLevels.add(interleaved, got);
        return got;
    };
    auto process = [&host](float** inputs, float** outputs, int32_t frames) {
        host->processReplacing(inputs, outputs, frames);
    };
    auto write = [&](const float* interleaved, int64_t frames, std::string& writeError) {
        // Levels are added before the write, so they include a block whose write then fails.
        outputLevels.add(interleaved, frames);
        if (!output->write(interleaved, frames)) {
            writeError = "cannot write the output: " + output->error();
            return false;
        }
        written += frames;
        progress.update(written);
        return true;
    };

    BlockRenderer::Result result;
    BlockRenderer renderer(effect->numInputs, effect->numOutputs, channels, options.run.blockSize);
    // A negative initialDelay is treated as no latency.
    const int32_t latency = std::max(effect->initialDelay, 0);
    // effStartProcess and effStopProcess bracket the render whatever its outcome. stop() and
    // finish() run before the result is checked, so the bar is cleared before any error message.
    host->dispatch(vst::effStartProcess);
    const bool rendered = renderer.run(latency, read, process, write, result, error);
    host->dispatch(vst::effStopProcess);
    host->stop();
    progress.finish();
    if (!rendered) {
        fail(error);
        return kExitFailure;
    }
    // A stream of unknown length (a pipe) announces the largest count; a
    // cut-off WAV or AIFF file is shortened by libsndfile to what is there,
    // so its header is asked as well.
    int64_t announced = std::max(declaredFrames(options.inputPath), input->frames());
    // A count this close to the int64 limit is taken as the announcement of a stream of unknown
    // length and ignored as -1.
    if (announced >= std::numeric_limits<int64_t>::max() / 2)
        announced = -1;
    // Warns only when frames are missing. -1 never exceeds the rendered count, so an unknown
    // length never warns.
    if (announced > result.frames)
        printWarning("render", options.inputPath + " ended after " + std::to_string(result.frames) +
                                   " of the " + std::to_string(announced) + " frames its header announces; " +
                                   std::to_string(announced - result.frames) + " frames are missing");
    if (inputLevels.nonFiniteSamples() > 0)
        printWarning("render", options.inputPath + " holds " +
                                   std::to_string(inputLevels.nonFiniteSamples()) +
                                   " samples that are not numbers; its levels leave them out");
    if (result.nonFiniteSamples > 0)
        printWarning("render", "the plug-in produced " + std::to_string(result.nonFiniteSamples) +
                                   " samples that are not numbers; they were written as silence");

    // The state is read after the render, so it holds whatever processing changed. It is written
    // to its own temporary file and committed after the output.
    std::unique_ptr<TemporaryFile> stateTemporary;
    if (!options.saveStatePath.empty()) {
        std::vector<unsigned char> state;
        if (!currentState(*host, state, error)) {
            fail("cannot save the state: " + error);
            return kExitFailure;
        }
        stateTemporary = TemporaryFile::createBeside(options.saveStatePath, error);
        if (stateTemporary == nullptr) {
            fail(error);
            return kExitFailure;
        }
        if (!writeAllBytes(stateTemporary->fileDescriptor(), state, error)) {
            fail("cannot write " + options.saveStatePath + ": " + error);
            return kExitFailure;
        }
    }
    // Closing can still fail, and it is checked before either file is renamed into place.
    if (!output->close()) {
        fail("cannot write " + options.outputPath + ": " + output->error());
        return kExitFailure;
    }
    // The output is committed first. If the state's commit then fails, the new output already
    // stands, and the state's temporary file is unlinked by its destructor.
    if (!outputTemporary->commit(error) || (stateTemporary != nullptr && !stateTemporary->commit(error))) {
        fail(error);
        return kExitFailure;
    }
    // The plug-in is closed only after both files are in place.
    host->close();

    printSummary(options, effectName, *input, outputFormat, latency, result, inputLevels, outputLevels);
    // A failed flush of stdout, for example to a closed pipe, turns success into failure.
    return std::fflush(stdout) == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace qel
