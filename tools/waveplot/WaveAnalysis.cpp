/*
 * Reduces interleaved audio to per-column numbers for a plot: each column's sample range and RMS,
 * and the output-to-input level ratio around each column's centre. Both rest on running sums of
 * the per-frame mean square, built once per file. With those sums, the level of any run of frames
 * is a single subtraction.
 */
#include "tools/waveplot/WaveAnalysis.h"

#include <algorithm>
#include <cmath>

namespace qel::waveplot {
namespace {

int64_t columnStart(int64_t frames, int32_t columns, int32_t column)
{
    // Integer division spreads the remainder across columns: 10 frames in 4 columns start at 0, 2,
    // 5 and 7, with 10 as the end.
    return frames * column / columns;
}

// Running sums of the per-frame mean square over all channels: the level
// of any run of frames in constant time.
std::vector<double> meanSquareSums(const Audio& audio)
{
    const int64_t frames = audio.frames();
    // The vector has one more entry than frames, with sums[0] = 0, so the run [begin, end) is
    // sums[end] - sums[begin].
    std::vector<double> sums(static_cast<size_t>(frames) + 1, 0.0);
    for (int64_t frame = 0; frame < frames; ++frame) {
        double square = 0.0;
        for (int32_t channel = 0; channel < audio.channels; ++channel) {
            const double sample = audio.samples[static_cast<size_t>(frame * audio.channels + channel)];
            square += sample * sample;
        }
        sums[static_cast<size_t>(frame) + 1] = sums[static_cast<size_t>(frame)] + square / audio.channels;
    }
    return sums;
}

double meanSquare(const std::vector<double>& sums, int64_t begin, int64_t end)
{
    if (end <= begin)
        return 0.0;
    // The clamp at 0 stops rounding in the subtraction of two large sums from going below zero,
    // which sqrt would turn into NaN.
    return std::max(0.0, sums[static_cast<size_t>(end)] - sums[static_cast<size_t>(begin)]) /
           static_cast<double>(end - begin);
}

}  // namespace

std::vector<ColumnEnvelope> columnEnvelopes(const Audio& audio, int32_t columns)
{
    std::vector<ColumnEnvelope> envelopes;
    if (columns <= 0)
        return envelopes;
    envelopes.resize(static_cast<size_t>(columns));
    const int64_t frames = audio.frames();
    const std::vector<double> sums = meanSquareSums(audio);
    for (int32_t column = 0; column < columns; ++column) {
        const int64_t begin = columnStart(frames, columns, column);
        const int64_t end = columnStart(frames, columns, column + 1);
        ColumnEnvelope& envelope = envelopes[static_cast<size_t>(column)];
        if (end <= begin) {
            if (column > 0)
                envelope = envelopes[static_cast<size_t>(column) - 1];
            continue;
        }
        const auto first = audio.samples.begin() + begin * audio.channels;
        const auto last = audio.samples.begin() + end * audio.channels;
        // The minimum and maximum are taken over all interleaved samples of the run, so the range
        // spans every channel.
        const auto [lowest, highest] = std::minmax_element(first, last);
        envelope.minimum = *lowest;
        envelope.maximum = *highest;
        envelope.rms = static_cast<float>(std::sqrt(meanSquare(sums, begin, end)));
    }
    return envelopes;
}

std::vector<std::optional<double>> gainChangeDb(const Audio& input, const Audio& output, int32_t columns,
                                                double windowSeconds, double floorDbfs)
{
    std::vector<std::optional<double>> gains;
    if (columns <= 0)
        return gains;
    gains.resize(static_cast<size_t>(columns));
    const int64_t frames = std::min(input.frames(), output.frames());
    if (frames == 0 || input.sampleRate <= 0)
        return gains;
    const std::vector<double> inputSums = meanSquareSums(input);
    const std::vector<double> outputSums = meanSquareSums(output);
    // For example, 0.05 s at 48000 Hz gives 1200 frames on each side. The window is clipped at
    // both ends of the file.
    const int64_t halfWindow = std::max<int64_t>(1, std::llround(windowSeconds * input.sampleRate / 2.0));
    const double floorMeanSquare = std::pow(10.0, floorDbfs / 10.0);
    for (int32_t column = 0; column < columns; ++column) {
        const int64_t centre = (columnStart(frames, columns, column) + columnStart(frames, columns, column + 1)) / 2;
        const int64_t begin = std::max<int64_t>(0, centre - halfWindow);
        const int64_t end = std::min(frames, centre + halfWindow);
        const double inputLevel = meanSquare(inputSums, begin, end);
        // The second test still skips silence when the floor is minus infinity, because the
        // floor's mean square is then 0.
        if (inputLevel < floorMeanSquare || inputLevel <= 0.0)
            continue;
        // The floor keeps a silent output's ratio finite, giving a very low dB value instead of
        // the log of zero.
        const double outputLevel = std::max(meanSquare(outputSums, begin, end), 1e-30);
        gains[static_cast<size_t>(column)] = 10.0 * std::log10(outputLevel / inputLevel);
    }
    return gains;
}

}  // namespace qel::waveplot
