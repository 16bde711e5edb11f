/*
 * Tests for the waveplot analysis. columnEnvelopes splits interleaved audio into a given number of
 * columns and reports each column's minimum, maximum and RMS over all channels. gainChangeDb
 * compares input and output column by column in decibels, leaving columns without a value where
 * the input is too quiet. niceStep and ticksBetween choose axis steps. stereo() and scaled() build
 * the interleaved Audio the tests pass in.
 */
#include <cmath>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "tools/waveplot/AxisTicks.h"
#include "tools/waveplot/WaveAnalysis.h"

namespace qel::waveplot {
namespace {

// Interleaves the channels frame by frame as L0 R0 L1 R1; right must be at least as long as left.
Audio stereo(const std::vector<float>& left, const std::vector<float>& right, int32_t rate = 1000)
{
    Audio audio;
    audio.channels = 2;
    audio.sampleRate = rate;
    for (size_t frame = 0; frame < left.size(); ++frame) {
        audio.samples.push_back(left[frame]);
        audio.samples.push_back(right[frame]);
    }
    return audio;
}

// Takes the Audio by value and returns the copy with every sample multiplied by gain.
Audio scaled(Audio audio, float gain)
{
    for (float& sample : audio.samples)
        sample *= gain;
    return audio;
}

TEST(ColumnEnvelopes, RangeAndRmsSpanBothChannelsOfEachColumnsFrames)
{
    // Frames 0-1 in column 0, frames 2-3 in column 1.
    const Audio audio = stereo({0.5f, -0.25f, 0.0f, 1.0f}, {-0.5f, 0.25f, 0.0f, -1.0f});
    const std::vector<ColumnEnvelope> envelopes = columnEnvelopes(audio, 2);
    ASSERT_EQ(envelopes.size(), 2u);
    EXPECT_FLOAT_EQ(envelopes[0].minimum, -0.5f);
    EXPECT_FLOAT_EQ(envelopes[0].maximum, 0.5f);
    // Column 0 holds 0.5, -0.5, -0.25 and 0.25. Their squares 0.25, 0.25, 0.0625 and 0.0625
    // average to 0.15625, giving an RMS of about 0.395.
    EXPECT_NEAR(envelopes[0].rms, std::sqrt((0.25 + 0.0625) / 2.0), 1e-6);
    EXPECT_FLOAT_EQ(envelopes[1].minimum, -1.0f);
    EXPECT_FLOAT_EQ(envelopes[1].maximum, 1.0f);
    // Column 1 holds 0, 0, 1 and -1, whose squares average to 0.5.
    EXPECT_NEAR(envelopes[1].rms, std::sqrt(0.5), 1e-6);
}

TEST(ColumnEnvelopes, MoreColumnsThanFramesRepeatTheLastFrameAndNoneAreLost)
{
    const Audio audio = stereo({0.5f, -0.75f}, {0.5f, -0.75f});
    // Two frames spread over five columns. The minimum and maximum across all columns must still
    // match the whole signal, so no frame is dropped.
    const std::vector<ColumnEnvelope> envelopes = columnEnvelopes(audio, 5);
    ASSERT_EQ(envelopes.size(), 5u);
    float lowest = 0.0f;
    float highest = 0.0f;
    for (const ColumnEnvelope& envelope : envelopes) {
        lowest = std::min(lowest, envelope.minimum);
        highest = std::max(highest, envelope.maximum);
    }
    EXPECT_FLOAT_EQ(lowest, -0.75f);
    EXPECT_FLOAT_EQ(highest, 0.5f);
    // Empty audio still yields the requested number of columns; zero columns yields none.
    EXPECT_TRUE(columnEnvelopes(Audio{}, 3).size() == 3u);
    EXPECT_TRUE(columnEnvelopes(audio, 0).empty());
}

TEST(GainChange, AConstantGainReadsAsItsDecibelsInEveryColumn)
{
    std::vector<float> noise(4000);
    for (size_t frame = 0; frame < noise.size(); ++frame)
        noise[frame] = 0.5f * std::sin(0.37f * frame) * std::sin(0.011f * frame + 0.3f);
    const Audio input = stereo(noise, noise);
    for (const float gain : {0.5f, 1.0f, 2.0f}) {
        const std::vector<std::optional<double>> gains = gainChangeDb(input, scaled(input, gain), 40, 0.05, -60.0);
        ASSERT_EQ(gains.size(), 40u);
        for (const std::optional<double>& column : gains) {
            ASSERT_TRUE(column.has_value());
            // For example, gain 0.5 reads as about -6.02 dB, 1 as 0 and 2 as about +6.02.
            EXPECT_NEAR(*column, 20.0 * std::log10(gain), 1e-6);
        }
    }
}

TEST(GainChange, ColumnsWhereTheInputIsNearSilenceHaveNoValue)
{
    // First half silent (below -60 dBFS), second half loud; the output is
    // loud throughout, and silent output of loud input is a deep cut.
    std::vector<float> input(2000, 0.0f);
    std::vector<float> output(2000, 0.5f);
    // The second half alternates ±0.5, so its RMS is 0.5, the same as the constant output.
    for (size_t frame = 1000; frame < 2000; ++frame)
        input[frame] = (frame % 2 == 0) ? 0.5f : -0.5f;
    const std::vector<std::optional<double>> gains =
        gainChangeDb(stereo(input, input), stereo(output, output), 10, 0.05, -60.0);
    // The 10 columns cover 200 frames each, so columns 0-3 are fully silent input. Columns 4 and
    // 5, beside the change at frame 1000, are not checked.
    for (size_t column = 0; column < 4; ++column)
        EXPECT_FALSE(gains[column].has_value()) << column;
    // Equal RMS of 0.5 on both sides gives 0 dB; 99 marks a missing value.
    for (size_t column = 6; column < 10; ++column)
        EXPECT_NEAR(gains[column].value_or(99.0), 0.0, 1e-6) << column;

    const std::vector<std::optional<double>> muted =
        gainChangeDb(stereo(input, input), stereo(std::vector<float>(2000, 0.0f), std::vector<float>(2000, 0.0f)), 10,
                     0.05, -60.0);
    // Muting loud input gives a value, a very deep cut below -200 dB, rather than no value.
    EXPECT_LT(muted[9].value_or(0.0), -200.0);
}

TEST(GainChange, MonoAgainstStereoAndUnequalLengthsCompareTheCommonFrames)
{
    Audio mono;
    mono.channels = 1;
    mono.sampleRate = 1000;
    mono.samples.assign(500, 0.5f);
    const Audio longer = stereo(std::vector<float>(800, 0.25f), std::vector<float>(800, 0.25f));
    // Only the first 500 frames are compared; 0.25 against 0.5 gives 20·log10(0.5), about -6.02
    // dB, in every column.
    const std::vector<std::optional<double>> gains = gainChangeDb(mono, longer, 5, 0.05, -60.0);
    for (const std::optional<double>& column : gains)
        EXPECT_NEAR(column.value_or(99.0), 20.0 * std::log10(0.5), 1e-6);
    // Empty input gives five columns, none with a value.
    EXPECT_EQ(gainChangeDb(Audio{}, longer, 5, 0.05, -60.0), std::vector<std::optional<double>>(5));
}

TEST(AxisTicks, StepsAreOneTwoOrFiveTimesAPowerOfTen)
{
    struct Case {
        double span;
        int minimumTicks;
        double step;
    };
    // Every case takes the largest step of 1, 2 or 5 times a power of ten that still fits
    // minimumTicks steps in the span. For example, span 7.5 with 3 ticks: a step of 5 fits only
    // 1.5 times, while 2 fits 3.75 times, so the step is 2.
    for (const Case& c : {Case{10.0, 8, 1.0}, Case{10.0, 5, 2.0}, Case{10.0, 2, 5.0}, Case{0.3, 3, 0.1},
                          Case{7.5, 3, 2.0}, Case{24.0, 3, 5.0}, Case{1.0, 1, 1.0}})
        EXPECT_DOUBLE_EQ(niceStep(c.span, c.minimumTicks), c.step) << c.span << " " << c.minimumTicks;
    // Both ends are included when they fall on the step grid.
    EXPECT_EQ(ticksBetween(-6.0, 0.0, 2.0), (std::vector<double>{-6.0, -4.0, -2.0, 0.0}));
    // 10.3 is not on the grid, so the last tick is 10.
    EXPECT_EQ(ticksBetween(0.0, 10.3, 2.0), (std::vector<double>{0.0, 2.0, 4.0, 6.0, 8.0, 10.0}));
    // 0, 0.1, 0.2 and 0.3: the end is kept despite floating-point error in 0.1 steps.
    EXPECT_EQ(ticksBetween(0.0, 0.3, 0.1).size(), 4u);
    // A reversed range gives no ticks.
    EXPECT_TRUE(ticksBetween(1.0, 0.0, 1.0).empty());
}

}  // namespace
}  // namespace qel::waveplot
