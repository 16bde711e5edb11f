// What `qelhost render` and `qelhost bench` share before the audio runs:
// the options that set up the plug-in (--block, --preset, --set,
// --load-state) and the way it is loaded and prepared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tools/qelhost/PluginSetup.h"

namespace qel {

class PluginHost;

struct RunOptions {
    static constexpr int32_t kDefaultBlockSize = 512;
    static constexpr int64_t kMaximumBlockSize = 65536;
    // The option names, for OptionReader.
    static constexpr const char* kNames[] = {"--block", "--preset", "--set", "--load-state"};

    int32_t blockSize = kDefaultBlockSize;
    PluginSetup setup;

    static bool isRunOption(const std::string& option);
    // Takes one of them with its value; false, with error set, when the
    // value is refused.
    bool take(const std::string& option, const std::string& value, std::string& error);
};

// Loads path for processing; null, with error set, when it cannot be loaded
// or cannot process replacing.
std::unique_ptr<PluginHost> loadForProcessing(const std::string& path, std::string& error);

// The order a host follows: the pins the audio uses, rate and block size,
// then the state, the preset and the parameters while suspended. The caller
// resumes. False, with error set, when the setup cannot be applied.
bool prepareForProcessing(PluginHost& host, int32_t channels, double sampleRate, int32_t blockSize,
                          PluginSetup& setup, std::string& error);

}  // namespace qel
