// Pebblemill's signal path: the delay rings, filter states, envelopes and
// meters of both channels, and the four kernels that run one sub-block from
// the input work buffers to the output work buffers. Three kernels compress
// (mono, stereo unlinked, stereo linked); the fourth passes the signal
// through. Every kernel delays by exactly M - 1 samples, M being the ring
// size in effect, and no compressing kernel's output exceeds the output gain
// in magnitude.
//
// The kernels read their coefficients from the shared controls and publish
// the meters and over runs there while the editor is open.
//
// Threads: everything here belongs to the audio thread. The reset operations
// are called by the audio thread (at a sub-block boundary, on another
// thread's request) or by the control thread while the host is not
// processing (construction, suspend, resume).
#pragma once

#include <array>
#include <cstdint>

#include "dsp/BiquadFilter.h"
#include "dsp/DcBlockAndTilt.h"
#include "dsp/Envelope.h"
#include "dsp/TransferCurve.h"
#include "pebblemill/PebblemillControls.h"

namespace qel {

class PebblemillSignalPath {
public:
    static constexpr int32_t kLargestRingSize = 256;
    static constexpr int32_t kSubBlockSize = 64;

    enum class Kernel { PassThrough, Mono, StereoUnlinked, StereoLinked };

    explicit PebblemillSignalPath(PebblemillControls& controls);

    // M: 64, 128 or 256; any other size is taken as the nearest of them.
    void setRingSize(int32_t ringSize);
    int32_t ringSize() const { return ringMask + 1; }

    // Write index to M - 1 and the look-ahead read index L + 1 behind it.
    void resetIndices(int32_t lookAheadSamples);
    // The read index L + 1 behind the write index, after the look-ahead
    // changed; the kernel delay stays M - 1 whatever L is.
    void realignReadIndex(int32_t lookAheadSamples);
    // Rings, work buffers, over runs and over flags to zero.
    void clearRings();
    // Envelopes back to rest and every filter state to zero.
    void resetStates();
    // Meters to rest: 0, or 1.0 (no gain reduction) in the gain-reduction view.
    void resetMeters();
    // The VU sections to a new rate or integration frequency, cleared and
    // designed afresh.
    void rerateMeterFilters(double rateHz);
    void retuneMeterFilters(double frequencyHz);

    // One sub-block of at most kSubBlockSize samples per channel.
    double* inputWork(int channel) { return work[static_cast<std::size_t>(channel)].data(); }
    double* outputWork(int channel) { return work[static_cast<std::size_t>(2 + channel)].data(); }

    // Runs kernel on count samples (at most kSubBlockSize). The mono kernel
    // averages both inputs when averageMonoInput is set, else takes the left.
    void run(Kernel kernel, int32_t count, bool averageMonoInput) noexcept;
    // End of a host block: a run that reached the over threshold becomes
    // the side's over flag.
    void finishBlock() noexcept;

    // What the tests look at.
    int32_t writeIndex() const { return write; }
    int32_t readIndex() const { return read; }
    double envelope(int channel) const { return channels[static_cast<std::size_t>(channel)].envelope; }
    const BiquadFilter& meterFilter(int channel) const
    {
        return meterFilters[static_cast<std::size_t>(channel)];
    }
    // Hands every double the rings, recursions, envelopes and meters keep to
    // visit, for checks that silence leaves no denormal number behind. Only
    // while the host does not process.
    template <typename Visitor> void visitState(Visitor&& visit) const
    {
        for (const ChannelState& channel : channels) {
            for (const auto* ring : {&channel.main, &channel.peak, &channel.wet, &channel.dry}) {
                for (double value : *ring)
                    visit(value);
            }
            const DcBlockState& dc = channel.dcBlock;
            const TiltState& tilt = channel.tilt;
            for (double value : {dc.x1, dc.x2, dc.y1, dc.y2, tilt.lowW1, tilt.lowW2, tilt.lowOut, tilt.highW1,
                                 tilt.highW2, tilt.highOut, channel.envelope})
                visit(value);
        }
        for (double value : meterValues)
            visit(value);
        visit(denormalOffset);
    }

private:
    struct ChannelState {
        std::array<double, kLargestRingSize> main{};  // tilted signal, read L + 1 samples later
        std::array<double, kLargestRingSize> peak{};  // sliding-window maximum of the detector
        std::array<double, kLargestRingSize> wet{};   // clipped, gain-controlled signal
        std::array<double, kLargestRingSize> dry{};   // the pass-through kernel's delay
        DcBlockState dcBlock;
        TiltState tilt;
        double envelope = kEnvelopeRest;
    };

    // The controls one kernel call reads, loaded once at its start.
    struct ChainConstants {
        SectionCoefficients dcBlock;
        SectionCoefficients lowSplit;
        SectionCoefficients highSplit;
        double lowAdjustGain;
        double highAdjustGain;
        double attackCoef;
        double releaseCoef;
        double driveGain;
        CurveShape curve;
        int32_t kneeMode;
        double outputGain;
        double smallSignalGain;
    };

    struct MeterConstants {
        bool running;  // the editor is open
        bool vu;
        int32_t source;
        double vuScale;
        double ppmAttack;
        double ppmRelease;
        double ppmScale;
        double overThreshold;
    };

    ChainConstants loadChainConstants() const;
    MeterConstants loadMeterConstants() const;

    // The detector reads a hair above the signal's peak.
    static constexpr double kDetectorScale = 1.0115795;

    double tilt(ChannelState& channel, double input, double offset, const ChainConstants& k) const;
    // Added to every detector value: the envelope rests near 0.001 in silence.
    static constexpr double kDetectorFloor = 0.0009766;

    // Steps 5 to 7 of the detector on one peak ring, whose window runs from
    // readAt up to writeAt: the window maximum at readAt, ready for the
    // envelope. Inline: the kernels call it on every sample.
    [[gnu::always_inline]] double slidingPeak(std::array<double, kLargestRingSize>& peak, int32_t writeAt,
                                              int32_t readAt, double detector, double offset) const
    {
        // Every entry between the read and the write index that is smaller
        // than the new value can never again be the window's maximum:
        // overwrite them walking back. The walk stops at the first entry at
        // least as large, so it is short on real material, but a steadily
        // rising detector walks the whole look-ahead window (up to L + 1
        // entries) on every sample.
        peak[static_cast<std::size_t>(writeAt)] = detector;
        int32_t j = (writeAt - 1) & ringMask;
        while (j != readAt && peak[static_cast<std::size_t>(j)] < detector) {
            peak[static_cast<std::size_t>(j)] = detector;
            j = (j - 1) & ringMask;
        }
        double& atRead = peak[static_cast<std::size_t>(readAt)];
        if (atRead < detector)
            atRead = detector;
        const double result = atRead + kDetectorFloor + offset;
        atRead = 0.0;
        return result;
    }
    static double gainFor(double envelope, const ChainConstants& k);
    template <bool RoundKnee> static double gainFor(double envelope, const ChainConstants& k)
    {
        return curveLevel<RoundKnee>(envelope * k.driveGain, k.curve) / envelope;
    }
    // One meter and over-run step for a side. gainView is |g| over the
    // small-signal gain, or 1.0 in the pass-through kernel.
    void meterSample(int side, double pre, double post, double gainView, double offset,
                     const MeterConstants& m);
    void publishMeters();
    void advance()
    {
        write = (write + 1) & ringMask;
        read = (read + 1) & ringMask;
    }

    void runPassThrough(int32_t count, const MeterConstants& m);
    void runMono(int32_t count, bool averageInput, const ChainConstants& k, const MeterConstants& m);
    void runStereoUnlinked(int32_t count, const ChainConstants& k, const MeterConstants& m);
    void runStereoLinked(int32_t count, const ChainConstants& k, const MeterConstants& m);
    // The stereo kernels' passes (PebblemillStereoKernels.cpp).
    struct StereoEntries;
    void enterStereo(int32_t count, const ChainConstants& k, StereoEntries& entries);
    template <bool Linked>
    void detectStereo(ChannelState& chain, int32_t count, const double* const detected[2], double* envelopes,
                      const ChainConstants& k) const;
    template <bool Linked, bool RoundKnee>
    void leaveStereo(int32_t count, const StereoEntries& entries, const double* const envelopes[2],
                     const ChainConstants& k, const MeterConstants& m);

    PebblemillControls& controls;
    std::array<ChannelState, 2> channels{};
    std::array<std::array<double, kSubBlockSize>, 4> work{};  // input L, R, output L, R
    std::array<BiquadFilter, 2> meterFilters;
    std::array<double, 2> meterValues{};
    std::array<double, 2> overRuns{};
    int32_t ringMask = 63;
    int32_t write = 63;
    int32_t read = 0;
    // Flips sign every sample: keeps every recursion and the envelopes off
    // denormal numbers when the input falls silent.
    double denormalOffset = 1e-16;
};

}  // namespace qel
