#include "dsp/Oversampler2x.h"

#include "dsp/FiniteSample.h"
#include "dsp/HalfbandTaps.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace qel {

namespace {

// Two doubles, one SSE2 register on the x86-64 baseline.
using Pair = double __attribute__((vector_size(2 * sizeof(double))));

Pair loadPair(const double* samples) noexcept
{
    Pair pair;
    std::memcpy(&pair, samples, sizeof pair);
    return pair;
}

// The odd-tap half of a halfband filter applied to a history h for count consecutive outputs:
//   sums[i] = sum over k = 0..63 of tap(127 - 2k) * (h[127 + i - k] + h[i + k])
// The two samples of each pair sit symmetrically around the centre and share one multiply. Eight
// outputs are formed together: the loads stay contiguous, the independent sums hide the adder's
// latency, and each sum still adds its terms in the plain order above.
void computeHalfbandSums(const double* history, const std::array<double, halfbandOddTapCount>& oddTaps,
                         double* sums, int count) noexcept
{
    constexpr int last = halfbandOddTapCount - 1;
    constexpr int newest = 2 * last + 1;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Pair sum0 = {};
        Pair sum2 = {};
        Pair sum4 = {};
        Pair sum6 = {};
        for (int k = 0; k < halfbandOddTapCount; ++k) {
            const double tap = oddTaps[last - k];
            const double* newer = history + newest + i - k;
            const double* older = history + i + k;
            sum0 += tap * (loadPair(newer) + loadPair(older));
            sum2 += tap * (loadPair(newer + 2) + loadPair(older + 2));
            sum4 += tap * (loadPair(newer + 4) + loadPair(older + 4));
            sum6 += tap * (loadPair(newer + 6) + loadPair(older + 6));
        }
        std::memcpy(sums + i, &sum0, sizeof sum0);
        std::memcpy(sums + i + 2, &sum2, sizeof sum2);
        std::memcpy(sums + i + 4, &sum4, sizeof sum4);
        std::memcpy(sums + i + 6, &sum6, sizeof sum6);
    }
    for (; i < count; ++i) {
        double sum = 0.0;
        for (int k = 0; k < halfbandOddTapCount; ++k) {
            sum += oddTaps[last - k] * (history[newest + i - k] + history[i + k]);
        }
        sums[i] = sum;
    }
}

// Appends count samples (non-finite ones as silence) behind end, first moving the last reach
// samples to the front when the room is used up. Returns the first appended position.
template <std::size_t size>
double* appendToHistory(std::array<double, size>& history, int& end, int reach, const double* samples,
                        int count) noexcept
{
    if (end + count > static_cast<int>(size)) {
        std::copy(history.begin() + (end - reach), history.begin() + end, history.begin());
        end = reach;
    }
    double* first = history.data() + end;
    for (int i = 0; i < count; ++i) {
        first[i] = finiteOrZero(samples[i]);
    }
    end += count;
    return first;
}

} // namespace

Oversampler2x::Oversampler2x() noexcept
{
    reset();
}

void Oversampler2x::reset() noexcept
{
    interpolatorHistory.fill(0.0);
    decimatorHistory.fill(0.0);
    decimatorEvenSamples.fill(0.0);
    halfbandSums.fill(0.0);
    interpolatorEnd = interpolatorReach;
    decimatorEnd = decimatorReach;
}

double* Oversampler2x::appendInterpolatorInputs(const double* samples, int count) noexcept
{
    return appendToHistory(interpolatorHistory, interpolatorEnd, interpolatorReach, samples, count);
}

double* Oversampler2x::appendDecimatorInputs(const double* samples, int count) noexcept
{
    return appendToHistory(decimatorHistory, decimatorEnd, decimatorReach, samples, count);
}

// For input x[n]: first the even output, the interpolated point half a period before x[n - 64],
// then the odd output, x[n - 64] itself (centre tap 1).
void Oversampler2x::upsample(double* buffer, int count) noexcept
{
    if (count <= 0 || count > maxUpsampleCount) {
        return;
    }
    const double* inputs = appendInterpolatorInputs(buffer, count);
    const double* history = inputs - interpolatorReach;
    computeHalfbandSums(history, halfbandInterpolatorOddTaps, halfbandSums.data(), count);
    for (int i = 0; i < count; ++i) {
        buffer[2 * i] = halfbandSums[i];
        buffer[2 * i + 1] = halfbandInterpolatorCentreTap * inputs[i - plainDelaySamples];
    }
}

// For the pair v[2i], v[2i + 1]: d(0) * v[2i - 129] plus the odd taps over the even samples
// v[2i - 256] .. v[2i - 2]. Works in chunks so that any even count fits the scratch; a chunk's
// outputs only overwrite inputs that are already in the history.
void Oversampler2x::downsample(double* buffer, int count2x) noexcept
{
    if (count2x <= 0 || count2x % 2 != 0) {
        return;
    }
    for (int done = 0; done < count2x; done += 2 * maxDownsamplePairs) {
        const int pairs = std::min(maxDownsamplePairs, (count2x - done) / 2);
        const double* inputs = appendDecimatorInputs(buffer + done, 2 * pairs);
        const double* history = inputs - decimatorReach;
        // The sums reach from v[2i - 256] up to v[2i - 2] of the last pair.
        const int evenCount = decimatorReach / 2 - 1 + pairs;
        for (int t = 0; t < evenCount; ++t) {
            decimatorEvenSamples[t] = history[2 * t];
        }
        computeHalfbandSums(decimatorEvenSamples.data(), halfbandDecimatorOddTaps, halfbandSums.data(),
                            pairs);
        double* outputs = buffer + done / 2;
        for (int i = 0; i < pairs; ++i) {
            const double centre = inputs[2 * i - decimatorCentreLag];
            outputs[i] = halfbandDecimatorCentreTap * centre + halfbandSums[i];
        }
    }
}

void Oversampler2x::delayInput(double* buffer, int count) noexcept
{
    for (int done = 0; done < count; done += historyRoom) {
        const int chunk = std::min(historyRoom, count - done);
        const double* inputs = appendInterpolatorInputs(buffer + done, chunk);
        for (int i = 0; i < chunk; ++i) {
            buffer[done + i] = inputs[i - plainDelaySamples];
        }
    }
}

void Oversampler2x::delayOutput(double* buffer, int count) noexcept
{
    for (int done = 0; done < count; done += historyRoom) {
        const int chunk = std::min(historyRoom, count - done);
        const double* inputs = appendDecimatorInputs(buffer + done, chunk);
        for (int i = 0; i < chunk; ++i) {
            buffer[done + i] = inputs[i - plainDelaySamples];
        }
    }
}

} // namespace qel
