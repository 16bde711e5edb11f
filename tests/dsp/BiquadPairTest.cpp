#include "dsp/BiquadPair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace qel {
namespace {

// Noise, then a stretch too loud for the wide section (its sum overflows), a NaN and an infinity,
// then noise again.
std::vector<double> testSignal()
{
    std::vector<double> samples;
    uint32_t state = 0x2545F491u;
    const auto noise = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    };
    for (int n = 0; n < 300; ++n) {
        samples.push_back(noise());
    }
    for (int n = 0; n < 6; ++n) {
        samples.push_back(std::numeric_limits<double>::max());
    }
    samples.push_back(std::numeric_limits<double>::quiet_NaN());
    samples.push_back(std::numeric_limits<double>::infinity());
    for (int n = 0; n < 300; ++n) {
        samples.push_back(noise());
    }
    return samples;
}

// Each lane must do exactly what the section's own processSample does, overflow included, and
// leave the section where processSample would have left it: stepped with processSample, or with
// processSampleAt and the alternating offsets a loop holds as constants.
class BiquadPairTest : public ::testing::TestWithParam<bool> {};

TEST_P(BiquadPairTest, LanesStepBitForBitLikeTheirSections)
{
    const bool knownOffsets = GetParam();
    BiquadFilter fast(44100.0, 15000.0, 0.5);
    BiquadFilter slow(44100.0, 20.0, 0.5);
    // Offsets out of step, as after one section was re-designed on its own.
    slow.processSample(0.25);
    BiquadFilter fastAlone = fast;
    BiquadFilter slowAlone = slow;

    const std::vector<double> samples = testSignal();
    const std::size_t half = samples.size() / 2;
    bool overflowSeen = false;
    {
        BiquadPair pair(fast, slow);
        const BiquadPair::Lanes offsets[2] = {pair.nextOffsets(), -pair.nextOffsets()};
        for (std::size_t n = 0; n < half; ++n) {
            const BiquadPair::Lanes both =
                knownOffsets ? pair.processSampleAt(samples[n], offsets[n & 1]) : pair.processSample(samples[n]);
            const double fastExpected = fastAlone.processSample(samples[n]);
            const double slowExpected = slowAlone.processSample(samples[n]);
            ASSERT_EQ(both[0], fastExpected) << "sample " << n;
            ASSERT_EQ(both[1], slowExpected) << "sample " << n;
            overflowSeen = overflowSeen || (samples[n] > 1.0 && fastExpected == 0.0);
        }
        if (knownOffsets)
            pair.setOffsets(offsets[(half - 1) & 1]);
        pair.storeTo(fast, slow);
    }
    EXPECT_TRUE(overflowSeen) << "the loud stretch should overflow the wide section";
    // The stored sections carry on exactly as the ones stepped alone.
    for (std::size_t n = half; n < samples.size(); ++n) {
        ASSERT_EQ(fast.processSample(samples[n]), fastAlone.processSample(samples[n])) << "sample " << n;
        ASSERT_EQ(slow.processSample(samples[n]), slowAlone.processSample(samples[n])) << "sample " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Stepping, BiquadPairTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& stepping) {
                             return std::string(stepping.param ? "KnownOffsets" : "ProcessSample");
                         });

}  // namespace
}  // namespace qel
