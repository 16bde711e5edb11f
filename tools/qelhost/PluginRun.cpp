/*
 * Holds the steps render and bench share before audio runs. RunOptions keeps --block and hands the
 * setup options to PluginSetup. loadForProcessing opens a plug-in and turns away one that cannot
 * process replacing. prepareForProcessing sets the pins, rate and block size before the setup is
 * applied, and leaves resuming to the caller.
 */
#include "tools/qelhost/PluginRun.h"

#include "host/VstAbi.h"
#include "tools/qelhost/NameMatch.h"
#include "tools/qelhost/PluginHost.h"

namespace qel {

bool RunOptions::isRunOption(const std::string& option)
{
    return option == "--block" || PluginSetup::isSetupOption(option);
}

bool RunOptions::take(const std::string& option, const std::string& value, std::string& error)
{
    if (option != "--block")
        return setup.takeOption(option, value, error);
    int64_t size = 0;
    // Only 1..kMaximumBlockSize frames pass, so the narrowing cast below keeps the value.
    if (!parseIndex(value, size) || size < 1 || size > kMaximumBlockSize) {
        error = "--block takes a number of frames from 1 to " + std::to_string(kMaximumBlockSize);
        return false;
    }
    blockSize = static_cast<int32_t>(size);
    return true;
}

std::unique_ptr<PluginHost> loadForProcessing(const std::string& path, std::string& error)
{
    std::unique_ptr<PluginHost> host = PluginHost::load(path, error);
    if (host == nullptr) {
        // PluginHost::load leaves the path out of its reason, so it is added here.
        error = "cannot open " + path + ": " + error;
        return nullptr;
    }
    const vst::AEffect* effect = host->effect();
    // Both the flag and the function pointer are checked: a set flag with a null pointer is
    // refused too.
    if ((effect->flags & vst::effFlagsCanReplacing) == 0 || effect->processReplacing == nullptr) {
        error = path + " cannot process replacing, which every VST 2.4 plug-in must";
        return nullptr;
    }
    return host;
}

bool prepareForProcessing(PluginHost& host, int32_t channels, double sampleRate, int32_t blockSize,
                          PluginSetup& setup, std::string& error)
{
    // Pins come first, then rate and block size, then the setup, in the order the header
    // describes.
    host.setConnectedPins(channels, channels);
    host.prepare(static_cast<float>(sampleRate), blockSize);
    return setup.apply(host, error);
}

}  // namespace qel
