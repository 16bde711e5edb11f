// Pebblemill's product class driven directly: kept values, the preset
// write-through of its global parameters, latency by rate and the audio
// path's handling of the buffers a host passes.
#include "pebblemill/Pebblemill.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace qel {
namespace {

intptr_t quietHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

class PebblemillTest : public ::testing::Test {
protected:
    Pebblemill plugin{quietHost};
};

TEST_F(PebblemillTest, KeepsNormalisedValues)
{
    const struct {
        float given;
        float kept;
    } cases[] = {
        {0.25f, 0.25f},
        {1.0f, 1.0f},
        {-0.5f, 0.0f},
        {7.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (const auto& entry : cases) {
        plugin.setParameter(6, entry.given);
        EXPECT_EQ(plugin.getParameter(6), entry.kept) << entry.given;
        // The bank holds what the plug-in keeps, never a NaN.
        EXPECT_EQ(plugin.presetValue(plugin.currentPresetIndex(), 6), entry.kept) << entry.given;
    }
    // Indices the host does not know change nothing and read as 0.
    plugin.setParameter(22, 0.7f);
    plugin.setParameter(-1, 0.7f);
    EXPECT_EQ(plugin.getParameter(22), 0.0f);
    EXPECT_EQ(plugin.getParameter(-1), 0.0f);
}

TEST_F(PebblemillTest, StartsWithTheDefaultPreset)
{
    ASSERT_EQ(plugin.currentPresetIndex(), 0);
    for (int32_t index = 0; index < kPebblemillParameterCount; ++index)
        EXPECT_EQ(plugin.getParameter(index), static_cast<float>(pebblemillFactoryValues[0][index])) << index;
}

TEST_F(PebblemillTest, GlobalParametersReachEveryPreset)
{
    plugin.selectPreset(3);
    plugin.setParameter(14, 0.9f);  // Meters: global
    plugin.setParameter(6, 0.8f);   // Drive: this preset only
    for (int32_t preset = 0; preset < kPebblemillPresetCount; ++preset) {
        EXPECT_EQ(plugin.presetValue(preset, 14), 0.9f) << preset;
        const float drive = preset == 3 ? 0.8f : static_cast<float>(pebblemillFactoryValues[preset][6]);
        EXPECT_EQ(plugin.presetValue(preset, 6), drive) << preset;
    }
    plugin.selectPreset(5);
    EXPECT_EQ(plugin.getParameter(14), 0.9f);
    EXPECT_EQ(plugin.getParameter(6), static_cast<float>(pebblemillFactoryValues[5][6]));
}

TEST_F(PebblemillTest, LatencyFollowsTheHostRateAtSuspendAndResume)
{
    EXPECT_EQ(plugin.getAeffect()->initialDelay, 63);
    const struct {
        float rate;
        int32_t latency;
    } cases[] = {
        {44100.0f, 63},  {49999.0f, 63},   {50000.0f, 127},  {96000.0f, 127},
        {100000.0f, 255}, {192000.0f, 255}, {384000.0f, 255}, {8000.0f, 63},
        {std::numeric_limits<float>::quiet_NaN(), 63},        {-1.0f, 63},
    };
    for (const auto& entry : cases) {
        plugin.dispatcher(vst::effSetSampleRate, 0, 0, nullptr, entry.rate);
        plugin.dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
        EXPECT_EQ(plugin.getAeffect()->initialDelay, entry.latency) << entry.rate;
        plugin.dispatcher(vst::effMainsChanged, 0, 0, nullptr, 0.0f);
        EXPECT_EQ(plugin.getAeffect()->initialDelay, entry.latency) << entry.rate;
    }
    // A new rate alone waits for the next suspend or resume.
    plugin.dispatcher(vst::effSetSampleRate, 0, 0, nullptr, 96000.0f);
    EXPECT_EQ(plugin.getAeffect()->initialDelay, 63);
}

TEST_F(PebblemillTest, LatencyInMilliseconds)
{
    plugin.setSampleRate(96000.0f);
    EXPECT_DOUBLE_EQ(plugin.latencyMs(), 127 * 1000.0 / 96000.0);
    // Outside 20..200 kHz the readout uses 44100 Hz with the ring of the host rate.
    plugin.setSampleRate(384000.0f);
    EXPECT_DOUBLE_EQ(plugin.latencyMs(), 255 * 1000.0 / 44100.0);
}

TEST_F(PebblemillTest, AudioPathHandlesEveryBufferLayout)
{
    for (int32_t frames : {0, 1, 63, 64, 65, 1000}) {
        std::vector<float> left(static_cast<std::size_t>(frames) + 1, 0.5f), right(left.size(), -0.25f);
        std::vector<float> outLeft(left.size(), 9.0f), outRight(left.size(), 9.0f);
        float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        plugin.processReplacing(inputs, outputs, frames);
        for (int32_t frame = 0; frame < frames; ++frame) {
            EXPECT_EQ(outLeft[frame], 0.5f);
            EXPECT_EQ(outRight[frame], -0.25f);
        }
        // Nothing beyond the block is touched.
        EXPECT_EQ(outLeft[static_cast<std::size_t>(frames)], 9.0f) << frames;

        // In place, as many hosts call it.
        plugin.processReplacing(inputs, inputs, frames);
        for (int32_t frame = 0; frame < frames; ++frame)
            EXPECT_EQ(left[frame], 0.5f);
    }

    std::vector<double> left(32, 0.5), outLeft(32, 9.0), outRight(32, 9.0);
    double* inputs[2] = {left.data(), nullptr};
    double* outputs[2] = {outLeft.data(), outRight.data()};
    plugin.processDoubleReplacing(inputs, outputs, 32);
    EXPECT_EQ(outLeft[31], 0.5);
    EXPECT_EQ(outRight[31], 0.0);  // a missing input is silence
    double* oneOutput[2] = {outLeft.data(), nullptr};
    plugin.processDoubleReplacing(inputs, oneOutput, 32);
    plugin.processDoubleReplacing(nullptr, outputs, 32);
    EXPECT_EQ(outLeft[0], 0.0);
    plugin.processDoubleReplacing(inputs, nullptr, 32);
    plugin.processReplacing(nullptr, nullptr, -5);
}

}  // namespace
}  // namespace qel
