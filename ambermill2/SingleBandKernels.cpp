// The single-band kernels: mono, stereo unlinked and stereo linked. Per
// channel the input is DC-blocked (the dry path), tilted and delayed by the
// look-ahead; a sliding-window maximum of the tilted signal drives an
// envelope whose transfer-curve gain is applied to the delayed sample (the
// wet path). Dry and wet leave N - 1 samples after they entered. Audio
// thread.
#include <algorithm>
#include <cmath>

#include "ambermill2/DetectorEnvelope.h"
#include "ambermill2/KernelSwitches.h"
#include "ambermill2/Kernels.h"
#include "ambermill2/RingIndices.h"
#include "ambermill2/LookAheadWindow.h"
#include "ambermill2/SlidingMaximum.h"
#include "ambermill2/StereoSample.h"
#include "dsp/InstructionSet.h"
#include "dsp/StereoFrontEnd.h"

namespace qel {

namespace {

// One channel's rings, and working copies of its recursion states: kept in
// locals for the length of a call, the states stay in registers instead of
// being reloaded after every ring write that might alias them.
struct Chain {
    double* dry;
    double* main;
    double* peak;
    double* wet;
    DcBlockState dcBlock;
    TiltState tilt;
    int channel;

    Chain(KernelContext& context, int chainChannel)
        : dry(context.buffers.dry(sideOf(chainChannel))), main(context.buffers.main(sideOf(chainChannel))),
          peak(context.buffers.peak(sideOf(chainChannel))), wet(context.buffers.wet(sideOf(chainChannel))),
          dcBlock(context.state.dcBlocks[static_cast<std::size_t>(chainChannel)]),
          tilt(context.state.tilt[static_cast<std::size_t>(chainChannel)]), channel(chainChannel)
    {
    }
    void storeTo(KernelState& state) const
    {
        state.dcBlocks[static_cast<std::size_t>(channel)] = dcBlock;
        state.tilt[static_cast<std::size_t>(channel)] = tilt;
    }
    static Channel sideOf(int channelIndex) { return channelIndex == 0 ? Channel::Left : Channel::Right; }
};

// DC block into the dry ring at dryIndex, tilt into the main ring at peakWriteIndex; answers
// the tilted sample.
inline double enterChain(Chain& chain, const KernelCoefficients& c, double x, int dryIndex,
                         int peakWriteIndex, double offset) noexcept
{
    const double y = dcBlockStep(chain.dcBlock, c.dcBlock, x, offset);
    chain.dry[dryIndex] = y;
    const double t = tiltStep(chain.tilt, c.lowSplit, c.highSplit, c.lowAdjustGain - 1.0,
                              c.highAdjustGain - 1.0, y, offset);
    chain.main[peakWriteIndex] = t;
    return t;
}

template <bool RoundKnee> inline double curveGain(double envelope, const KernelCoefficients& c) noexcept
{
    return curveLevel<RoundKnee>(envelope * c.driveGain * c.curveInputScale, c.curve) / envelope;
}

// Four gains side by side: consecutive samples' envelopes, one per lane.
using GainQuad = double __attribute__((vector_size(4 * sizeof(double))));

// curveGain in every lane, each doing curveGain's and curveLevel's
// arithmetic in their order (std::min(a, 1) is 1 < a ? 1 : a). By
// reference, so no 256-bit value crosses a call in a function not compiled
// for AVX.
template <bool RoundKnee, class Lanes>
[[gnu::always_inline]] inline void curveGainLanes(const Lanes& envelope, Lanes& gain,
                                                  const KernelCoefficients& c) noexcept
{
    const Lanes one = envelope * 0.0 + 1.0;
    const Lanes h = envelope * c.driveGain * c.curveInputScale;
    if constexpr (RoundKnee) {
        const double k = c.curve.kneeFactor;
        const Lanes ratio = k * h / (h + k - 1.0);
        const Lanes bent = one < ratio ? one : ratio;
        gain = (2.0 * bent - bent * bent) / envelope;
    } else {
        const Lanes hard = one < h ? one : h;
        const Lanes soft = 2.0 * hard - hard * hard;
        gain = (soft * c.curve.kneeShape + hard * c.curve.hardShare) / envelope;
    }
}

// The linked kernel's gains for the whole call, four samples at a time
// (the gain of one sample never depends on another's).
template <bool RoundKnee>
__attribute__((target("avx2"))) void linkedGainsQuad(const double* envelopes, double* gains, int count,
                                                     const KernelCoefficients& c) noexcept
{
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        GainQuad e;
        __builtin_memcpy(&e, envelopes + i, sizeof e);
        GainQuad g;
        curveGainLanes<RoundKnee>(e, g, c);
        __builtin_memcpy(gains + i, &g, sizeof g);
    }
    for (; i < count; ++i)
        gains[i] = curveGain<RoundKnee>(envelopes[i], c);
}

// The same two samples at a time in SSE2 pairs.
template <bool RoundKnee>
void linkedGainsPaired(const double* envelopes, double* gains, int count, const KernelCoefficients& c) noexcept
{
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const StereoSample e = _mm_loadu_pd(envelopes + i);
        StereoSample g;
        curveGainLanes<RoundKnee>(e, g, c);
        _mm_storeu_pd(gains + i, g);
    }
    for (; i < count; ++i)
        gains[i] = curveGain<RoundKnee>(envelopes[i], c);
}

// The delayed sample x with gain g into the wet ring at dryIndex; the wet sample
// at wetReadIndex and the dry sample leaving (read when the dry ring was written at dryIndex),
// mixed and raised by the output gain.
template <bool BrickWall>
inline double leaveChain(const Chain& chain, const KernelCoefficients& c, double x, double g, double dry,
                         int dryIndex, int wetReadIndex) noexcept
{
    double w = x * g;
    if constexpr (BrickWall)
        w = std::clamp(w, -1.0, 1.0);
    chain.wet[dryIndex] = w * c.ceilingOutGain;
    const double wet = chain.wet[wetReadIndex];
    return c.outputGain * (dry + c.mix * (wet - dry));
}

// Both channels' rings, for the stereo kernels.
struct StereoRings {
    double* dry[2];
    double* main[2];
    double* peak[2];
    double* wet[2];

    explicit StereoRings(KernelContext& context)
    {
        for (int channel = 0; channel < 2; ++channel) {
            const Channel side = Chain::sideOf(channel);
            dry[channel] = context.buffers.dry(side);
            main[channel] = context.buffers.main(side);
            peak[channel] = context.buffers.peak(side);
            wet[channel] = context.buffers.wet(side);
        }
    }
};

// leaveChain for both channels at once: the delayed samples x with the
// gains g into the wet rings at dryIndex; the wet samples at wetReadIndex and the dry samples
// (read when the dry rings were written), mixed and raised by the output
// gain.
template <bool BrickWall>
inline StereoSample leaveStereo(const StereoRings& rings, const KernelCoefficients& c, StereoSample x,
                                StereoSample g, StereoSample dry, int dryIndex, int wetReadIndex) noexcept
{
    StereoSample w = x * g;
    if constexpr (BrickWall) {
        w[0] = std::clamp(w[0], -1.0, 1.0);
        w[1] = std::clamp(w[1], -1.0, 1.0);
    }
    const StereoSample stored = w * c.ceilingOutGain;
    storeStereo(rings.wet[0], rings.wet[1], dryIndex, stored);
    const StereoSample wet = loadStereo(rings.wet[0], rings.wet[1], wetReadIndex);
    return c.outputGain * (dry + c.mix * (wet - dry));
}

// What the stereo kernels' first pass leaves per sample.
struct StereoEntries {
    double detected[2][kMaxKernelSamples];       // |tilted sample|, 0.1 dB hot, per channel (unlinked)
    double louder[kMaxKernelSamples];            // the larger of the two (linked)
    StereoSample delayed[kMaxKernelSamples];     // the main rings at the peak read index
    StereoSample dryLeaving[kMaxKernelSamples];  // the dry rings one past the dry index
    double offsets[kMaxKernelSamples];           // the engine offset
};

// The stereo kernels' first pass: both channels' DC block and tilt side by
// side (FrontEnd chooses how wide), into the dry and main rings, and what
// the later passes read of them; moves the ring indices and the offset on.
template <bool Linked, class FrontEnd>
[[gnu::always_inline]] inline void enterStereo(KernelContext& context, const FrontEndCoefficients& coefficients,
                                               const StereoRings& rings, StereoEntries& entries) noexcept
{
    KernelState& state = context.state;
    MeterFeed& feed = context.meterFeed;
    const int mask = context.ringMask;
    const int halfMask = context.halfRingMask;
    const FrontEndStates states{state.dcBlocks[0], state.dcBlocks[1], state.tilt[0], state.tilt[1]};
    FrontEnd front(states, coefficients);
    const int count = context.count;
    RingIndices at(state, mask, halfMask);
    // Only the indices this pass reads step per sample; the others move on
    // by the count at the end.
    int dryIndex = at.dryIndex;
    int peakWriteIndex = at.peakWriteIndex;
    int peakReadIndex = at.peakReadIndex;
    const StereoSample magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    double offset = state.denormalOffset;
    for (int i = 0; i < count; ++i) {
        offset = -offset;
        entries.offsets[i] = offset;
        const StereoSample in = loadStereo(context.input[0], context.input[1], i) + offset;
        storeStereo(feed.pre[0].data(), feed.pre[1].data(), i, in);
        const FrontEndOutput y = front.step(in, offset);
        storeStereo(rings.dry[0], rings.dry[1], dryIndex, y.blocked);
        storeStereo(rings.main[0], rings.main[1], peakWriteIndex, y.tilted);
        const StereoSample detected = _mm_and_pd(magnitude, kDetectorScale * y.tilted);
        if constexpr (Linked)
            entries.louder[i] = std::max(detected[0], detected[1]);
        else
            storeStereo(entries.detected[0], entries.detected[1], i, detected);
        entries.delayed[i] = loadStereo(rings.main[0], rings.main[1], peakReadIndex);
        dryIndex = (dryIndex + 1) & mask;
        entries.dryLeaving[i] = loadStereo(rings.dry[0], rings.dry[1], dryIndex);
        peakWriteIndex = (peakWriteIndex + 1) & halfMask;
        peakReadIndex = (peakReadIndex + 1) & halfMask;
    }
    at.dryIndex = dryIndex;
    at.peakWriteIndex = peakWriteIndex;
    at.peakReadIndex = peakReadIndex;
    at.wetReadIndex = (at.wetReadIndex + count) & mask;
    at.bandReadIndex = (at.bandReadIndex + count) & halfMask;
    at.storeTo(state);
    state.denormalOffset = offset;
    front.storeTo(states);
}

template <bool Linked>
void enterStereoPaired(KernelContext& context, const FrontEndCoefficients& coefficients, const StereoRings& rings,
                       StereoEntries& entries) noexcept
{
    enterStereo<Linked, PairedFrontEnd>(context, coefficients, rings, entries);
}

// The split sections of both channels in one 256-bit register; only called
// once the processor has been found to have AVX2.
template <bool Linked>
__attribute__((target("avx2"))) void enterStereoQuad(KernelContext& context,
                                                     const FrontEndCoefficients& coefficients,
                                                     const StereoRings& rings, StereoEntries& entries) noexcept
{
    enterStereo<Linked, QuadFrontEnd>(context, coefficients, rings, entries);
}

struct SingleBandLoops {
    template <ChannelLink Link, bool AutoRelease, bool RoundKnee, bool BrickWall>
    static void run(KernelContext& context) noexcept
    {
        if constexpr (Link == ChannelLink::Mono)
            runMono<AutoRelease, RoundKnee, BrickWall>(context);
        else
            runStereo<Link == ChannelLink::Linked, AutoRelease, RoundKnee, BrickWall>(context);
    }

    // One processed channel (the right one in " R " mode, else the left);
    // the other passes through its dry ring with the same delay. Runs in
    // passes like the stereo kernels below.
    template <bool AutoRelease, bool RoundKnee, bool BrickWall>
    static void runMono(KernelContext& context) noexcept
    {
        const KernelCoefficients c = context.coefficients;
        KernelState& state = context.state;
        const int mask = context.ringMask;
        const int halfMask = context.halfRingMask;
        const int count = context.count;
        const MonoRouting routing = c.monoRouting;
        const bool processRight = routing == MonoRouting::RightOnly;
        Chain chain(context, processRight ? 1 : 0);
        double* passedDry = context.buffers.dry(processRight ? Channel::Left : Channel::Right);
        MeterFeed& feed = context.meterFeed;
        const RingIndices start(state, mask, halfMask);
        const double offsetBefore = state.denormalOffset;
        // Made before the first pass moves the stored indices on.
        PeakWindow window = context.peakWindow(chain.peak, 0, false);

        // Per sample: both inputs (offset included), the detector input, the
        // look-ahead-delayed tilted sample and the dry samples leaving.
        StereoSample inputs[kMaxKernelSamples];
        double detected[kMaxKernelSamples];
        double delayed[kMaxKernelSamples];
        double dryLeaving[kMaxKernelSamples];
        double passedLeaving[kMaxKernelSamples];
        {
            RingIndices at = start;
            double offset = offsetBefore;
            for (int i = 0; i < count; ++i) {
                offset = -offset;
                const double a = context.input[0][i] + offset;
                const double b = context.input[1][i] + offset;
                inputs[i] = stereoSample(a, b);
                passedDry[at.dryIndex] = processRight ? a : b;
                const double t =
                    enterChain(chain, c, processRight ? b : a, at.dryIndex, at.peakWriteIndex, offset);
                detected[i] = std::abs(kDetectorScale * t);
                delayed[i] = chain.main[at.peakReadIndex];
                const int nextDryIndex = (at.dryIndex + 1) & mask;
                dryLeaving[i] = chain.dry[nextDryIndex];
                passedLeaving[i] = passedDry[nextDryIndex];
                at.step(mask, halfMask);
            }
            at.storeTo(state);
            state.denormalOffset = offset;
            chain.storeTo(state);
        }

        double envelopesAfter[kMaxKernelSamples];
        {
            double envelope = state.envelopes[kSumEnvelopeLeft];
            BiquadPair detector(context.detectors[kSumDetectors[0].fast],
                                context.detectors[kSumDetectors[0].slow]);
            double offset = offsetBefore;
            for (int i = 0; i < count; ++i) {
                offset = -offset;
                window.push(detected[i]);
                const double windowPeak = window.take(offset);
                envelope = detectorEnvelopeStep<AutoRelease>(envelope, windowPeak, detector, c.attackCoef,
                                                             c.releaseCoef, kSingleBandRelease, 1.0);
                envelopesAfter[i] = envelope;
            }
            window.store();
            state.envelopes[kSumEnvelopeLeft] = envelope;
            detector.storeTo(context.detectors[kSumDetectors[0].fast],
                             context.detectors[kSumDetectors[0].slow]);
        }

        double* outLeft = context.output[0];
        double* outRight = context.output[1];
        int dryIndex = start.dryIndex;
        int wetReadIndex = start.wetReadIndex;
        for (int i = 0; i < count; ++i) {
            const double g = curveGain<RoundKnee>(envelopesAfter[i], c);
            const double out =
                leaveChain<BrickWall>(chain, c, delayed[i], g, dryLeaving[i], dryIndex, wetReadIndex);
            const double passed = c.passedChannelGain * passedLeaving[i];
            const double a = inputs[i][0];
            const double b = inputs[i][1];
            const auto n = static_cast<std::size_t>(i);
            switch (routing) {
            case MonoRouting::BothFromLeft:
                outLeft[i] = outRight[i] = out;
                feed.pre[0][n] = feed.pre[1][n] = a;
                feed.gain[0][n] = feed.gain[1][n] = g;
                break;
            case MonoRouting::LeftOnly:
                outLeft[i] = out;
                outRight[i] = passed;
                feed.pre[0][n] = a;
                feed.pre[1][n] = b;
                feed.gain[0][n] = g;
                feed.gain[1][n] = c.smallSignalGain;
                break;
            case MonoRouting::RightOnly:
                outLeft[i] = passed;
                outRight[i] = out;
                feed.pre[0][n] = a;
                feed.pre[1][n] = b;
                feed.gain[0][n] = c.smallSignalGain;
                feed.gain[1][n] = g;
                break;
            }
            dryIndex = (dryIndex + 1) & mask;
            wetReadIndex = (wetReadIndex + 1) & mask;
        }
    }

    // Two chains. Unlinked, each has its own detector and envelope (the left
    // one releasing a little faster under automatic release); linked, the
    // louder channel drives the left detector and one gain serves both. The
    // two channels' filters and output stages run side by side as pairs.
    //
    // The call runs in three passes over its samples: the filters and the
    // dry and look-ahead rings; the windows and envelopes; the gains and the
    // wet rings and outputs. Each pass keeps only its own recursions in
    // flight, so the processor overlaps consecutive samples instead of
    // waiting on one long chain per sample; every value is computed as in a
    // single pass, and every ring entry is read where a single pass would
    // have read it (after the same writes).
    template <bool Linked, bool AutoRelease, bool RoundKnee, bool BrickWall>
    static void runStereo(KernelContext& context) noexcept
    {
        const KernelCoefficients c = context.coefficients;
        KernelState& state = context.state;
        const int mask = context.ringMask;
        const int halfMask = context.halfRingMask;
        const int count = context.count;
        const double lowExcess = c.lowAdjustGain - 1.0;
        const double highExcess = c.highAdjustGain - 1.0;
        const StereoRings rings(context);
        MeterFeed& feed = context.meterFeed;
        const RingIndices start(state, mask, halfMask);

        // Per sample: the detector input (the tilted sample, 0.1 dB hot),
        // the look-ahead-delayed tilted sample and the dry sample leaving.
        StereoEntries entries;
        const FrontEndCoefficients frontEnd{c.dcBlock, c.lowSplit, c.highSplit, lowExcess, highExcess};
        if (activeInstructionSet() == InstructionSet::avx2Fma)
            enterStereoQuad<Linked>(context, frontEnd, rings, entries);
        else
            enterStereoPaired<Linked>(context, frontEnd, rings, entries);
        const StereoSample* const delayed = entries.delayed;
        const StereoSample* const dryLeaving = entries.dryLeaving;

        // The envelopes after each sample (linked: the left one only, in
        // lane 0).
        StereoSample envelopesAfter[kMaxKernelSamples];
        double linkedEnvelopes[kMaxKernelSamples];
        {
            BiquadPair detectors[2] = {BiquadPair(context.detectors[kSumDetectors[0].fast],
                                                  context.detectors[kSumDetectors[0].slow]),
                                       BiquadPair(context.detectors[kSumDetectors[1].fast],
                                                  context.detectors[kSumDetectors[1].slow])};
            double envelopes[2] = {state.envelopes[kSumEnvelopeLeft], state.envelopes[kSumEnvelopeRight]};
            const AutoReleaseShape shapes[2] = {kUnlinkedLeftRelease, kSingleBandRelease};
            const double linkedScale = c.linkedReleaseScale;
            if constexpr (Linked) {
                double windowPeaks[kMaxKernelSamples];
                slideLookAheadWindow(context, rings.peak[0], 0, start.peakWriteIndex, start.peakReadIndex,
                                     entries.louder, entries.offsets, windowPeaks);
                for (int i = 0; i < count; ++i) {
                    const double windowPeak = windowPeaks[i];
                    envelopes[0] = detectorEnvelopeStep<AutoRelease>(envelopes[0], windowPeak, detectors[0],
                                                                     c.attackCoef, c.releaseCoef,
                                                                     kSingleBandRelease, linkedScale);
                    linkedEnvelopes[i] = envelopes[0];
                }
            } else {
                // The channels share nothing, so each runs through the call
                // on its own: its window, then its envelope with only its
                // detector in registers.
                for (int channel = 0; channel < 2; ++channel) {
                    double windowPeaks[kMaxKernelSamples];
                    slideLookAheadWindow(context, rings.peak[channel], channel, start.peakWriteIndex,
                                         start.peakReadIndex, entries.detected[channel], entries.offsets,
                                         windowPeaks);
                    BiquadPair& detector = detectors[channel];
                    double envelope = envelopes[channel];
                    for (int i = 0; i < count; ++i) {
                        const double windowPeak = windowPeaks[i];
                        envelope =
                            detectorEnvelopeStep<AutoRelease>(envelope, windowPeak, detector, c.attackCoef,
                                                              c.releaseCoef, shapes[channel], 1.0);
                        envelopesAfter[i][channel] = envelope;
                    }
                    envelopes[channel] = envelope;
                }
            }
            for (int channel = 0; channel < 2; ++channel) {
                detectors[channel].storeTo(context.detectors[kSumDetectors[channel].fast],
                                           context.detectors[kSumDetectors[channel].slow]);
            }
            state.envelopes[kSumEnvelopeLeft] = envelopes[0];
            state.envelopes[kSumEnvelopeRight] = envelopes[1];
        }

        double linkedGains[kMaxKernelSamples];
        if constexpr (Linked) {
            if (activeInstructionSet() == InstructionSet::avx2Fma)
                linkedGainsQuad<RoundKnee>(linkedEnvelopes, linkedGains, count, c);
            else
                linkedGainsPaired<RoundKnee>(linkedEnvelopes, linkedGains, count, c);
        }
        int dryIndex = start.dryIndex;
        int wetReadIndex = start.wetReadIndex;
        for (int i = 0; i < count; ++i) {
            const auto n = static_cast<std::size_t>(i);
            StereoSample g;
            if constexpr (Linked)
                g = stereoSample(linkedGains[i], linkedGains[i]);
            else
                curveGainLanes<RoundKnee>(envelopesAfter[i], g, c);
            const StereoSample out =
                leaveStereo<BrickWall>(rings, c, delayed[i], g, dryLeaving[i], dryIndex, wetReadIndex);
            for (int channel = 0; channel < 2; ++channel) {
                context.output[channel][i] = out[channel];
                feed.gain[static_cast<std::size_t>(channel)][n] = g[channel];
            }
            dryIndex = (dryIndex + 1) & mask;
            wetReadIndex = (wetReadIndex + 1) & mask;
        }
    }
};

}  // namespace

void runSingleBandKernel(KernelContext& context, ChannelLink link) noexcept
{
    runKernelLoop<SingleBandLoops>(context, link);
}

}  // namespace qel
