#include "dsp/Oversampler2x.h"

#include "dsp/FiniteSample.h"
#include "dsp/HalfbandTaps.h"
#include "dsp/InstructionSet.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

namespace qel {

namespace {

// Two doubles, one SSE2 register on the x86-64 baseline.
using Pair = double __attribute__((vector_size(2 * sizeof(double))));

// Unaligned loads and stores. Vectors pass by reference: an AVX vector passed by value outside
// AVX code would change the calling convention.
template <class Vector>
[[gnu::always_inline]] inline Vector& loadVector(Vector& vector, const double* samples) noexcept
{
    std::memcpy(&vector, samples, sizeof vector);
    return vector;
}

template <class Vector>
[[gnu::always_inline]] inline void storeVector(double* samples, const Vector& vector) noexcept
{
    std::memcpy(samples, &vector, sizeof vector);
}

// The odd-tap half of a halfband filter applied to a history h for the outputs from i up to count:
//   sums[i] = sum over k = 0..63 of tap(127 - 2k) * (h[127 + i - k] + h[i + k])
// The two samples of each pair sit symmetrically around the centre and share one multiply. Four
// vectors of outputs are formed together: the loads stay contiguous, the independent sums hide
// the adder's latency, and each sum still adds its terms in the plain order above, so every
// vector width gives the same result bit for bit. Returns where it stopped (fewer outputs than
// four vectors hold are left).
template <class Vector>
[[gnu::always_inline]] inline int addHalfbandSums(const double* history,
                                                  const std::array<double, halfbandOddTapCount>& oddTaps,
                                                  double* sums, int i, int count) noexcept
{
    constexpr int last = halfbandOddTapCount - 1;
    constexpr int newest = 2 * last + 1;
    constexpr int width = sizeof(Vector) / sizeof(double);
    for (; i + 4 * width <= count; i += 4 * width) {
        Vector sum0 = {};
        Vector sum1 = {};
        Vector sum2 = {};
        Vector sum3 = {};
        for (int k = 0; k < halfbandOddTapCount; ++k) {
            const double tap = oddTaps[last - k];
            const double* newer = history + newest + i - k;
            const double* older = history + i + k;
            Vector a;
            Vector b;
            sum0 += tap * (loadVector(a, newer) + loadVector(b, older));
            sum1 += tap * (loadVector(a, newer + width) + loadVector(b, older + width));
            sum2 += tap * (loadVector(a, newer + 2 * width) + loadVector(b, older + 2 * width));
            sum3 += tap * (loadVector(a, newer + 3 * width) + loadVector(b, older + 3 * width));
        }
        storeVector(sums + i, sum0);
        storeVector(sums + i + width, sum1);
        storeVector(sums + i + 2 * width, sum2);
        storeVector(sums + i + 3 * width, sum3);
    }
    return i;
}

// The same sums four at a time in 256-bit registers, each term added in the plain order above,
// so both paths give the same result bit for bit. Deliberately without fused multiply-adds:
// they round each term once instead of twice, and the compressors downstream amplify that
// difference in the oversampled path to several times 1e-12 of full scale at the output.
// Only called once the processor has been found to have AVX2.
__attribute__((target("avx2"))) int
addHalfbandSumsAvx2(const double* history, const std::array<double, halfbandOddTapCount>& oddTaps,
                    double* sums, int count) noexcept
{
    constexpr int last = halfbandOddTapCount - 1;
    constexpr int newest = 2 * last + 1;
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        __m256d sum0 = _mm256_setzero_pd();
        __m256d sum1 = _mm256_setzero_pd();
        __m256d sum2 = _mm256_setzero_pd();
        __m256d sum3 = _mm256_setzero_pd();
        for (int k = 0; k < halfbandOddTapCount; ++k) {
            const __m256d tap = _mm256_broadcast_sd(&oddTaps[last - k]);
            const double* newer = history + newest + i - k;
            const double* older = history + i + k;
            sum0 = _mm256_add_pd(
                sum0, _mm256_mul_pd(tap, _mm256_add_pd(_mm256_loadu_pd(newer), _mm256_loadu_pd(older))));
            sum1 = _mm256_add_pd(sum1, _mm256_mul_pd(tap, _mm256_add_pd(_mm256_loadu_pd(newer + 4),
                                                                        _mm256_loadu_pd(older + 4))));
            sum2 = _mm256_add_pd(sum2, _mm256_mul_pd(tap, _mm256_add_pd(_mm256_loadu_pd(newer + 8),
                                                                        _mm256_loadu_pd(older + 8))));
            sum3 = _mm256_add_pd(sum3, _mm256_mul_pd(tap, _mm256_add_pd(_mm256_loadu_pd(newer + 12),
                                                                        _mm256_loadu_pd(older + 12))));
        }
        _mm256_storeu_pd(sums + i, sum0);
        _mm256_storeu_pd(sums + i + 4, sum1);
        _mm256_storeu_pd(sums + i + 8, sum2);
        _mm256_storeu_pd(sums + i + 12, sum3);
    }
    return i;
}

// Decided once when the library loads, so the audio thread only reads a flag.
const bool useAvx2 = activeInstructionSet() == InstructionSet::avx2Fma;

void computeHalfbandSums(const double* history, const std::array<double, halfbandOddTapCount>& oddTaps,
                         double* sums, int count) noexcept
{
    constexpr int last = halfbandOddTapCount - 1;
    constexpr int newest = 2 * last + 1;
    int i = useAvx2 ? addHalfbandSumsAvx2(history, oddTaps, sums, count) : 0;
    i = addHalfbandSums<Pair>(history, oddTaps, sums, i, count);
    for (; i < count; ++i) {
        double sum = 0.0;
        for (int k = 0; k < halfbandOddTapCount; ++k) {
            sum += oddTaps[last - k] * (history[newest + i - k] + history[i + k]);
        }
        sums[i] = sum;
    }
}

// finiteOrZero on a pair: a lane whose magnitude is not at most the largest double (NaN or
// infinite) becomes 0.
Pair finiteOrZeroPair(Pair samples) noexcept
{
    const __m128d largest = _mm_set1_pd(std::numeric_limits<double>::max());
    const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), samples);
    return _mm_and_pd(samples, _mm_cmple_pd(magnitude, largest));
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
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        Pair pair;
        storeVector(first + i, finiteOrZeroPair(loadVector(pair, samples + i)));
    }
    for (; i < count; ++i) {
        first[i] = finiteOrZero(samples[i]);
    }
    end += count;
    return first;
}

}  // namespace

const char* Oversampler2x::instructionSet() noexcept { return instructionSetName(activeInstructionSet()); }

Oversampler2x::Oversampler2x() noexcept { reset(); }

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
        int t = 0;
        for (; t + 2 <= evenCount; t += 2) {
            Pair first;
            Pair second;
            loadVector(first, history + 2 * t);
            loadVector(second, history + 2 * t + 2);
            storeVector(decimatorEvenSamples.data() + t, Pair(_mm_unpacklo_pd(first, second)));
        }
        for (; t < evenCount; ++t) {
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
        std::copy_n(inputs - plainDelaySamples, chunk, buffer + done);
    }
}

void Oversampler2x::delayOutput(double* buffer, int count) noexcept
{
    for (int done = 0; done < count; done += historyRoom) {
        const int chunk = std::min(historyRoom, count - done);
        const double* inputs = appendDecimatorInputs(buffer + done, chunk);
        std::copy_n(inputs - plainDelaySamples, chunk, buffer + done);
    }
}

}  // namespace qel
