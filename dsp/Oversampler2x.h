// One channel's twice-rate stage: a linear-phase halfband interpolator that raises the host-rate
// stream to twice the rate and a halfband decimator that brings it back, or, when oversampling is
// off, delays that give the channel exactly the same timing without changing the rate.
//
// Timing: upsample lags by 129 twice-rate samples and so does downsample, so up then down delays
// by 129 host samples; delayInput and delayOutput delay by 64 host samples each, 128 together. The
// owner adds ring delays so that both paths end up equal.
//
// The interpolator keeps one history of host-rate inputs for upsample and delayInput, so the
// channel can switch between oversampling and plain delay from one block to the next without a
// reset: either call continues the same input stream. The decimator likewise continues one stream
// of every sample written by downsample (two per host sample) and delayOutput (one per host
// sample). While downsampling it keeps that stream in two halves as the samples arrive, the ones
// its odd taps read and the ones its centre tap reads, so that no call gathers them again; while
// delaying it keeps the stream whole. The first call of the other kind converts the last
// decimatorReach samples from one form to the other.
//
// Threads: every operation runs on the audio thread, or on any thread while processing is
// stopped. Nothing allocates after construction; all block calls work in place.
#pragma once

#include <array>

namespace qel {

class Oversampler2x {
public:
    static constexpr int latencySamples = 126;
    // Host samples per upsample call; the buffer must hold twice as many.
    static constexpr int maxUpsampleCount = 512;

    Oversampler2x() noexcept;

    // Zeroes both histories: inputs before this count as silence.
    void reset() noexcept;

    // Reads count host-rate samples and writes 2 * count twice-rate samples over them. A count
    // outside 1..maxUpsampleCount is refused: buffer and state stay as they were.
    void upsample(double* buffer, int count) noexcept;

    // Reads count2x twice-rate samples and writes count2x / 2 host-rate samples to the front of the
    // buffer. An odd or non-positive count is refused: buffer and state stay as they were.
    void downsample(double* buffer, int count2x) noexcept;

    // Both channels of a stereo stage in one pass, with each tap fetched once for both: the same
    // results, bit for bit, as left.upsample(leftBuffer, count) then right.upsample(rightBuffer,
    // count), refusals included. Given one stage twice or overlapping buffers, it makes exactly
    // those two calls.
    static void upsampleStereo(Oversampler2x& left, Oversampler2x& right, double* leftBuffer,
                               double* rightBuffer, int count) noexcept;
    // The same for downsample.
    static void downsampleStereo(Oversampler2x& left, Oversampler2x& right, double* leftBuffer,
                                 double* rightBuffer, int count2x) noexcept;

    // Oversampling off: each sample is replaced by the input 64 samples earlier.
    void delayInput(double* buffer, int count) noexcept;
    void delayOutput(double* buffer, int count) noexcept;

    int latency() const noexcept { return latencySamples; }

    // The instruction set the filters run on, chosen when the library loads: "avx2" where the
    // processor has it (with FMA), "sse2" otherwise or when QEL_FORCE_SSE2=1 is set.  Both give the same
    // results bit for bit.
    static const char* instructionSet() noexcept;

private:
    // The interpolator reaches 128 host samples back, the decimator 256 twice-rate samples.
    static constexpr int interpolatorReach = 128;
    static constexpr int decimatorReach = 256;
    // delayInput, delayOutput and the odd interpolator outputs.
    static constexpr int plainDelaySamples = 64;
    // The decimator's centre tap meets v[2i - 129] for the pair v[2i], v[2i + 1].
    static constexpr int decimatorCentreLag = 129;
    // Histories are linear with room for new samples behind the reach, so the filters read plain
    // contiguous runs; when the room is used up the reach is moved back to the front.
    static constexpr int historyRoom = 2048;
    static constexpr int maxDownsamplePairs = 512;

    // One or two channels (stages[c] filtering buffers[c]) through the same filters at once; the
    // count is already checked.
    template <int channels>
    static void upsampleChannels(Oversampler2x* const* stages, double* const* buffers, int count) noexcept;
    template <int channels>
    static void downsampleChannels(Oversampler2x* const* stages, double* const* buffers,
                                   int count2x) noexcept;

    double* appendInterpolatorInputs(const double* samples, int count) noexcept;
    // Appends pairs written samples to the two halves; returns the first new index of both.
    int appendDecimatorPairs(const double* samples, int pairs) noexcept;
    void splitDecimatorHistory() noexcept;
    void joinDecimatorHistory() noexcept;

    std::array<double, interpolatorReach + historyRoom> interpolatorHistory;
    std::array<double, decimatorReach + historyRoom> decimatorHistory;
    int interpolatorEnd = interpolatorReach;
    int decimatorEnd = decimatorReach;
    // The decimator's stream in halves: v[2j] in the first, v[2j + 1] in the second, where v[0] is
    // the first sample of a pair downsample is given. Both always hold the same count.
    static constexpr int halfReach = decimatorReach / 2;
    std::array<double, halfReach + historyRoom / 2> decimatorTapSamples;
    std::array<double, halfReach + historyRoom / 2> decimatorCentreSamples;
    int decimatorHalvesEnd = halfReach;
    // Which form holds the decimator's latest samples: the halves or decimatorHistory.
    bool decimatorSplit = true;
};

}  // namespace qel
