/*
 * Accumulates per-channel peak, sum of squares and count of finite samples as interleaved blocks
 * arrive through add, and turns them into dBFS on request. The channel count set by the
 * constructor sizes all three vectors; a negative count is treated as zero, so add then ignores
 * every block.
 */
#include "tools/qelhost/LevelStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace qel {

LevelStatistics::LevelStatistics(int32_t channels)
    : peaks(static_cast<std::size_t>(std::max(channels, 0)), 0.0),
      sumsOfSquares(static_cast<std::size_t>(std::max(channels, 0)), 0.0),
      sampleCounts(static_cast<std::size_t>(std::max(channels, 0)), 0)
{
}

void LevelStatistics::add(const float* interleaved, int64_t frames)
{
    const std::size_t channelCount = peaks.size();
    if (channelCount == 0 || frames <= 0)
        return;
    for (int64_t frame = 0; frame < frames; ++frame) {
        for (std::size_t channel = 0; channel < channelCount; ++channel) {
            // Interleaved frame-major layout: in stereo, frame 3 right is at index 3 * 2 + 1 = 7.
            const double sample = interleaved[static_cast<std::size_t>(frame) * channelCount + channel];
            if (!std::isfinite(sample)) {
                ++nonFiniteCount;
                continue;
            }
            peaks[channel] = std::max(peaks[channel], std::fabs(sample));
            sumsOfSquares[channel] += sample * sample;
            ++sampleCounts[channel];
        }
    }
}

double LevelStatistics::peakDb(int32_t channel) const
{
    double peak = 0.0;
    if (channel < 0) {
        for (double channelPeak : peaks)
            peak = std::max(peak, channelPeak);
    } else if (channel < channels()) {
        peak = peaks[static_cast<std::size_t>(channel)];
    }
    // Amplitude ratio, 20 log10: a peak of 0.5 gives -6.02 dB.
    return peak > 0.0 ? 20.0 * std::log10(peak) : -std::numeric_limits<double>::infinity();
}

double LevelStatistics::rmsDb(int32_t channel) const
{
    double sum = 0.0;
    int64_t count = 0;
    if (channel < 0) {
        for (double channelSum : sumsOfSquares)
            sum += channelSum;
        for (int64_t channelCount : sampleCounts)
            count += channelCount;
    } else if (channel < channels()) {
        sum = sumsOfSquares[static_cast<std::size_t>(channel)];
        count = sampleCounts[static_cast<std::size_t>(channel)];
    }
    // An out-of-range channel or no finite samples leaves count at 0 and gives minus infinity.
    // With channel -1 every sample is pooled, rather than the channel RMS values being averaged.
    if (count <= 0 || !(sum > 0.0))
        return -std::numeric_limits<double>::infinity();
    // Mean square is a power ratio, hence 10 log10: a full-scale sine has mean square 0.5, which
    // gives -3.01 dB.
    return 10.0 * std::log10(sum / static_cast<double>(count));
}

std::string LevelStatistics::formatDb(double decibels, int width)
{
    char text[32];
    // Only minus infinity becomes "-inf"; NaN and plus infinity go through %f.
    if (std::isinf(decibels) && decibels < 0.0)
        std::snprintf(text, sizeof(text), "%*s", width, "-inf");
    else
        std::snprintf(text, sizeof(text), "%*.2f", width, decibels);
    return text;
}

}  // namespace qel
