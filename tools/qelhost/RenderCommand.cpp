// `qelhost render PLUGIN.so IN OUT [options]`: runs an audio file through a
// plug-in offline, the way a user batch-processes a mix, and prints the
// levels before and after.
//
// The output lines up with the input sample for sample and has its length:
// the plug-in's reported latency (initialDelay, read after resume) is fed
// as extra silence at the end and the same number of samples is dropped
// from the start of what comes out. A mono file connects one input and one
// output pin and gives a mono file.
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "host/VstAbi.h"
#include "tools/qelhost/AudioFile.h"
#include "tools/qelhost/Commands.h"
#include "tools/qelhost/DeclaredLength.h"
#include "tools/qelhost/DistinctFiles.h"
#include "tools/qelhost/LevelStatistics.h"
#include "tools/qelhost/Messages.h"
#include "tools/qelhost/NameMatch.h"
#include "tools/qelhost/OptionReader.h"
#include "tools/qelhost/PluginHost.h"
#include "tools/qelhost/PluginSetup.h"
#include "tools/qelhost/PluginState.h"
#include "tools/qelhost/ProgressBar.h"
#include "tools/qelhost/TemporaryFile.h"

namespace qel {

namespace {

constexpr int32_t kDefaultBlockSize = 512;
constexpr int64_t kMaximumBlockSize = 65536;
// Files at least this long show a progress bar (when stderr is a terminal).
constexpr double kProgressSeconds = 15.0;

constexpr const char* kRenderUsage =
    "usage: qelhost render PLUGIN.so IN OUT [options]\n"
    "Runs the audio file IN through the VST 2.4 plug-in PLUGIN.so and writes OUT,\n"
    "aligned with IN sample for sample (the plug-in's latency is compensated) and\n"
    "of the same length, at IN's sample rate. IN is mono or stereo; a mono file\n"
    "gives a mono file.\n"
    "OUT's type follows its extension (.wav, .aiff, .flac, ...); without one,\n"
    "IN's type. An extension of no type libsndfile writes is refused.\n"
    "\n"
    "options:\n"
    "  --preset NAME|NUMBER  select a preset (qelhost info lists them)\n"
    "  --set NAME=VALUE      set a parameter by name (case and surrounding blanks\n"
    "  --set NUMBER=VALUE    do not matter) or number to a value in 0..1, after the\n"
    "                        preset; repeatable, applied in order\n"
    "  --load-state FILE     start from a saved plug-in state (before the preset)\n"
    "  --save-state FILE     save the plug-in's state after rendering\n"
    "  --format float|input  32-bit float samples (the default; 24-bit for FLAC,\n"
    "                        which holds no floats) or IN's own sample format\n"
    "  --block N             frames per process call (default 512)\n";

enum class SampleFormatChoice { floatDefault, floatExplicit, input };

struct RenderOptions {
    std::string pluginPath;
    std::string inputPath;
    std::string outputPath;
    std::string saveStatePath;
    SampleFormatChoice sampleFormat = SampleFormatChoice::floatDefault;
    int32_t blockSize = kDefaultBlockSize;
    PluginSetup setup;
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
        if (reader.isFlag("--help") || reader.isFlag("-h")) {
            std::fputs(kRenderUsage, stdout);
            return kExitSuccess;
        }
        if (reader.isPositional()) {
            positional.push_back(reader.argument());
            continue;
        }
        const std::string option = reader.argument().substr(0, reader.argument().find('='));
        if (reader.isOption("--preset", value, hasValue) || reader.isOption("--set", value, hasValue) ||
            reader.isOption("--load-state", value, hasValue) ||
            reader.isOption("--save-state", value, hasValue) ||
            reader.isOption("--format", value, hasValue) || reader.isOption("--block", value, hasValue)) {
            if (!hasValue)
                return usageError(option + " needs a value");
        } else {
            return usageError("unknown option '" + reader.argument() + "'");
        }

        std::string error;
        if (PluginSetup::isSetupOption(option)) {
            if (!options.setup.takeOption(option, value, error))
                return usageError(error);
        } else if (option == "--save-state") {
            options.saveStatePath = value;
        } else if (option == "--format") {
            if (value == "float")
                options.sampleFormat = SampleFormatChoice::floatExplicit;
            else if (value == "input")
                options.sampleFormat = SampleFormatChoice::input;
            else
                return usageError("--format takes float or input, not '" + value + "'");
        } else if (option == "--block") {
            int64_t size = 0;
            if (!parseIndex(value, size) || size < 1 || size > kMaximumBlockSize)
                return usageError("--block takes a number of frames from 1 to " +
                                  std::to_string(kMaximumBlockSize));
            options.blockSize = static_cast<int32_t>(size);
        }
    }
    if (positional.size() != 3)
        return usageError(positional.size() < 3 ? "expected PLUGIN.so IN OUT" : "too many arguments");
    options.pluginPath = positional[0];
    options.inputPath = positional[1];
    options.outputPath = positional[2];
    if (options.pluginPath.empty() || options.inputPath.empty() || options.outputPath.empty())
        return usageError("expected PLUGIN.so IN OUT");
    return -1;
}

bool isDirectory(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The libsndfile format of the output: the container from OUT's extension
// (else IN's), the sample type from --format.
bool chooseOutputFormat(const RenderOptions& options, const AudioFile& input, int& format, std::string& error)
{
    int container = AudioFile::containerForPath(options.outputPath);
    if (container == 0) {
        // A name like out.mp3 asks for a type this tool cannot write; WAV
        // data under that name would only mislead the next program.
        const std::size_t slash = options.outputPath.rfind('/');
        const std::size_t dot = options.outputPath.rfind('.');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) &&
            dot + 1 < options.outputPath.size()) {
            error = "cannot write a " + options.outputPath.substr(dot) +
                    " file; name OUT .wav, .aiff, .flac, " + "or another type libsndfile writes";
            return false;
        }
        container = input.format() & SF_FORMAT_TYPEMASK;
    }
    const int32_t channels = input.channels();
    int sampleType = SF_FORMAT_FLOAT;
    if (options.sampleFormat == SampleFormatChoice::input) {
        sampleType = input.format() & SF_FORMAT_SUBMASK;
    } else if (!AudioFile::isWritable(container | SF_FORMAT_FLOAT, channels)) {
        if (options.sampleFormat == SampleFormatChoice::floatExplicit) {
            error = AudioFile::containerName(container) + " files cannot hold 32-bit float samples; use " +
                    "--format input or a .wav or .aiff output";
            return false;
        }
        sampleType = SF_FORMAT_PCM_24;
    }
    format = container | sampleType;
    if (!AudioFile::isWritable(format, channels)) {
        error = "cannot write " + AudioFile::sampleTypeName(format) + " samples into a " +
                AudioFile::containerName(container) + " file";
        return false;
    }
    return true;
}

struct RenderResult {
    int64_t frames = 0;
    int32_t latency = 0;
    int64_t nonFiniteSamples = 0;
    double seconds = 0.0;
};

// The block loop. inputs and outputs are sized for the plug-in's pins;
// the file's channels occupy the first ones.
class BlockRenderer {
public:
    BlockRenderer(PluginHost& pluginHost, int32_t fileChannels, int32_t blockFrames)
        : host(pluginHost), channels(fileChannels), blockSize(blockFrames)
    {
        const vst::AEffect* effect = host.effect();
        const int32_t inputPins = std::max(effect->numInputs, 2);
        const int32_t outputPins = std::max(effect->numOutputs, 2);
        const std::size_t size = static_cast<std::size_t>(blockSize);
        inputBuffers.assign(static_cast<std::size_t>(inputPins), std::vector<float>(size, 0.0f));
        outputBuffers.assign(static_cast<std::size_t>(outputPins), std::vector<float>(size, 0.0f));
        for (auto& buffer : inputBuffers)
            inputPointers.push_back(buffer.data());
        for (auto& buffer : outputBuffers)
            outputPointers.push_back(buffer.data());
        // A mono host hands the one input to both input pins. Output pin 1
        // keeps a buffer of its own, so a plug-in that ignores the pin query
        // cannot write its right-hand result over output 0 in our buffer.
        if (channels == 1)
            inputPointers[1] = inputPointers[0];
        interleaved.assign(size * static_cast<std::size_t>(channels), 0.0f);
    }

    bool run(AudioFile& input, AudioFile& output, LevelStatistics& inputLevels, LevelStatistics& outputLevels,
             RenderResult& result, std::string& error)
    {
        const int32_t latency = std::max(host.effect()->initialDelay, 0);
        result.latency = latency;
        const double rate = input.sampleRate();
        const bool showProgress =
            ::isatty(STDERR_FILENO) != 0 && static_cast<double>(input.frames()) >= kProgressSeconds * rate;
        ProgressBar progress(input.frames() + latency, rate, showProgress);

        int64_t framesRead = 0;
        int64_t zerosFed = 0;
        int64_t toDrop = latency;
        int64_t fed = 0;
        bool inputEnded = false;
        std::chrono::steady_clock::duration processTime{};
        for (;;) {
            int64_t got = 0;
            if (!inputEnded) {
                got = input.read(interleaved.data(), blockSize);
                if (input.failed()) {
                    error = "cannot read " + input.error();
                    return false;
                }
                if (got < blockSize)
                    inputEnded = true;
                inputLevels.add(interleaved.data(), got);
                framesRead += got;
                deinterleave(got);
            }
            int64_t zeros = 0;
            if (inputEnded)
                zeros = std::min<int64_t>(blockSize - got, latency - zerosFed);
            const int64_t frames = got + zeros;
            if (frames == 0)
                break;
            for (auto& buffer : inputBuffers)
                std::fill(buffer.begin() + got, buffer.begin() + frames, 0.0f);
            zerosFed += zeros;

            const auto started = std::chrono::steady_clock::now();
            host.processReplacing(inputPointers.data(), outputPointers.data(), static_cast<int32_t>(frames));
            processTime += std::chrono::steady_clock::now() - started;

            const int64_t dropped = std::min(toDrop, frames);
            toDrop -= dropped;
            const int64_t kept = frames - dropped;
            result.nonFiniteSamples += interleave(dropped, kept);
            outputLevels.add(interleaved.data(), kept);
            if (!output.write(interleaved.data(), kept)) {
                error = "cannot write the output: " + output.error();
                return false;
            }
            fed += frames;
            progress.update(fed);
        }
        progress.finish();
        result.frames = framesRead;
        result.seconds = std::chrono::duration<double>(processTime).count();
        return true;
    }

private:
    void deinterleave(int64_t frames)
    {
        for (int64_t frame = 0; frame < frames; ++frame) {
            for (int32_t channel = 0; channel < channels; ++channel)
                inputBuffers[static_cast<std::size_t>(channel)][static_cast<std::size_t>(frame)] =
                    interleaved[static_cast<std::size_t>(frame * channels + channel)];
        }
    }

    // Interleaves frames [first, first + count) of the output pins; answers
    // how many samples were not finite numbers (written as 0).
    int64_t interleave(int64_t first, int64_t count)
    {
        int64_t nonFinite = 0;
        for (int64_t frame = 0; frame < count; ++frame) {
            for (int32_t channel = 0; channel < channels; ++channel) {
                float sample =
                    outputBuffers[static_cast<std::size_t>(channel)][static_cast<std::size_t>(first + frame)];
                if (!std::isfinite(sample)) {
                    sample = 0.0f;
                    ++nonFinite;
                }
                interleaved[static_cast<std::size_t>(frame * channels + channel)] = sample;
            }
        }
        return nonFinite;
    }

    PluginHost& host;
    int32_t channels;
    int32_t blockSize;
    std::vector<std::vector<float>> inputBuffers;
    std::vector<std::vector<float>> outputBuffers;
    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;
    std::vector<float> interleaved;
};

void printSummary(const RenderOptions& options, const std::string& effectName, const AudioFile& input,
                  int outputFormat, const RenderResult& result, const LevelStatistics& inputLevels,
                  const LevelStatistics& outputLevels)
{
    const double rate = input.sampleRate();
    const double duration = rate > 0.0 ? static_cast<double>(result.frames) / rate : 0.0;
    std::printf("Rendered %s through \"%s\" into %s\n", options.inputPath.c_str(), effectName.c_str(),
                options.outputPath.c_str());
    std::printf("  Setup:    %s\n", options.setup.description().c_str());
    std::printf("  Audio:    %lld frames (%.3f s) at %d Hz, %s; written as %s %s\n",
                static_cast<long long>(result.frames), duration, input.sampleRate(),
                input.channels() == 1 ? "mono" : "stereo", AudioFile::sampleTypeName(outputFormat).c_str(),
                AudioFile::containerName(outputFormat).c_str());
    std::printf("  Latency:  %d samples, compensated\n", result.latency);
    if (result.frames > 0 && result.seconds > 0.0)
        std::printf("  Time:     %.3f s in the plug-in (%.1fx real time)\n", result.seconds,
                    duration / result.seconds);
    if (!options.saveStatePath.empty())
        std::printf("  State:    saved to %s\n", options.saveStatePath.c_str());
    std::printf("\n  %-12s %9s %9s %9s %9s\n", "Level (dBFS)", "peak in", "RMS in", "peak out", "RMS out");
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

int runRenderCommand(const std::vector<std::string>& arguments)
{
    RenderOptions options;
    const int parsed = parseOptions(arguments, options);
    if (parsed >= 0)
        return parsed;

    // Checked before anything is opened, and again by the renames at the
    // end. The state is written last: in the output's place it would
    // replace the rendered audio.
    std::vector<RoleFile> written = {{"output", options.outputPath}};
    if (!options.saveStatePath.empty())
        written.push_back({"saved state", options.saveStatePath});
    std::vector<RoleFile> read = {{"plug-in", options.pluginPath}, {"input file", options.inputPath, false}};
    if (!options.setup.stateFilePath().empty())
        read.push_back({"state file", options.setup.stateFilePath()});
    const std::string refusal = refusalForFiles(read, written);
    if (!refusal.empty()) {
        fail(refusal);
        return kExitUsage;
    }

    std::string error;
    if (isDirectory(options.inputPath)) {
        fail("cannot read " + options.inputPath + ": it is a directory");
        return kExitFailure;
    }
    std::unique_ptr<AudioFile> input = AudioFile::openForReading(options.inputPath, error);
    if (input == nullptr) {
        fail("cannot read " + options.inputPath + ": " + error);
        return kExitFailure;
    }
    if (input->channels() < 1 || input->channels() > 2) {
        fail(options.inputPath + " has " + std::to_string(input->channels()) +
             " channels; only mono and stereo files can be rendered");
        return kExitFailure;
    }
    if (input->sampleRate() <= 0) {
        fail(options.inputPath + " has no usable sample rate");
        return kExitFailure;
    }
    int outputFormat = 0;
    if (!chooseOutputFormat(options, *input, outputFormat, error)) {
        fail(error);
        return kExitFailure;
    }

    std::unique_ptr<PluginHost> host = PluginHost::load(options.pluginPath, error);
    if (host == nullptr) {
        fail("cannot open " + options.pluginPath + ": " + error);
        return kExitFailure;
    }
    const vst::AEffect* effect = host->effect();
    if ((effect->flags & vst::effFlagsCanReplacing) == 0 || effect->processReplacing == nullptr) {
        fail(options.pluginPath + " cannot process replacing, which every VST 2.4 plug-in must");
        return kExitFailure;
    }
    const int32_t channels = input->channels();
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
    const std::string effectName = trimmed(host->text(vst::effGetEffectName)).empty()
                                       ? options.pluginPath
                                       : host->text(vst::effGetEffectName);

    // The order a host follows: rate and block size, then the state, the
    // preset and the parameters while suspended, then resume. The latency is
    // read after the resume, where plug-ins settle it for the rate.
    host->setConnectedPins(channels, channels);
    host->prepare(static_cast<float>(input->sampleRate()), options.blockSize);
    if (!options.setup.apply(*host, error)) {
        fail(error);
        return kExitFailure;
    }
    if (!options.setup.warning().empty())
        printWarning("render", options.setup.warning());
    host->resume();

    std::unique_ptr<TemporaryFile> outputTemporary = TemporaryFile::createBeside(options.outputPath, error);
    if (outputTemporary == nullptr) {
        fail(error);
        return kExitFailure;
    }
    std::unique_ptr<AudioFile> output = AudioFile::createForWriting(
        outputTemporary->releaseDescriptor(), outputFormat, input->sampleRate(), channels, error);
    if (output == nullptr) {
        fail("cannot write " + options.outputPath + ": " + error);
        return kExitFailure;
    }

    LevelStatistics inputLevels(channels);
    LevelStatistics outputLevels(channels);
    RenderResult result;
    BlockRenderer renderer(*host, channels, options.blockSize);
    host->dispatch(vst::effStartProcess);
    const bool rendered = renderer.run(*input, *output, inputLevels, outputLevels, result, error);
    host->dispatch(vst::effStopProcess);
    host->stop();
    if (!rendered) {
        fail(error);
        return kExitFailure;
    }
    // A stream of unknown length (a pipe) announces the largest count; a
    // cut-off WAV or AIFF file is shortened by libsndfile to what is there,
    // so its header is asked as well.
    int64_t announced = std::max(declaredFrames(options.inputPath), input->frames());
    if (announced >= std::numeric_limits<int64_t>::max() / 2)
        announced = -1;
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
    if (!output->close()) {
        fail("cannot write " + options.outputPath + ": " + output->error());
        return kExitFailure;
    }
    if (!outputTemporary->commit(error) || (stateTemporary != nullptr && !stateTemporary->commit(error))) {
        fail(error);
        return kExitFailure;
    }
    host->close();

    printSummary(options, effectName, *input, outputFormat, result, inputLevels, outputLevels);
    return std::fflush(stdout) == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace qel
