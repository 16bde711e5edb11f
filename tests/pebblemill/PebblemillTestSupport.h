// Shared by the Pebblemill tests: a host whose second pins can be
// disconnected, a per-test settings folder, and a view into the engine's
// audio-thread state.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pebblemill/Pebblemill.h"

namespace qel::test {

// How many pins the test host connects on each side (1 or 2).
struct TestPins {
    int32_t inputs = 2;
    int32_t outputs = 2;
};
inline TestPins testPins;

// Answers its version and, for a pin query, 0 (connected) for the pins the
// test connects; every other request 0.
inline intptr_t testHostCallback(vst::AEffect*, int32_t opcode, int32_t index, intptr_t value, void*, float)
{
    if (opcode == vst::audioMasterVersion)
        return 2400;
    if (opcode == vst::audioMasterPinConnected)
        return index < (value == 0 ? testPins.inputs : testPins.outputs) ? 0 : 1;
    return 0;
}

class ProbePebblemill : public Pebblemill {
public:
    ProbePebblemill() : Pebblemill(testHostCallback) {}

    PebblemillSignalPath& path() { return signalPath; }
    bool hasPendingResets() const { return pendingResets.load() != 0; }

    // Applies a host rate as a host does: the rate, then a resume.
    void startAt(float rate)
    {
        dispatcher(vst::effSetSampleRate, 0, 0, nullptr, rate);
        dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    }

    // Runs left/right (equal lengths) through processDoubleReplacing in
    // blocks of framesPerBlock and answers both outputs.
    std::vector<std::vector<double>> run(std::vector<double> left, std::vector<double> right,
                                         int32_t framesPerBlock = 512)
    {
        std::vector<double> outLeft(left.size()), outRight(left.size());
        for (std::size_t start = 0; start < left.size(); start += static_cast<std::size_t>(framesPerBlock)) {
            const auto count =
                static_cast<int32_t>(std::min<std::size_t>(framesPerBlock, left.size() - start));
            double* inputs[2] = {left.data() + start, right.data() + start};
            double* outputs[2] = {outLeft.data() + start, outRight.data() + start};
            processDoubleReplacing(inputs, outputs, count);
        }
        return {outLeft, outRight};
    }
};

// Every test gets a settings folder of its own and a host with both pins
// connected.
class PebblemillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qel-pebblemill-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        configFolder = made;
        setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1);
        testPins = {};
        plugin = std::make_unique<ProbePebblemill>();
    }

    void TearDown() override
    {
        plugin.reset();
        testPins = {};
        std::error_code ignored;
        std::filesystem::remove_all(configFolder, ignored);
    }

    std::string configFolder;
    std::unique_ptr<ProbePebblemill> plugin;
};

}  // namespace qel::test
