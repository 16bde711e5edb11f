// `qelhost editor PLUGIN.so [options]`: opens any VST 2.4 plug-in's editor
// inside a top-level window of qelhost's own, idles it at the rate asked
// for (or never), plays audio through the plug-in in real time so meters
// move, and can write a screenshot and exit.
//
// Threads: the main thread owns the window and every dispatcher call; the
// audio thread calls processReplacing only; the plug-in's own threads may
// call back (traced, sizes recorded for the main thread).
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "host/VstAbi.h"
#include "tools/qelhost/AudioFile.h"
#include "tools/qelhost/Commands.h"
#include "tools/qelhost/DistinctFiles.h"
#include "tools/qelhost/HostOpcodeNames.h"
#include "tools/qelhost/Messages.h"
#include "tools/qelhost/NameMatch.h"
#include "tools/qelhost/OptionReader.h"
#include "tools/qelhost/PluginHost.h"
#include "tools/qelhost/PluginSetup.h"
#include "tools/qelhost/RealTimeAudio.h"
#include "tools/qelhost/TopLevelWindow.h"

namespace qel {

namespace {

// Editor idle calls per second when --idle-hz is not given, a period of about 33.3 ms.
constexpr double kDefaultIdleHz = 30.0;
constexpr double kMostIdleHz = 1000.0;
// The default screenshot delay; any clicks become due at half of it, 500 ms.
constexpr double kDefaultScreenshotDelayMs = 1000.0;
// The window size used when the plug-in reports no editor rectangle before its editor opens.
constexpr int kFallbackWidth = 400;
constexpr int kFallbackHeight = 300;
// The rate the plug-in is prepared at when no --audio file supplies one.
constexpr float kGeneratedRate = 44100.0f;

constexpr const char* kEditorUsage =
    "usage: qelhost editor PLUGIN.so [options]\n"
    "Opens the editor of the VST 2.4 plug-in PLUGIN.so in a window of its own and\n"
    "plays audio through the plug-in in real time. Runs until the window is closed.\n"
    "\n"
    "options:\n"
    "  --idle-hz N           editor idle calls per second, 0 for none (default 30)\n"
    "  --audio FILE          play FILE in a loop instead of a generated signal\n"
    "  --screenshot FILE.png write what the window shows, then exit\n"
    "  --after MS            wait this long before the screenshot (default 1000),\n"
    "                        and until the editor has drawn\n"
    "  --click X,Y           click at X,Y in the window's pixels halfway to the\n"
    "                        screenshot once the editor has drawn, e.g. to show\n"
    "                        another page (repeatable); the screenshot then waits\n"
    "                        half of --after more\n"
    "  --seconds S           exit after S seconds\n"
    "  --preset NAME|NUMBER  select a preset before the editor opens\n"
    "  --set NAME=VALUE      set a parameter to a value in 0..1 (or INDEX=VALUE;\n"
    "                        repeatable, applied after the preset)\n"
    "  --load-state FILE     load a saved state (a chunk file) first\n"
    "  --trace               print every call the plug-in makes to the host\n";

// Holds everything parsed from the command line, with the constants above as defaults; seconds of
// 0 means no time limit.
struct EditorOptions {
    std::string pluginPath;
    double idleHz = kDefaultIdleHz;
    std::string audioPath;
    std::string screenshotPath;
    double screenshotDelayMs = kDefaultScreenshotDelayMs;
    std::vector<std::pair<int, int>> clicks;
    double seconds = 0.0;
    bool trace = false;
    PluginSetup setup;
};

// The signal handler only stores into this flag, and the main loop polls it.
std::atomic<bool> interrupted{false};

void onSignal(int) { interrupted.store(true); }

int usageError(const std::string& message) { return printUsageError("editor", message); }

// -1 when the options were fine, else the exit status. Kept out of line:
// inlined, g++ 12 warns about a free of a stack object that never happens.
[[gnu::noinline]] int parseOptions(const std::vector<std::string>& arguments, EditorOptions& options)
{
    OptionReader reader(arguments);
    std::vector<std::string> positional;
    bool afterGiven = false;
    // --help and --trace are recognised before positional arguments and valued options, and --help
    // returns at once, so arguments after it are not checked.
    while (reader.next()) {
        std::string value;
        bool hasValue = false;
        if (reader.isFlag("--help") || reader.isFlag("-h")) {
            std::fputs(kEditorUsage, stdout);
            return kExitSuccess;
        }
        if (reader.isFlag("--trace")) {
            options.trace = true;
            continue;
        }
        if (reader.isPositional()) {
            positional.push_back(reader.argument());
            continue;
        }
        // This keeps only the part before any '=', so '--idle-hz=5' gives '--idle-hz'; without '='
        // find returns npos and the whole argument is kept.
        const std::string option = reader.argument().substr(0, reader.argument().find('='));
        // Preset, parameter and state options go to PluginSetup, and its own error text is
        // reported as the usage error.
        if (PluginSetup::isSetupOption(option)) {
            if (!reader.isOption(option.c_str(), value, hasValue) || !hasValue)
                return usageError(option + " needs a value");
            std::string error;
            if (!options.setup.takeOption(option, value, error))
                return usageError(error);
            continue;
        }
        // When none of the command's own options match, the argument is rejected by its full text.
        if (!(reader.isOption("--idle-hz", value, hasValue) || reader.isOption("--audio", value, hasValue) ||
              reader.isOption("--screenshot", value, hasValue) ||
              reader.isOption("--after", value, hasValue) || reader.isOption("--seconds", value, hasValue) ||
              reader.isOption("--click", value, hasValue)))
            return usageError("unknown option '" + reader.argument() + "'");
        if (!hasValue)
            return usageError(option + " needs a value");
        double number = 0.0;
        if (option == "--idle-hz") {
            // A rate of 0 turns idle calls off, and 1000 is the most accepted, one call per
            // millisecond.
            if (!parseNumber(value, number) || number < 0.0 || number > kMostIdleHz)
                return usageError("--idle-hz takes a rate from 0 to 1000");
            options.idleHz = number;
        } else if (option == "--audio") {
            options.audioPath = value;
        } else if (option == "--screenshot") {
            options.screenshotPath = value;
        } else if (option == "--after") {
            if (!parseNumber(value, number) || number < 0.0 || number > 3600000.0)
                return usageError("--after takes milliseconds from 0 to 3600000");
            options.screenshotDelayMs = number;
            afterGiven = true;
        } else if (option == "--click") {
            const std::size_t comma = value.find(',');
            double y = 0.0;
            // For example, '--click 120,40' gives (120, 40). A missing comma, a fraction, a
            // negative value or anything above 32767 is refused, so the int casts below are exact.
            if (comma == std::string::npos || !parseNumber(value.substr(0, comma), number) ||
                !parseNumber(value.substr(comma + 1), y) || number < 0.0 || y < 0.0 || number > 32767.0 ||
                y > 32767.0 || number != std::floor(number) || y != std::floor(y))
                return usageError("--click takes X,Y: two whole pixel numbers from 0 to 32767");
            options.clicks.emplace_back(static_cast<int>(number), static_cast<int>(y));
        } else if (option == "--seconds") {
            // Zero is refused because 0 in options.seconds means no limit.
            if (!parseNumber(value, number) || number <= 0.0 || number > 86400.0)
                return usageError("--seconds takes a duration above 0 and up to 86400");
            options.seconds = number;
        }
    }
    // Exactly one positional argument is allowed: the plug-in path.
    if (positional.size() != 1)
        return usageError(positional.empty() ? "missing PLUGIN.so" : "too many arguments");
    // --after and --click only shape when the screenshot is taken, so they are refused without
    // --screenshot.
    if (afterGiven && options.screenshotPath.empty())
        return usageError("--after goes with --screenshot");
    if (!options.clicks.empty() && options.screenshotPath.empty())
        return usageError("--click goes with --screenshot");
    options.pluginPath = positional[0];
    return -1;
}

// The host's answers an editor needs, the window sizes it asks for, and the
// trace. Called on any thread.
class EditorHostCalls : public HostCallListener {
public:
    explicit EditorHostCalls(bool traceCalls) : trace(traceCalls) {}

    // Returns true with answer set for the few requests handled here, and false for every other
    // opcode. It can run on any thread.
    bool hostCall(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt,
                  intptr_t& answer) override
    {
        if (trace) {
            // The lock keeps trace lines printed from several plug-in threads from interleaving.
            std::lock_guard lock(printLock);
            std::printf("host call: %s index %d value %lld opt %g", hostOpcodeName(opcode).c_str(), index,
                        static_cast<long long>(value), static_cast<double>(opt));
            if (opcode == 37 && ptr != nullptr)  // audioMasterCanDo
                std::printf(" \"%s\"", static_cast<const char*>(ptr));
            std::printf("\n");
            std::fflush(stdout);
        }
        switch (opcode) {
        case vst::audioMasterSizeWindow:
            // index carries the width and value the height. Both must be 1 to 16384 to be stored
            // for the main thread, otherwise the request is not handled.
            if (index > 0 && value > 0 && value <= 16384 && index <= 16384) {
                requestedWidth.store(index);
                requestedHeight.store(static_cast<int>(value));
                answer = 1;
                return true;
            }
            return false;
        case vst::audioMasterCanDo:
            // Only the sizeWindow capability is claimed, and every other canDo query falls through
            // as unhandled.
            if (ptr != nullptr && std::strcmp(static_cast<const char*>(ptr), "sizeWindow") == 0) {
                answer = 1;
                return true;
            }
            return false;
        case vst::audioMasterGetVendorString:
        case vst::audioMasterGetProductString:
            if (ptr != nullptr) {
                const char* text = opcode == vst::audioMasterGetVendorString ? "Qel-sonics" : "qelhost";
                // snprintf bounds the copy to kVstMaxVendorStrLen bytes, terminator included.
                std::snprintf(static_cast<char*>(ptr), vst::kVstMaxVendorStrLen, "%s", text);
                answer = 1;
                return true;
            }
            return false;
        default:
            return false;
        }
    }

    // Main thread: a size the editor asked for since the last call.
    bool takeRequestedSize(int& width, int& height)
    {
        // Exchanging with 0 consumes the request, so each size is applied once, and 0 means
        // nothing new has arrived.
        const int requested = requestedWidth.exchange(0);
        if (requested <= 0)
            return false;
        width = requested;
        height = requestedHeight.load();
        return true;
    }

private:
    bool trace;
    std::mutex printLock;
    // 0 means no request is pending. These are written by hostCall on any thread and taken on the
    // main thread.
    std::atomic<int> requestedWidth{0};
    std::atomic<int> requestedHeight{0};
};

// Asks the plug-in for its editor rectangle via effEditGetRect, which fills in a pointer to a rect
// the plug-in owns. On false, width and height are left as they were.
bool editorSize(PluginHost& plugin, int& width, int& height)
{
    vst::ERect* rect = nullptr;
    // A zero answer is ignored when a rect was still supplied; only the pointer decides.
    if (plugin.dispatch(vst::effEditGetRect, 0, 0, &rect) == 0 && rect == nullptr)
        return false;
    // An empty or inverted rect is refused. A rect from (0,0) to (640,480) gives 640 by 480.
    if (rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top)
        return false;
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    return true;
}

// Reads the whole file into interleaved floats and reports its channel count and sample rate; it
// fails with an error when no frames come back.
bool readAudio(const std::string& path, std::vector<float>& samples, int32_t& channels, float& fileRate,
               std::string& error)
{
    std::unique_ptr<AudioFile> file = AudioFile::openForReading(path, error);
    if (file == nullptr)
        return false;
    channels = file->channels();
    fileRate = static_cast<float>(file->sampleRate());
    // The buffer is sized from the frame count the file reports, then cut to the frames read
    // actually returned.
    samples.resize(static_cast<size_t>(file->frames() * channels));
    const int64_t got = file->read(samples.data(), file->frames());
    samples.resize(static_cast<size_t>(got * channels));
    if (got <= 0 || channels <= 0) {
        error = "the file holds no audio";
        return false;
    }
    return true;
}

}  // namespace

// Runs the editor in order: parse options, check the files, read the audio, load and set up the
// plug-in, open the window and the editor, and start real-time audio. It then loops on window
// events, idle calls, clicks and the screenshot until something stops it.
int runEditorCommand(const std::vector<std::string>& arguments)
{
    EditorOptions options;
    // parseOptions returns -1 to continue, or the exit status for --help or a usage error.
    if (const int status = parseOptions(arguments, options); status >= 0)
        return status;

    // Files are checked against each other only when a screenshot will be written, because
    // otherwise nothing is written.
    if (!options.screenshotPath.empty()) {
        std::vector<RoleFile> filesRead = {{"plug-in", options.pluginPath}};
        if (!options.audioPath.empty())
            filesRead.push_back({"audio file", options.audioPath, false});
        if (!options.setup.stateFilePath().empty())
            filesRead.push_back({"state file", options.setup.stateFilePath()});
        const std::string refusal = refusalForFiles(filesRead, {{"screenshot", options.screenshotPath}});
        if (!refusal.empty()) {
            printError("editor", refusal);
            return kExitUsage;
        }
    }

    std::vector<float> audio;
    int32_t audioChannels = 0;
    // The plug-in runs at the file's rate.
    float rate = kGeneratedRate;
    std::string error;
    if (!options.audioPath.empty() && !readAudio(options.audioPath, audio, audioChannels, rate, error)) {
        std::fprintf(stderr, "qelhost: editor: %s: %s\n", options.audioPath.c_str(), error.c_str());
        return kExitFailure;
    }

    std::unique_ptr<PluginHost> plugin = PluginHost::load(options.pluginPath, error);
    if (plugin == nullptr) {
        std::fprintf(stderr, "qelhost: editor: %s: %s\n", options.pluginPath.c_str(), error.c_str());
        return kExitFailure;
    }
    EditorHostCalls hostCalls(options.trace);
    plugin->setListener(&hostCalls);
    if ((plugin->effect()->flags & vst::effFlagsHasEditor) == 0) {
        std::fprintf(stderr, "qelhost: editor: %s: the plug-in has no editor\n", options.pluginPath.c_str());
        return kExitFailure;
    }
    // The plug-in is prepared with the rate and block size before the setup is applied, and
    // resumed afterwards, before the editor opens.
    plugin->prepare(rate, RealTimeAudio::kBlockSize);
    if (!options.setup.apply(*plugin, error)) {
        std::fprintf(stderr, "qelhost: editor: %s: %s\n", options.pluginPath.c_str(), error.c_str());
        return kExitFailure;
    }
    plugin->resume();

    int width = kFallbackWidth;
    int height = kFallbackHeight;
    // The result is ignored here: without a rect the fallback 400 by 300 stays.
    editorSize(*plugin, width, height);
    const std::string title = "qelhost editor: " + plugin->text(vst::effGetEffectName);
    std::unique_ptr<TopLevelWindow> window = TopLevelWindow::open(width, height, title, error);
    if (window == nullptr) {
        std::fprintf(stderr, "qelhost: editor: %s\n", error.c_str());
        return kExitFailure;
    }
    // The editor opens into the window's parent handle, and an answer of 0 means it refused.
    if (plugin->dispatch(vst::effEditOpen, 0, 0, window->parentHandle()) == 0) {
        std::fprintf(stderr, "qelhost: editor: %s: the plug-in could not open its editor\n",
                     options.pluginPath.c_str());
        return kExitFailure;
    }
    // Some editors know their size only once open.
    if (editorSize(*plugin, width, height))
        window->resize(width, height);

    RealTimeAudio player;
    // The audio buffer is moved into the player. With no --audio, it is empty and the channel
    // count is 0.
    player.start(*plugin, std::move(audio), audioChannels);

    // The handlers are installed only after the window and audio are up, so Ctrl-C or SIGTERM ends
    // the loop below and still reaches the teardown.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // A period of 0 marks idling off, and the loop tests idleHz before using it.
    const auto idlePeriod = options.idleHz > 0.0 ? std::chrono::duration<double>(1.0 / options.idleHz)
                                                 : std::chrono::duration<double>(0.0);
    auto nextIdle = start;
    const auto screenshotDue =
        start + std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double, std::milli>(options.screenshotDelayMs));
    const auto halfDelay = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(options.screenshotDelayMs / 2.0));
    // With the default 1000 ms, clicks become due at 500 ms. The screenshot is due at 1000 ms, but
    // also no earlier than 500 ms after the clicks went out.
    const auto clicksDue = start + halfDelay;
    // No clicks counts as already clicked, so the screenshot then waits only for its own time and
    // the first draw.
    bool clicked = options.clicks.empty();
    auto clickedAt = start;
    // Wall time says little on a loaded machine: clicks sent before the
    // editor has drawn may reach no window, and a screenshot may catch it
    // blank. Both wait until it has drawn, bounded for an editor that only
    // ever shows one flat colour.
    const auto drawnBound = screenshotDue + std::chrono::seconds(20);
    bool drawn = false;
    // Without --seconds, endDue equals start, but it is only tested when seconds is above 0.
    const auto endDue = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                    options.seconds > 0.0 ? options.seconds : 0.0));
    int status = kExitSuccess;
    while (!interrupted.load()) {
        // The loop wakes at least every 50 ms to check the deadlines and the interrupted flag, and
        // sooner when an idle call is due.
        auto wakeAt = Clock::now() + std::chrono::milliseconds(50);
        if (options.idleHz > 0.0)
            wakeAt = std::min(wakeAt, nextIdle);
        const auto untilWake =
            std::chrono::duration_cast<std::chrono::milliseconds>(wakeAt - Clock::now()).count();
        pollfd connection{window->connectionFd(), POLLIN, 0};
        // A negative wait is clamped to 0 so an overdue idle runs at once; the poll also returns
        // early when the window connection has input.
        poll(&connection, 1, static_cast<int>(std::max<int64_t>(0, untilWake)));
        // False means the window was closed, which ends the loop.
        if (!window->handleEvents())
            break;
        int requestedWidth = 0;
        int requestedHeight = 0;
        // Sizes requested from any thread are applied here, on the thread that owns the window.
        if (hostCalls.takeRequestedSize(requestedWidth, requestedHeight))
            window->resize(requestedWidth, requestedHeight);
        const auto now = Clock::now();
        if (options.idleHz > 0.0 && now >= nextIdle) {
            plugin->dispatch(vst::effEditIdle);
            // Stepping by the period keeps the rate even. If the loop fell more than a period
            // behind, the schedule restarts from now instead of firing a burst of catch-up idle
            // calls.
            nextIdle += std::chrono::duration_cast<Clock::duration>(idlePeriod);
            if (nextIdle < now)
                nextIdle = now + std::chrono::duration_cast<Clock::duration>(idlePeriod);
        }
        const bool clicksWait = !clicked && now >= clicksDue;
        const bool screenshotWaits = !options.screenshotPath.empty() && now >= screenshotDue;
        // showsAPicture is asked only once clicks or the screenshot are due. After drawnBound, 20
        // s past the screenshot time, the editor counts as drawn anyway.
        if (!drawn && (clicksWait || screenshotWaits))
            drawn = window->showsAPicture() || now >= drawnBound;
        if (clicksWait && drawn) {
            // All clicks are sent in one pass, in command-line order.
            for (const auto& [x, y] : options.clicks)
                window->click(x, y);
            clicked = true;
            clickedAt = now;
        }
        // What the clicks show is drawn by the editor's own loop: half the
        // delay is left to it.
        if (screenshotWaits && drawn && clicked && now >= clickedAt + halfDelay) {
            // A failed write still ends the run, with a failure status.
            if (!window->writeScreenshot(options.screenshotPath, error)) {
                std::fprintf(stderr, "qelhost: editor: %s: %s\n", options.screenshotPath.c_str(),
                             error.c_str());
                status = kExitFailure;
            }
            break;
        }
        if (options.seconds > 0.0 && now >= endDue)
            break;
    }

    // The editor closes first, then audio stops and the plug-in closes; the window is destroyed
    // last, after the editor inside it is gone.
    plugin->dispatch(vst::effEditClose);
    player.stop();
    plugin->close();
    window.reset();
    // Window errors are reported only in trace mode, and only when there were any.
    if (options.trace && TopLevelWindow::errorsSeen() > 0)
        std::printf("X errors seen by the host: %d\n", TopLevelWindow::errorsSeen());
    return status;
}

}  // namespace qel
