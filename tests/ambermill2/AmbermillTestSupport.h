// Shared by the Ambermill engine tests: a host that answers only its
// version, a per-test settings folder, and a view into the engine's
// audio-thread state.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ambermill2/Ambermill.h"

namespace qel::test {

inline intptr_t stubHostCallback(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

// Exposes what the tests check of the audio thread's state.
class ProbeAmbermill : public Ambermill {
public:
    using Ambermill::Ambermill;

    const KernelState& kernelState() const { return signalPath.kernelState(); }
    KernelState& mutableKernelState() { return signalPath.kernelState(); }
    SignalBuffers& signalBuffers() { return signalPath.signalBuffers(); }
    EngineControls& mutableEngine() { return engine; }
    bool hasPendingResets() const { return pendingResets.load() != 0; }
    BiquadFilter& meterFilter() { return signalPath.meterFilter(Channel::Left); }
    BiquadFilter& detectorFilter(std::size_t position) { return signalPath.detectorFilter(position); }
    void runAudioBlock(int32_t frames = 64)
    {
        std::vector<float> left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames));
        float* channels[2] = {left.data(), right.data()};
        processReplacing(channels, channels, frames);
    }
};

// Every test gets a settings folder of its own, so no test sees another's
// stored settings or touches the user's real ones.
class Ambermill2ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qel-ambermill2-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        configFolder = made;
        setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1);
    }

    void TearDown() override
    {
        effect.reset();
        std::error_code ignored;
        std::filesystem::remove_all(configFolder, ignored);
    }

    ProbeAmbermill& make()
    {
        effect = std::make_unique<ProbeAmbermill>(stubHostCallback);
        return *effect;
    }

    // Destroys the instance, which stores its settings.
    void destroy() { effect.reset(); }

    std::filesystem::path settingsFolder() const
    {
        return std::filesystem::path(configFolder) / "Qel-sonics" / "Ambermill20";
    }

    std::string configFolder;
    std::unique_ptr<ProbeAmbermill> effect;
};

inline std::string displayOf(Ambermill& effect, int32_t index)
{
    char text[kParameterTextCapacity] = "unset";
    effect.getParameterDisplay(index, text);
    return text;
}

inline std::string nameOf(Ambermill& effect, int32_t index)
{
    char text[kParameterTextCapacity] = "unset";
    effect.getParameterName(index, text);
    return text;
}

inline std::string labelOf(Ambermill& effect, int32_t index)
{
    char text[kParameterTextCapacity] = "unset";
    effect.getParameterLabel(index, text);
    return text;
}

}  // namespace qel::test
