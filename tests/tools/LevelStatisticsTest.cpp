// The levels of a render's summary against values known in closed form.
#include "tools/qelhost/LevelStatistics.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(LevelStatisticsTest, MeasuresPeakAndRmsPerChannelAndTogether)
{
    // Left: a full-scale sine over whole periods (peak 0 dB, RMS -3.01 dB);
    // right: a constant half scale (-6.02 dB both); fed in two parts.
    constexpr int frames = 4800;
    std::vector<float> samples(2 * frames);
    for (int frame = 0; frame < frames; ++frame) {
        // The quarter-period phase shift makes a cosine with a 48-frame period and a peak of 1 at
        // frame 0. 4800 frames hold 100 whole periods, so the mean square is exactly 0.5.
        samples[2 * frame] = static_cast<float>(std::sin(2.0 * M_PI * frame / 48.0 + 0.5 * M_PI));
        samples[2 * frame + 1] = -0.5f;
    }
    LevelStatistics levels(2);
    levels.add(samples.data(), 1000);
    // The second part starts at sample 2000, which is frame 1000 of the interleaved data, so the
    // two calls cover each frame once.
    levels.add(samples.data() + 2000, frames - 1000);
    EXPECT_NEAR(levels.peakDb(0), 0.0, 1e-6);
    EXPECT_NEAR(levels.rmsDb(0), -3.0103, 1e-3);
    EXPECT_NEAR(levels.peakDb(1), -6.0206, 1e-3);
    EXPECT_NEAR(levels.rmsDb(1), -6.0206, 1e-3);
    // Channel -1 measures all channels together. Its peak is the larger of the two, and its mean
    // square is the average of the two channels' mean squares.
    EXPECT_NEAR(levels.peakDb(-1), 0.0, 1e-6);
    // Mean square of both: (0.5 + 0.25) / 2.
    EXPECT_NEAR(levels.rmsDb(-1), 10.0 * std::log10(0.375), 1e-3);
}

TEST(LevelStatisticsTest, SilenceAndNothingShowAsMinusInfinity)
{
    LevelStatistics empty(1);
    // The second argument is the width, and values are right-aligned in it. No samples at all and
    // pure silence both give minus infinity; finite values get two decimals.
    EXPECT_EQ(LevelStatistics::formatDb(empty.peakDb(0), 6), "  -inf");
    EXPECT_EQ(LevelStatistics::formatDb(empty.rmsDb(0), 6), "  -inf");
    const std::vector<float> silence(64, 0.0f);
    LevelStatistics quiet(1);
    quiet.add(silence.data(), 64);
    EXPECT_TRUE(std::isinf(quiet.peakDb(0)) && quiet.peakDb(0) < 0.0);
    EXPECT_TRUE(std::isinf(quiet.rmsDb(-1)) && quiet.rmsDb(-1) < 0.0);
    EXPECT_EQ(LevelStatistics::formatDb(-6.0206, 7), "  -6.02");
    EXPECT_EQ(LevelStatistics::formatDb(0.004, 5), " 0.00");
}

TEST(LevelStatisticsTest, LeavesOutAndCountsSamplesThatAreNotNumbers)
{
    const std::vector<float> clean = {0.5f, -0.25f, -0.5f, 0.25f};
    std::vector<float> spoilt = {0.5f, -0.25f, std::nanf(""), INFINITY, -0.5f, 0.25f};
    LevelStatistics expected(2);
    expected.add(clean.data(), 2);
    LevelStatistics levels(2);
    // Three frames of two channels, whose middle frame holds a NaN and an infinity. The levels
    // must equal those of the two clean frames, and both bad samples are counted.
    levels.add(spoilt.data(), 3);
    EXPECT_EQ(levels.nonFiniteSamples(), 2);
    EXPECT_EQ(expected.nonFiniteSamples(), 0);
    for (int32_t channel : {0, 1, -1}) {
        EXPECT_DOUBLE_EQ(levels.peakDb(channel), expected.peakDb(channel)) << channel;
        EXPECT_NEAR(levels.rmsDb(channel), expected.rmsDb(channel), 1e-9) << channel;
    }
}

}  // namespace
}  // namespace qel
