// `qelhost bench PLUGIN.so [options]`: how fast a VST 2.4 plug-in processes
// stereo audio, measured the same way for ours and anyone's so the numbers
// can stand side by side. Only the process calls are timed (steady_clock
// around each processReplacing); each run resumes the plug-in afresh and
// processes the same deterministic signal; the best run counts, as the
// others were disturbed by something other than the plug-in.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/VstAbi.h"
#include "tools/qelhost/Commands.h"
#include "tools/qelhost/Json.h"
#include "tools/qelhost/Messages.h"
#include "tools/qelhost/NameMatch.h"
#include "tools/qelhost/OptionReader.h"
#include "tools/qelhost/PinBuffers.h"
#include "tools/qelhost/PluginHost.h"
#include "tools/qelhost/PluginRun.h"

namespace qel {

namespace {

constexpr double kDefaultRate = 44100.0;
constexpr int64_t kDefaultRuns = 5;
constexpr double kDefaultSeconds = 10.0;
// These limits bound --runs and --seconds and appear in their error messages.
constexpr int64_t kMaximumRuns = 1000;
constexpr double kMaximumSeconds = 3600.0;
constexpr double kPi = 3.14159265358979323846;

constexpr const char* kBenchUsage =
    "usage: qelhost bench PLUGIN.so [options]\n"
    "Times the VST 2.4 plug-in PLUGIN.so on stereo noise with transients: only its\n"
    "process calls, best of several runs. Prints nanoseconds per stereo frame and\n"
    "the multiple of real time.\n"
    "\n"
    "options:\n"
    "  --rate HZ             sample rate (default 44100)\n"
    "  --block N             frames per process call (default 512)\n"
    "  --runs N              runs, the best counts (default 5)\n"
    "  --seconds S           audio per run in seconds (default 10)\n"
    "  --preset NAME|NUMBER  select a preset before the runs\n"
    "  --set NAME=VALUE      set a parameter (name or number, value in 0..1);\n"
    "                        repeatable, applied after the preset\n"
    "  --load-state FILE     start from a saved plug-in state\n"
    "  --json                print the result as JSON\n";

// Filled by parseOptions. run gathers the options shared with other commands, whose names come
// from RunOptions::kNames.
struct BenchOptions {
    std::string pluginPath;
    double sampleRate = kDefaultRate;
    int64_t runs = kDefaultRuns;
    double seconds = kDefaultSeconds;
    bool asJson = false;
    RunOptions run;
};

int usageError(const std::string& message) { return printUsageError("bench", message); }

// Answers -1 when the command should go on, or otherwise the exit status to return at once; --help
// answers success after printing usage. The caller tests for a value of 0 or more.
int parseOptions(const std::vector<std::string>& arguments, BenchOptions& options)
{
    OptionReader reader(arguments);
    std::vector<std::string> positional;
    while (reader.next()) {
        std::string value;
        bool hasValue = false;
        if (reader.isFlag("--help") || reader.isFlag("-h")) {
            std::fputs(kBenchUsage, stdout);
            return kExitSuccess;
        }
        if (reader.isFlag("--json")) {
            options.asJson = true;
            continue;
        }
        if (reader.isPositional()) {
            positional.push_back(reader.argument());
            continue;
        }
        // The option's name is the text before any '=', so "--rate=48000" is matched below as
        // "--rate".
        const std::string option = reader.argument().substr(0, reader.argument().find('='));
        bool known = reader.isOption("--rate", value, hasValue) ||
                     reader.isOption("--runs", value, hasValue) ||
                     reader.isOption("--seconds", value, hasValue);
        // Once an earlier name has matched, known stays true and the remaining isOption calls are
        // skipped.
        for (const char* name : RunOptions::kNames)
            known = known || reader.isOption(name, value, hasValue);
        if (!known)
            return usageError("unknown option '" + reader.argument() + "'");
        if (!hasValue)
            return usageError(option + " needs a value");

        std::string error;
        int64_t count = 0;
        double number = 0.0;
        if (option == "--rate") {
            if (!parseNumber(value, number) || number < 8000.0 || number > 768000.0)
                return usageError("--rate takes a sample rate from 8000 to 768000 Hz");
            options.sampleRate = number;
        } else if (option == "--runs") {
            if (!parseIndex(value, count) || count < 1 || count > kMaximumRuns)
                return usageError("--runs takes a number from 1 to " + std::to_string(kMaximumRuns));
            options.runs = count;
        } else if (option == "--seconds") {
            // Written as !(number > 0.0) so that zero, negatives and NaN are all refused.
            if (!parseNumber(value, number) || !(number > 0.0) || number > kMaximumSeconds)
                return usageError("--seconds takes a duration above 0 and up to 3600");
            options.seconds = number;
        } else if (RunOptions::isRunOption(option)) {
            if (!options.run.take(option, value, error))
                return usageError(error);
        }
    }
    // Exactly one positional argument, the plug-in path, must be given, and it must not be empty.
    if (positional.size() != 1 || positional[0].empty())
        return usageError(positional.empty() ? "no plug-in given" : "more than one plug-in given");
    options.pluginPath = positional[0];
    return -1;
}

// Stereo noise around -20 dBFS under a slow swell, with a loud decaying
// burst and a low thump four times a second: compressors and limiters see
// both steady material and sharp transients. Deterministic (a fixed
// xorshift seed), and the two channels differ, as in real mixes.
std::vector<std::vector<float>> benchSignal(int64_t frames, double rate)
{
    // Two separate channel buffers of frames samples each, not interleaved, so each can be pointed
    // at directly as an input pin.
    std::vector<std::vector<float>> channels(2, std::vector<float>(static_cast<std::size_t>(frames)));
    // Every call restarts from this seed, so each run and each invocation process identical
    // samples. The one state feeds both channels in turn, which is why the two channels differ.
    uint32_t state = 0x9E3779B9u;
    auto noise = [&state]() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto [-1, 1): 0 gives -1, 2^31 gives 0 and 2^32-1 gives just under
        // 1.
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    };
    // Transients come a quarter second apart, which is 11025 frames at 44100 Hz. The floor of 1
    // keeps the modulo below from dividing by zero.
    const int64_t transientSpacing = std::max<int64_t>(1, static_cast<int64_t>(rate * 0.25));
    // The burst falls by a factor of e every 8 ms, about 353 frames at 44100 Hz; the thump below
    // decays over 60 ms.
    const double burstDecay = 1.0 / (0.008 * rate);
    const double thumpDecay = 1.0 / (0.06 * rate);
    for (int64_t frame = 0; frame < frames; ++frame) {
        const double time = static_cast<double>(frame) / rate;
        // The swell moves between 0.2 and 1.0 at 0.3 Hz.
        const double swell = 0.6 + 0.4 * std::sin(2.0 * kPi * 0.3 * time);
        // The position inside the current transient period restarts both the burst and the thump
        // at every period.
        const int64_t sinceTransient = frame % transientSpacing;
        const double burst = 0.8 * std::exp(-static_cast<double>(sinceTransient) * burstDecay);
        const double thump = 0.5 * std::exp(-static_cast<double>(sinceTransient) * thumpDecay) *
                             std::sin(2.0 * kPi * 70.0 * static_cast<double>(sinceTransient) / rate);
        for (auto& channel : channels) {
            // Separate noise draws for the steady bed and the burst keep the two independent.
            // Peaks can reach 0.1 + 0.8 + 0.5 = 1.4, hence the clamp to full scale.
            const double sample = 0.1 * swell * noise() + burst * noise() + thump;
            channel[static_cast<std::size_t>(frame)] = static_cast<float>(std::clamp(sample, -1.0, 1.0));
        }
    }
    return channels;
}

// One timed pass over the signal; answers the seconds spent in the process
// calls.
double timedRun(PluginHost& host, const std::vector<std::vector<float>>& signal, int32_t blockSize)
{
    const vst::AEffect* effect = host.effect();
    // Pins are sized by the plug-in's own input and output counts, which may exceed the two signal
    // channels.
    PinBuffers pins(effect->numInputs, effect->numOutputs, blockSize);

    const int64_t frames = static_cast<int64_t>(signal[0].size());
    std::chrono::steady_clock::duration total{};
    // Each run resumes and starts processing afresh; these calls and the final stop lie outside
    // the timed sections.
    host.resume();
    host.dispatch(vst::effStartProcess);
    for (int64_t start = 0; start < frames; start += blockSize) {
        // The last block may be shorter. For example, 10 s at 44100 Hz is 441000 frames, which is
        // 861 blocks of 512 plus one block of 168.
        const int32_t count = static_cast<int32_t>(std::min<int64_t>(blockSize, frames - start));
        // The plug-in reads the signal in place; only extra pins (side
        // chains) get silence.
        pins.pointInputAt(0, signal[0].data() + start);
        pins.pointInputAt(1, signal[1].data() + start);
        // Only processReplacing is inside the clock; pointing the pins at the signal is not
        // counted.
        const auto started = std::chrono::steady_clock::now();
        host.processReplacing(pins.inputs(), pins.outputs(), count);
        total += std::chrono::steady_clock::now() - started;
    }
    host.dispatch(vst::effStopProcess);
    host.stop();
    return std::chrono::duration<double>(total).count();
}

}  // namespace

// The order is: parse the options; load the plug-in; prepare it for 2 channels with the rate,
// block size and setup; build the signal once; time every run; read the name; close the plug-in;
// print the results.
int runBenchCommand(const std::vector<std::string>& arguments)
{
    BenchOptions options;
    const int parsed = parseOptions(arguments, options);
    if (parsed >= 0)
        return parsed;

    std::string error;
    std::unique_ptr<PluginHost> host = loadForProcessing(options.pluginPath, error);
    if (host == nullptr) {
        printError("bench", error);
        return kExitFailure;
    }
    const vst::AEffect* effect = host->effect();
    // The preset, parameter settings and saved state are applied here, before any timed run. A
    // setup warning is printed but does not stop the bench.
    if (!prepareForProcessing(*host, 2, options.sampleRate, options.run.blockSize, options.run.setup,
                              error)) {
        printError("bench", error);
        return kExitFailure;
    }
    if (!options.run.setup.warning().empty())
        printWarning("bench", options.run.setup.warning());

    // The frame count is rounded, with a floor of one frame: 0.0001 s at 8000 Hz rounds to 1
    // frame, while 1e-6 s would round to 0 and is raised to 1.
    const int64_t frames = std::max<int64_t>(1, std::llround(options.seconds * options.sampleRate));
    const std::vector<std::vector<float>> signal = benchSignal(frames, options.sampleRate);
    std::vector<double> nanosecondsPerFrame;
    int32_t latency = 0;
    for (int64_t run = 0; run < options.runs; ++run) {
        const double seconds = timedRun(*host, signal, options.run.blockSize);
        nanosecondsPerFrame.push_back(seconds * 1e9 / static_cast<double>(frames));
        // Read after every run, so the reported latency is the value after the last run's
        // processing.
        latency = effect->initialDelay;
    }
    // The name and setup text are taken before close(), after which the host is not used again.
    const std::string effectName = host->text(vst::effGetEffectName);
    const std::string setup = options.run.setup.description();
    host->close();

    // runs is at least 1, so the vector is never empty here.
    const double best = *std::min_element(nanosecondsPerFrame.begin(), nanosecondsPerFrame.end());
    const double framePeriodNs = 1e9 / options.sampleRate;
    // The multiple of real time is the frame period divided by the cost per frame. At 44100 Hz the
    // period is about 22675.7 ns, so a best of 100 ns gives about 226.8x. A best of 0 reports 0
    // rather than dividing by zero.
    const double realTime = best > 0.0 ? framePeriodNs / best : 0.0;

    if (options.asJson) {
        Json json;
        json.beginObject();
        json.string("path", options.pluginPath);
        json.string("effectName", effectName);
        json.string("setup", setup);
        json.number("sampleRate", options.sampleRate);
        json.integer("blockSize", options.run.blockSize);
        // Derived from the rounded frame count, so it can differ slightly from --seconds.
        json.number("secondsPerRun", static_cast<double>(frames) / options.sampleRate);
        json.integer("latency", latency);
        json.beginArray("runsNsPerFrame");
        for (double run : nanosecondsPerFrame)
            json.number({}, run);
        json.endArray();
        json.number("nsPerFrame", best);
        json.number("realTime", realTime);
        json.endObject();
        std::fputs(json.text().c_str(), stdout);
    } else {
        std::printf("Plug-in:  \"%s\" (%s)\n", effectName.c_str(), options.pluginPath.c_str());
        std::printf("Setup:    %s\n", setup.c_str());
        std::printf("Signal:   stereo noise with transients, %.0f Hz, blocks of %d, %.3f s per run\n",
                    options.sampleRate, options.run.blockSize,
                    static_cast<double>(frames) / options.sampleRate);
        std::printf("Latency:  %d samples\n", latency);
        std::printf("Runs:     ");
        for (double run : nanosecondsPerFrame)
            std::printf("%.2f ", run);
        std::printf("ns per stereo frame\n");
        std::printf("Best:     %.2f ns per stereo frame, %.1fx real time\n", best, realTime);
    }
    // The flush is checked so that output that could not be written to stdout still ends with the
    // failure status.
    return std::fflush(stdout) == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace qel
