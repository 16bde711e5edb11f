// The first edition's product class driven directly: kept values, its own
// global parameters, and the latency of its quarter-size rings.
#include "ambermill/AmbermillFirstEdition.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace qel {
namespace {

// Answers only audioMasterVersion, with 2400; every other host request gets 0.
intptr_t quietHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

class AmbermillFirstEditionTest : public ::testing::Test {
protected:
    // Each test gets a freshly constructed plugin.
    AmbermillFirstEdition plugin{quietHost};
};

TEST_F(AmbermillFirstEditionTest, KeepsNormalisedValuesOfAll48Parameters)
{
    // Every parameter must give back exactly the value set.
    for (int32_t index = 0; index < kAmbermillParameterCount; ++index) {
        plugin.setParameter(index, 0.375f);
        EXPECT_EQ(plugin.getParameter(index), 0.375f) << index;
    }
    // NaN reads back as 0 and 2.0 as 1, and index 48, one past the last parameter, reads as 0.
    plugin.setParameter(4, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(plugin.getParameter(4), 0.0f);
    plugin.setParameter(4, 2.0f);
    EXPECT_EQ(plugin.getParameter(4), 1.0f);
    plugin.setParameter(48, 0.5f);
    EXPECT_EQ(plugin.getParameter(48), 0.0f);
}

TEST_F(AmbermillFirstEditionTest, ItsOwnGlobalsReachEveryPreset)
{
    // 27, 31 and 35 are set while preset 2 is selected but must show in every preset; 32 must stay
    // in preset 2 alone.
    plugin.selectPreset(2);
    for (int32_t index : {27, 31, 35})
        plugin.setParameter(index, 1.0f);
    plugin.setParameter(32, 1.0f);  // Long: this preset only
    for (int32_t preset = 0; preset < kAmbermillPresetCount; ++preset) {
        for (int32_t index : {27, 31, 35})
            EXPECT_EQ(plugin.presetValue(preset, index), 1.0f) << preset << " " << index;
        EXPECT_EQ(plugin.presetValue(preset, 32), preset == 2 ? 1.0f : 0.0f) << preset;
    }
}

TEST_F(AmbermillFirstEditionTest, SampleRateChangesReportTheLatencyAtOnce)
{
    // Latency before any sample-rate call, matching the 44100 row below.
    EXPECT_EQ(plugin.getAeffect()->initialDelay, 127);
    // Each row pairs a requested rate with the latency and the stored rate expected once
    // effSetSampleRate has gone through the dispatcher. Rates below 22050 or above 192000 are
    // stored clamped, and NaN falls back to 44100.
    const struct {
        float rate;
        int32_t latency;
        float storedRate;
    } cases[] = {
        {44100.0f, 127, 44100.0f},
        {96000.0f, 255, 96000.0f},
        {192000.0f, 511, 192000.0f},
        {10000.0f, 127, 22050.0f},    // clamped to the lowest rate
        {500000.0f, 511, 192000.0f},  // and to the highest
        {std::numeric_limits<float>::quiet_NaN(), 127, 44100.0f},
    };
    for (const auto& entry : cases) {
        plugin.dispatcher(vst::effSetSampleRate, 0, 0, nullptr, entry.rate);
        EXPECT_EQ(plugin.getAeffect()->initialDelay, entry.latency) << entry.rate;
        EXPECT_EQ(plugin.getSampleRate(), entry.storedRate) << entry.rate;
    }
    plugin.setSampleRate(96000.0f);
    // 255 samples at 96000 Hz is about 2.656 ms.
    EXPECT_DOUBLE_EQ(plugin.getLatencyMs(), 255 * 1000.0 / 96000.0);
}

TEST_F(AmbermillFirstEditionTest, PassesAudioThroughInPlaceAndFromMissingInputs)
{
    std::vector<float> left(100, 0.5f), right(100, 0.25f);
    float* channels[2] = {left.data(), right.data()};
    // The same buffers as input and output must pass through unchanged.
    plugin.processReplacing(channels, channels, 100);
    EXPECT_EQ(left[99], 0.5f);
    EXPECT_EQ(right[99], 0.25f);
    float* noInputs[2] = {nullptr, nullptr};
    // Null input pointers must give silence on every output sample.
    plugin.processReplacing(noInputs, channels, 100);
    EXPECT_EQ(left[0], 0.0f);
    EXPECT_EQ(right[99], 0.0f);
}

}  // namespace
}  // namespace qel
