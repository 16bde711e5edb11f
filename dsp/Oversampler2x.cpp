#include "dsp/Oversampler2x.h"

#include "dsp/FiniteSample.h"
#include "dsp/HalfbandTaps.h"
#include "dsp/InstructionSet.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>

namespace qel {

namespace {

// Two doubles, one SSE2 register on the x86-64 baseline.
using Pair = double __attribute__((vector_size(2 * sizeof(double))));
// Four doubles, one AVX register; only touched inside functions compiled for AVX2.
using Quad = double __attribute__((vector_size(4 * sizeof(double))));

using OddTaps = std::array<double, halfbandOddTapCount>;

constexpr int lastTap = halfbandOddTapCount - 1;
// Offset of the newer sample of the outermost pair from the first sample a sum reads.
constexpr int newestOffset = 2 * lastTap + 1;

static_assert(halfbandInterpolatorCentreTap == 1.0, "the odd interpolator outputs are copies");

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

// The odd-tap halves of one or two channels' halfband filters: for each channel c and each output
// i up to count,
//   sum[c][i] = sum over k = 0..63 of tap(127 - 2k) * (history[c][127 + i - k] + history[c][i + k])
// The two samples of each pair sit symmetrically around the centre and share one multiply. Each
// run of sums goes straight from its registers to the filter's outputs through a finisher, which
// adds the centre tap's part.
struct HalfbandSums {
    const double* history[2];
};

// The interpolator's outputs for input i: out[2i] is the sum and out[2i + 1] the input 64 samples
// earlier (centre tap 1).
struct InterleaveWithDelayed {
    const double* delayed[2];
    double* out[2];

    InterleaveWithDelayed channel(int c) const noexcept { return {{delayed[c]}, {out[c]}}; }

    template <class Vector>
    [[gnu::always_inline]] void put(int c, int i, const Vector& sums) const noexcept
    {
        constexpr int width = sizeof(Vector) / sizeof(double);
        Vector odd;
        loadVector(odd, delayed[c] + i);
        if constexpr (width == 4) {
            const Vector low = __builtin_shufflevector(sums, odd, 0, 4, 1, 5);
            const Vector high = __builtin_shufflevector(sums, odd, 2, 6, 3, 7);
            storeVector(out[c] + 2 * i, low);
            storeVector(out[c] + 2 * i + 4, high);
        } else {
            static_assert(width == 2);
            const Vector low = __builtin_shufflevector(sums, odd, 0, 2);
            const Vector high = __builtin_shufflevector(sums, odd, 1, 3);
            storeVector(out[c] + 2 * i, low);
            storeVector(out[c] + 2 * i + 2, high);
        }
    }

    void put(int c, int i, double sum) const noexcept
    {
        out[c][2 * i] = sum;
        out[c][2 * i + 1] = delayed[c][i];
    }
};

// The decimator's output for pair i: d(0) times its centre sample plus the sum.
struct AddCentre {
    const double* centre[2];
    double* out[2];

    AddCentre channel(int c) const noexcept { return {{centre[c]}, {out[c]}}; }

    template <class Vector>
    [[gnu::always_inline]] void put(int c, int i, const Vector& sums) const noexcept
    {
        Vector centres;
        loadVector(centres, centre[c] + i);
        const Vector outputs = halfbandDecimatorCentreTap * centres + sums;
        storeVector(out[c] + i, outputs);
    }

    void put(int c, int i, double sum) const noexcept { out[c][i] = halfbandDecimatorCentreTap * centre[c][i] + sum; }
};

// The taps in the order the sums meet them, each already copied across four lanes, so that the
// multiply reads its tap straight from memory instead of broadcasting it per tap and group.
struct SpreadTaps {
    alignas(32) double lanes[halfbandOddTapCount][4];
};

constexpr SpreadTaps spreadTaps(const OddTaps& taps) noexcept
{
    SpreadTaps spread{};
    for (int k = 0; k < halfbandOddTapCount; ++k) {
        for (double& lane : spread.lanes[k]) {
            lane = taps[static_cast<std::size_t>(lastTap - k)];
        }
    }
    return spread;
}

constexpr SpreadTaps interpolatorTaps = spreadTaps(halfbandInterpolatorOddTaps);
constexpr SpreadTaps decimatorTaps = spreadTaps(halfbandDecimatorOddTaps);

// Forms `vectors` vectors of outputs per channel together, all channels sharing each tap: the loads
// stay contiguous, the independent sums hide the adder's latency, and each sum still adds its terms
// in the plain order above, so every vector width and grouping gives the same result bit for bit.
// The tap loop is unrolled so that the pointer steps are shared by several taps.
// Returns where it stopped (fewer outputs than one group holds are left).
template <int channels, int vectors, class Vector, class Finish>
[[gnu::always_inline]] inline int addHalfbandSums(const HalfbandSums& job, const Finish& finish,
                                                  const SpreadTaps& taps, int i, int count) noexcept
{
    constexpr int width = sizeof(Vector) / sizeof(double);
    // Taps per step of the pointers.
    constexpr int tapStep = 8;
    static_assert(halfbandOddTapCount % tapStep == 0);
    // Held apart so the compiler need not reload them after each store.
    const Finish outputs = finish;
    for (; i + vectors * width <= count; i += vectors * width) {
        Vector sums[channels][vectors] = {};
        const double* newer[channels];
        const double* older[channels];
        for (int c = 0; c < channels; ++c) {
            newer[c] = job.history[c] + newestOffset + i;
            older[c] = job.history[c] + i;
        }
        for (const double(*tap)[4] = taps.lanes; tap != taps.lanes + halfbandOddTapCount; tap += tapStep) {
#pragma GCC unroll 8
            for (int u = 0; u < tapStep; ++u) {
                Vector factor;
                loadVector(factor, tap[u]);
#pragma GCC unroll 2
                for (int c = 0; c < channels; ++c) {
#pragma GCC unroll 4
                    for (int v = 0; v < vectors; ++v) {
                        Vector a;
                        Vector b;
                        sums[c][v] += factor * (loadVector(a, newer[c] - u + v * width) +
                                                loadVector(b, older[c] + u + v * width));
                    }
                }
            }
            for (int c = 0; c < channels; ++c) {
                newer[c] -= tapStep;
                older[c] += tapStep;
            }
        }
#pragma GCC unroll 2
        for (int c = 0; c < channels; ++c) {
#pragma GCC unroll 4
            for (int v = 0; v < vectors; ++v) {
                outputs.put(c, i + v * width, sums[c][v]);
            }
        }
    }
    return i;
}

template <int channels, class Finish>
[[gnu::always_inline]] inline void addScalarHalfbandSums(const HalfbandSums& job, const Finish& finish,
                                                         const SpreadTaps& taps, int i, int count) noexcept
{
    for (int c = 0; c < channels; ++c) {
        const double* history = job.history[c];
        for (int n = i; n < count; ++n) {
            double sum = 0.0;
            for (int k = 0; k < halfbandOddTapCount; ++k) {
                sum += taps.lanes[k][0] * (history[newestOffset + n - k] + history[n + k]);
            }
            finish.put(c, n, sum);
        }
    }
}

// With two-operand SSE2 instructions and 16 registers, sixteen lanes of sums per tap are the most
// that stay in registers, so two channels go one after the other.
template <int channels, class Finish>
void halfbandSumsSse2(const HalfbandSums& job, const Finish& finish, const SpreadTaps& taps, int count) noexcept
{
    for (int c = 0; c < channels; ++c) {
        const HalfbandSums channel{{job.history[c]}};
        const Finish channelFinish = finish.channel(c);
        int i = addHalfbandSums<1, 4, Pair>(channel, channelFinish, taps, 0, count);
        i = addHalfbandSums<1, 1, Pair>(channel, channelFinish, taps, i, count);
        addScalarHalfbandSums<1>(channel, channelFinish, taps, i, count);
    }
}

// The same sums four at a time in 256-bit registers. Deliberately without fused multiply-adds (the
// target leaves FMA out, so the compiler cannot contract either): the compressors after the
// interpolator amplify a fused sum's different rounding in the oversampled path to several times
// 1e-12 of full scale at the output, and in the decimator fusing measured no faster. Only called
// once the processor has been found to have AVX2.
template <int channels, class Finish>
__attribute__((target("avx2"))) void halfbandSumsAvx2(const HalfbandSums& job, const Finish& finish,
                                                      const SpreadTaps& taps, int count) noexcept
{
    int i = addHalfbandSums<channels, 4, Quad>(job, finish, taps, 0, count);
    i = addHalfbandSums<channels, 1, Quad>(job, finish, taps, i, count);
    i = addHalfbandSums<channels, 1, Pair>(job, finish, taps, i, count);
    addScalarHalfbandSums<channels>(job, finish, taps, i, count);
}

// The instruction set was chosen when the library loaded; reading it is a plain load.
bool wideLanes() noexcept { return activeInstructionSet() == InstructionSet::avx2Fma; }

template <int channels, class Finish>
void formHalfbandSums(const HalfbandSums& job, const Finish& finish, const SpreadTaps& taps, int count) noexcept
{
    if (wideLanes()) {
        halfbandSumsAvx2<channels>(job, finish, taps, count);
    } else {
        halfbandSumsSse2<channels>(job, finish, taps, count);
    }
}

// finiteOrZero on a vector, in place: a lane that is NaN or infinite becomes 0. x - x is 0 for
// every finite x and NaN otherwise. Generic vector code, so the same lines serve both widths.
template <class Vector>
[[gnu::always_inline]] inline Vector& zeroNonFinite(Vector& samples) noexcept
{
    using Mask = decltype(samples == samples);
    const Mask finite = (samples - samples) == Vector{};
    Mask bits;
    std::memcpy(&bits, &samples, sizeof bits);
    bits &= finite;
    std::memcpy(&samples, &bits, sizeof samples);
    return samples;
}

// Writes count samples from `from` to `to`, non-finite ones as silence.
template <class Vector>
[[gnu::always_inline]] inline void copyFinite(double* to, const double* from, int count) noexcept
{
    constexpr int width = sizeof(Vector) / sizeof(double);
    int i = 0;
    for (; i + width <= count; i += width) {
        Vector samples;
        storeVector(to + i, zeroNonFinite(loadVector(samples, from + i)));
    }
    for (; i < count; ++i) {
        to[i] = finiteOrZero(from[i]);
    }
}

// The plain delay in one pass: appends the buffer's count samples (non-finite ones as silence) at
// `appended`, the end of a history that reaches at least `delay` samples back, and replaces each with
// the history's sample `delay` places earlier. A vector's reads lie behind what it writes.
template <class Vector>
[[gnu::always_inline]] inline void delayFinite(double* appended, double* buffer, int count, int delay) noexcept
{
    constexpr int width = sizeof(Vector) / sizeof(double);
    int i = 0;
    for (; i + width <= count; i += width) {
        Vector samples;
        Vector delayed;
        storeVector(appended + i, zeroNonFinite(loadVector(samples, buffer + i)));
        storeVector(buffer + i, loadVector(delayed, appended + i - delay));
    }
    for (; i < count; ++i) {
        appended[i] = finiteOrZero(buffer[i]);
        buffer[i] = appended[i - delay];
    }
}

// Splits written pairs j .. pairs - 1, non-finite samples as silence, into their first samples at
// `firsts` and their second samples at `seconds`.
[[gnu::always_inline]] inline void splitFinitePairs(double* firsts, double* seconds, const double* samples, int j,
                                                    int pairs) noexcept
{
    for (; j + 2 <= pairs; j += 2) {
        Pair low;
        Pair high;
        const Pair firstPair = zeroNonFinite(loadVector(low, samples + 2 * j));
        const Pair secondPair = zeroNonFinite(loadVector(high, samples + 2 * j + 2));
        storeVector(firsts + j, Pair(_mm_unpacklo_pd(firstPair, secondPair)));
        storeVector(seconds + j, Pair(_mm_unpackhi_pd(firstPair, secondPair)));
    }
    for (; j < pairs; ++j) {
        firsts[j] = finiteOrZero(samples[2 * j]);
        seconds[j] = finiteOrZero(samples[2 * j + 1]);
    }
}

__attribute__((target("avx2"))) void copyFiniteAvx2(double* to, const double* from, int count) noexcept
{
    copyFinite<Quad>(to, from, count);
}

__attribute__((target("avx2"))) void delayFiniteAvx2(double* appended, double* buffer, int count,
                                                     int delay) noexcept
{
    delayFinite<Quad>(appended, buffer, count, delay);
}

__attribute__((target("avx2"))) void splitFinitePairsAvx2(double* firsts, double* seconds, const double* samples,
                                                          int pairs) noexcept
{
    int j = 0;
    for (; j + 4 <= pairs; j += 4) {
        Quad low;
        Quad high;
        // v0 v1 v2 v3 and v4 v5 v6 v7 become v0 v4 v2 v6 and v1 v5 v3 v7, then v0 v2 v4 v6 and v1 v3 v5 v7.
        const Quad firstQuad = zeroNonFinite(loadVector(low, samples + 2 * j));
        const Quad secondQuad = zeroNonFinite(loadVector(high, samples + 2 * j + 4));
        storeVector(firsts + j, Quad(_mm256_permute4x64_pd(_mm256_unpacklo_pd(firstQuad, secondQuad), 0xD8)));
        storeVector(seconds + j, Quad(_mm256_permute4x64_pd(_mm256_unpackhi_pd(firstQuad, secondQuad), 0xD8)));
    }
    splitFinitePairs(firsts, seconds, samples, j, pairs);
}

void copyFiniteSamples(double* to, const double* from, int count) noexcept
{
    if (wideLanes()) {
        copyFiniteAvx2(to, from, count);
    } else {
        copyFinite<Pair>(to, from, count);
    }
}

void delayFiniteSamples(double* appended, double* buffer, int count, int delay) noexcept
{
    if (wideLanes()) {
        delayFiniteAvx2(appended, buffer, count, delay);
    } else {
        delayFinite<Pair>(appended, buffer, count, delay);
    }
}

void splitFiniteSamplePairs(double* firsts, double* seconds, const double* samples, int pairs) noexcept
{
    if (wideLanes()) {
        splitFinitePairsAvx2(firsts, seconds, samples, pairs);
    } else {
        splitFinitePairs(firsts, seconds, samples, 0, pairs);
    }
}

// Moves the last reach samples to the front when count more do not fit behind end.
template <std::size_t size>
void makeRoom(std::array<double, size>& history, int& end, int reach, int count) noexcept
{
    if (end + count > static_cast<int>(size)) {
        std::copy(history.begin() + (end - reach), history.begin() + end, history.begin());
        end = reach;
    }
}

// Appends count samples (non-finite ones as silence) behind end, first making room. Returns the
// first appended position.
template <std::size_t size>
double* appendToHistory(std::array<double, size>& history, int& end, int reach, const double* samples,
                        int count) noexcept
{
    makeRoom(history, end, reach, count);
    double* first = history.data() + end;
    copyFiniteSamples(first, samples, count);
    end += count;
    return first;
}

// The plain delay through a history, in chunks that fit its room.
template <std::size_t size>
void delayThroughHistory(std::array<double, size>& history, int& end, int reach, double* buffer, int count,
                         int delay) noexcept
{
    for (int done = 0; done < count;) {
        const int chunk = std::min(static_cast<int>(size) - reach, count - done);
        makeRoom(history, end, reach, chunk);
        delayFiniteSamples(history.data() + end, buffer + done, chunk, delay);
        end += chunk;
        done += chunk;
    }
}

}  // namespace

const char* Oversampler2x::instructionSet() noexcept { return instructionSetName(activeInstructionSet()); }

Oversampler2x::Oversampler2x() noexcept { reset(); }

void Oversampler2x::reset() noexcept
{
    interpolatorHistory.fill(0.0);
    decimatorHistory.fill(0.0);
    decimatorTapSamples.fill(0.0);
    decimatorCentreSamples.fill(0.0);
    interpolatorEnd = interpolatorReach;
    decimatorEnd = decimatorReach;
    decimatorHalvesEnd = halfReach;
    decimatorSplit = true;
}

double* Oversampler2x::appendInterpolatorInputs(const double* samples, int count) noexcept
{
    return appendToHistory(interpolatorHistory, interpolatorEnd, interpolatorReach, samples, count);
}

int Oversampler2x::appendDecimatorPairs(const double* samples, int pairs) noexcept
{
    int centresEnd = decimatorHalvesEnd;
    makeRoom(decimatorTapSamples, decimatorHalvesEnd, halfReach, pairs);
    makeRoom(decimatorCentreSamples, centresEnd, halfReach, pairs);
    const int first = decimatorHalvesEnd;
    splitFiniteSamplePairs(decimatorTapSamples.data() + first, decimatorCentreSamples.data() + first, samples,
                           pairs);
    decimatorHalvesEnd += pairs;
    return first;
}

// Called on the first downsample after delayOutput: the halves take the last decimatorReach samples.
void Oversampler2x::splitDecimatorHistory() noexcept
{
    const double* latest = decimatorHistory.data() + decimatorEnd - decimatorReach;
    for (int j = 0; j < halfReach; ++j) {
        decimatorTapSamples[static_cast<std::size_t>(j)] = latest[2 * j];
        decimatorCentreSamples[static_cast<std::size_t>(j)] = latest[2 * j + 1];
    }
    decimatorHalvesEnd = halfReach;
    decimatorSplit = true;
}

// Called on the first delayOutput after downsample: the whole history takes the halves' last samples.
void Oversampler2x::joinDecimatorHistory() noexcept
{
    const double* taps = decimatorTapSamples.data() + decimatorHalvesEnd - halfReach;
    const double* centres = decimatorCentreSamples.data() + decimatorHalvesEnd - halfReach;
    for (int j = 0; j < halfReach; ++j) {
        decimatorHistory[static_cast<std::size_t>(2 * j)] = taps[j];
        decimatorHistory[static_cast<std::size_t>(2 * j + 1)] = centres[j];
    }
    decimatorEnd = decimatorReach;
    decimatorSplit = false;
}

// For input x[n]: first the even output, the interpolated point half a period before x[n - 64],
// then the odd output, x[n - 64] itself (centre tap 1).
template <int channels>
void Oversampler2x::upsampleChannels(Oversampler2x* const* stages, double* const* buffers, int count) noexcept
{
    HalfbandSums job{};
    InterleaveWithDelayed finish{};
    for (int c = 0; c < channels; ++c) {
        const double* inputs = stages[c]->appendInterpolatorInputs(buffers[c], count);
        job.history[c] = inputs - interpolatorReach;
        finish.delayed[c] = inputs - plainDelaySamples;
        finish.out[c] = buffers[c];
    }
    formHalfbandSums<channels>(job, finish, interpolatorTaps, count);
}

// For the pair v[2i], v[2i + 1]: d(0) * v[2i - 129] plus the odd taps over the even samples
// v[2i - 256] .. v[2i - 2], which are the halves' entries i - 65 and i - 128 .. i - 1 counted from
// the call's first pair. Works in chunks so that any even count fits the halves' room; a chunk's outputs
// only overwrite inputs that are already in the halves.
template <int channels>
void Oversampler2x::downsampleChannels(Oversampler2x* const* stages, double* const* buffers,
                                       int count2x) noexcept
{
    for (int done = 0; done < count2x; done += 2 * maxDownsamplePairs) {
        const int pairs = std::min(maxDownsamplePairs, (count2x - done) / 2);
        HalfbandSums job{};
        AddCentre finish{};
        for (int c = 0; c < channels; ++c) {
            Oversampler2x& stage = *stages[c];
            if (!stage.decimatorSplit) {
                stage.splitDecimatorHistory();
            }
            const int first = stage.appendDecimatorPairs(buffers[c] + done, pairs);
            job.history[c] = stage.decimatorTapSamples.data() + first - halfReach;
            finish.centre[c] = stage.decimatorCentreSamples.data() + first - (decimatorCentreLag + 1) / 2;
            finish.out[c] = buffers[c] + done / 2;
        }
        formHalfbandSums<channels>(job, finish, decimatorTaps, pairs);
    }
}

void Oversampler2x::upsample(double* buffer, int count) noexcept
{
    if (count <= 0 || count > maxUpsampleCount) {
        return;
    }
    Oversampler2x* const stages[] = {this};
    double* const buffers[] = {buffer};
    upsampleChannels<1>(stages, buffers, count);
}

void Oversampler2x::downsample(double* buffer, int count2x) noexcept
{
    if (count2x <= 0 || count2x % 2 != 0) {
        return;
    }
    Oversampler2x* const stages[] = {this};
    double* const buffers[] = {buffer};
    downsampleChannels<1>(stages, buffers, count2x);
}

namespace {

// One stage twice, or buffers whose spans overlap, cannot run side by side: one channel's call
// would see what the other wrote.
bool needsTwoChannelCalls(const Oversampler2x& left, const Oversampler2x& right, const double* leftBuffer,
                          const double* rightBuffer, int span) noexcept
{
    const std::less<const double*> before;
    const bool apart = !before(leftBuffer, rightBuffer + span) || !before(rightBuffer, leftBuffer + span);
    return &left == &right || !apart;
}

}  // namespace

void Oversampler2x::upsampleStereo(Oversampler2x& left, Oversampler2x& right, double* leftBuffer,
                                   double* rightBuffer, int count) noexcept
{
    if (needsTwoChannelCalls(left, right, leftBuffer, rightBuffer, 2 * std::max(count, 0))) {
        left.upsample(leftBuffer, count);
        right.upsample(rightBuffer, count);
        return;
    }
    if (count <= 0 || count > maxUpsampleCount) {
        return;
    }
    Oversampler2x* const stages[] = {&left, &right};
    double* const buffers[] = {leftBuffer, rightBuffer};
    upsampleChannels<2>(stages, buffers, count);
}

void Oversampler2x::downsampleStereo(Oversampler2x& left, Oversampler2x& right, double* leftBuffer,
                                     double* rightBuffer, int count2x) noexcept
{
    if (needsTwoChannelCalls(left, right, leftBuffer, rightBuffer, std::max(count2x, 0))) {
        left.downsample(leftBuffer, count2x);
        right.downsample(rightBuffer, count2x);
        return;
    }
    if (count2x <= 0 || count2x % 2 != 0) {
        return;
    }
    Oversampler2x* const stages[] = {&left, &right};
    double* const buffers[] = {leftBuffer, rightBuffer};
    downsampleChannels<2>(stages, buffers, count2x);
}

void Oversampler2x::delayInput(double* buffer, int count) noexcept
{
    delayThroughHistory(interpolatorHistory, interpolatorEnd, interpolatorReach, buffer, count, plainDelaySamples);
}

void Oversampler2x::delayOutput(double* buffer, int count) noexcept
{
    if (count > 0 && decimatorSplit) {
        joinDecimatorHistory();
    }
    delayThroughHistory(decimatorHistory, decimatorEnd, decimatorReach, buffer, count, plainDelaySamples);
}

}  // namespace qel
