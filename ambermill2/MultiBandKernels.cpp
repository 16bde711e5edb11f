// The multiband kernels: mono, stereo unlinked and stereo linked. Per
// channel the DC-blocked input (the dry path) is split into low, mid and
// high bands; each band has a look-ahead compressor with its own saturation
// gain and release. The compressed bands are summed and, with " BrickWall ",
// a second look-ahead stage limits the sum to full scale. The band
// look-ahead, the sum look-ahead and the wet ring together delay by N - 1,
// like the dry ring. Audio thread.
#include <algorithm>
#include <cmath>

#include "ambermill2/BandSplit.h"
#include "ambermill2/DetectorEnvelope.h"
#include "ambermill2/KernelSwitches.h"
#include "ambermill2/Kernels.h"
#include "ambermill2/RingIndices.h"
#include "ambermill2/LookAheadWindow.h"
#include "ambermill2/StereoSample.h"
#include "dsp/BiquadQuad.h"
#include "dsp/FourLanes.h"
#include "dsp/InstructionSet.h"
#include "dsp/StereoFrontEnd.h"

#if defined(__GNUC__)
// The lane helpers take and return FourLanes by value; they are always
// inlined into the kernel loops, so no 256-bit value crosses a call.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace qel {

namespace {

constexpr int kBandCount = 3;

// One channel's rings, and working copies of its recursion states (kept in
// locals for the length of a call, so they stay in registers instead of
// being reloaded after every ring write that might alias them). The sum
// rings are the rings the single-band kernels use for the tilted signal,
// so switching modes continues from the same state.
struct Chain {
    double* dry;
    double* wet;
    double* sumMain;
    double* sumPeak;
    double* bandMain[kBandCount];
    double* bandPeak[kBandCount];
    DcBlockState dcBlock;
    TiltState split;
    int channel;

    Chain(KernelContext& context, int chainChannel)
        : dcBlock(context.state.dcBlocks[static_cast<std::size_t>(chainChannel)]),
          split(context.state.tilt[static_cast<std::size_t>(chainChannel)]), channel(chainChannel)
    {
        const Channel side = chainChannel == 0 ? Channel::Left : Channel::Right;
        SignalBuffers& buffers = context.buffers;
        dry = buffers.dry(side);
        wet = buffers.wet(side);
        sumMain = buffers.main(side);
        sumPeak = buffers.peak(side);
        for (int band = 0; band < kBandCount; ++band) {
            bandMain[band] = buffers.bandMain(static_cast<Band>(band), side);
            bandPeak[band] = buffers.bandPeak(static_cast<Band>(band), side);
        }
    }
    void storeTo(KernelState& state) const
    {
        state.dcBlocks[static_cast<std::size_t>(channel)] = dcBlock;
        state.tilt[static_cast<std::size_t>(channel)] = split;
    }
};

// A detector's envelope and fast/slow sections, copied in for the call and
// stored back at its end.
struct Detector {
    double envelope;
    BiquadPair sections;  // fast, slow
    std::size_t envelopeSlot;
    DetectorPair pair;

    Detector(KernelContext& context, int slot, DetectorPair pairOfSections)
        : envelope(context.state.envelopes[static_cast<std::size_t>(slot)]),
          sections(context.detectors[static_cast<std::size_t>(pairOfSections.fast)],
                   context.detectors[static_cast<std::size_t>(pairOfSections.slow)]),
          envelopeSlot(static_cast<std::size_t>(slot)), pair(pairOfSections)
    {
    }
    void storeTo(KernelContext& context) const
    {
        context.state.envelopes[envelopeSlot] = envelope;
        sections.storeTo(context.detectors[static_cast<std::size_t>(pair.fast)],
                         context.detectors[static_cast<std::size_t>(pair.slow)]);
    }
};

// The band detectors of the left chain (also the mono and linked
// kernels') or of the unlinked kernel's right chain.
struct BandDetectors {
    Detector bands[kBandCount];

    BandDetectors(KernelContext& context, int channel)
        : bands{Detector(context, firstSlot(channel), kBandDetectors[channel][0]),
                Detector(context, firstSlot(channel) + 1, kBandDetectors[channel][1]),
                Detector(context, firstSlot(channel) + 2, kBandDetectors[channel][2])}
    {
    }
    void storeTo(KernelContext& context) const
    {
        for (const Detector& detector : bands)
            detector.storeTo(context);
    }
    static int firstSlot(int channel) { return channel == 0 ? kBandEnvelopesLeft : kBandEnvelopesRight; }
};

// Calls step(i, offset) for each sample i of a call, with an offset that
// alternates in sign from `first`, as the anti-denormal offsets do; two
// samples per turn of the loop keep both signs constants (an odd count takes
// its first sample alone). Answers the last sample's offset, which the
// caller keeps for the next call when count is positive.
template <class Offset, class Step>
[[gnu::always_inline]] inline Offset stepWithAlternatingOffsets(int count, Offset first, const Step& step) noexcept
{
    const Offset pairFirst = count & 1 ? -first : first;
    int i = 0;
    if (count & 1) {
        step(0, first);
        i = 1;
    }
    for (; i < count; i += 2) {
        step(i, pairFirst);
        step(i + 1, -pairFirst);
    }
    return count & 1 ? first : -first;
}

// The second stage's detector: the single-band detector of that channel.
Detector sumDetectorOf(KernelContext& context, int channel)
{
    return Detector(context, channel == 0 ? kSumEnvelopeLeft : kSumEnvelopeRight, kSumDetectors[channel]);
}

// DC block into the dry ring at dryIndex, split into the band rings at peakWriteIndex; answers
// the three bands.
inline Bands<> enterChain(Chain& chain, const KernelCoefficients& c, double x, int dryIndex,
                          int peakWriteIndex, double offset) noexcept
{
    const double y = dcBlockStep(chain.dcBlock, c.dcBlock, x, offset);
    chain.dry[dryIndex] = y;
    const Bands<> bands =
        bandSplitStep(chain.split, c.lowSplit, c.highSplit, c.lowAdjustGain, c.highAdjustGain, y, offset);
    chain.bandMain[0][peakWriteIndex] = bands.low;
    chain.bandMain[1][peakWriteIndex] = bands.mid;
    chain.bandMain[2][peakWriteIndex] = bands.high;
    return bands;
}

// One band's gain from its window peak: the envelope follows the peak,
// and the transfer curve sees it through the band's saturation gain, which
// moves the band's saturation point and restores its level after the curve.
template <bool RoundKnee>
inline double bandCurveGain(double e, int band, const KernelCoefficients& c) noexcept
{
    const double h = e * c.driveGain * c.satInverses[band] * c.curveInputScale;
    return curveLevel<RoundKnee>(h, c.curve) * c.satGains[band] / e;
}

template <bool AutoRelease>
inline double bandEnvelope(Detector& detector, int band, const AutoReleaseShape& shape, double windowPeak,
                           const KernelCoefficients& c) noexcept
{
    detector.envelope = detectorEnvelopeStep<AutoRelease>(detector.envelope, windowPeak, detector.sections,
                                                          c.attackCoef, c.bandReleaseCoefs[band], shape, 1.0);
    return detector.envelope;
}

template <bool AutoRelease, bool RoundKnee>
inline double bandGain(Detector& detector, int band, const AutoReleaseShape& shape, double windowPeak,
                       const KernelCoefficients& c) noexcept
{
    return bandCurveGain<RoundKnee>(bandEnvelope<AutoRelease>(detector, band, shape, windowPeak, c), band, c);
}

// The second stage's gain from the sum's window peak: 1 until the
// envelope passes full scale, then 1/envelope.
template <bool AutoRelease>
inline double limiterEnvelope(Detector& detector, double sumWindowPeak, const KernelCoefficients& c) noexcept
{
    const double e =
        detectorEnvelopeStep<AutoRelease>(detector.envelope, sumWindowPeak, detector.sections,
                                          c.bandAttackCoef, c.bandReleaseBaseCoef, kSecondStageRelease, 1.0);
    detector.envelope = e;
    return e;
}

inline double limiterGainOf(double e) noexcept { return e >= 1.0 ? 1.0 / e : 1.0; }

template <bool AutoRelease>
inline double limiterGain(Detector& detector, double sumWindowPeak, const KernelCoefficients& c) noexcept
{
    return limiterGainOf(limiterEnvelope<AutoRelease>(detector, sumWindowPeak, c));
}

// The stage's output z into the wet ring at dryIndex; the wet sample at wetReadIndex and the
// dry sample leaving (read when the dry ring was written at dryIndex), mixed and
// raised by the output gain.
inline double leaveChain(const Chain& chain, const KernelCoefficients& c, double z, double dry, int dryIndex,
                         int wetReadIndex) noexcept
{
    chain.wet[dryIndex] = z * c.ceilingOutGain;
    const double wet = chain.wet[wetReadIndex];
    return c.outputGain * (dry + c.mix * (wet - dry));
}

// Both channels' rings and split states, for the linked kernel, whose two
// chains run side by side as pairs (left in lane 0).
struct StereoChains {
    double* dry[2];
    double* wet[2];
    double* sumMain[2];
    double* sumPeak[2];
    double* bandMain[kBandCount][2];
    double* bandPeak[kBandCount][2];
    StereoDcBlockState dcBlock;
    StereoTiltState split;

    explicit StereoChains(KernelContext& context) : dcBlock(context.state.dcBlocks), split(context.state.tilt)
    {
        SignalBuffers& buffers = context.buffers;
        for (int channel = 0; channel < 2; ++channel) {
            const Channel side = channel == 0 ? Channel::Left : Channel::Right;
            dry[channel] = buffers.dry(side);
            wet[channel] = buffers.wet(side);
            sumMain[channel] = buffers.main(side);
            sumPeak[channel] = buffers.peak(side);
            for (int band = 0; band < kBandCount; ++band) {
                bandMain[band][channel] = buffers.bandMain(static_cast<Band>(band), side);
                bandPeak[band][channel] = buffers.bandPeak(static_cast<Band>(band), side);
            }
        }
    }
    void storeTo(KernelState& state) const
    {
        dcBlock.storeTo(state.dcBlocks);
        split.storeTo(state.tilt);
    }

    // A pair of ring entries at one index.
    static StereoSample at(double* const (&rings)[2], int index) noexcept
    {
        return loadStereo(rings[0], rings[1], index);
    }
    static void store(double* const (&rings)[2], int index, StereoSample value) noexcept
    {
        storeStereo(rings[0], rings[1], index, value);
    }
};

// DC block and split of both channels at once, into the dry ring at dryIndex and
// the band rings at peakWriteIndex; answers the three bands.
inline Bands<StereoSample> enterStereo(StereoChains& chains, const KernelCoefficients& c, StereoSample x,
                                       int dryIndex, int peakWriteIndex, double offset) noexcept
{
    const StereoSample y = dcBlockStep(chains.dcBlock, c.dcBlock, x, offset);
    StereoChains::store(chains.dry, dryIndex, y);
    const Bands<StereoSample> bands =
        bandSplitStep(chains.split, c.lowSplit, c.highSplit, c.lowAdjustGain, c.highAdjustGain, y, offset);
    StereoChains::store(chains.bandMain[0], peakWriteIndex, bands.low);
    StereoChains::store(chains.bandMain[1], peakWriteIndex, bands.mid);
    StereoChains::store(chains.bandMain[2], peakWriteIndex, bands.high);
    return bands;
}

// leaveChain for both channels at once, with the dry samples read when the
// dry rings were written.
inline StereoSample leaveStereo(const StereoChains& chains, const KernelCoefficients& c, StereoSample z,
                                StereoSample dry, int dryIndex, int wetReadIndex) noexcept
{
    StereoChains::store(chains.wet, dryIndex, z * c.ceilingOutGain);
    const StereoSample wet = StereoChains::at(chains.wet, wetReadIndex);
    return c.outputGain * (dry + c.mix * (wet - dry));
}

// The louder of the two channels' magnitudes.
inline double louder(StereoSample value) noexcept { return std::max(std::abs(value[0]), std::abs(value[1])); }

// The three band detectors of one chain side by side, low, mid and high in
// lanes 0 to 2: the fast sections in one BiquadQuad, the slow sections in
// another, the envelopes in FourLanes. Lane 3 repeats the high band's
// detector and is never stored.
template <class Lanes> struct BandDetectorLanes {
    using Of = FourLanes<Lanes>;
    Lanes envelope;
    BiquadQuad<Lanes> fast;
    BiquadQuad<Lanes> slow;

    [[gnu::always_inline]] BandDetectorLanes(KernelContext& context, int channel)
        : envelope(Of::of(envelopeOf(context, channel, 0), envelopeOf(context, channel, 1),
                          envelopeOf(context, channel, 2), envelopeOf(context, channel, 2))),
          fast(fastOf(context, channel, 0), fastOf(context, channel, 1), fastOf(context, channel, 2),
               fastOf(context, channel, 2)),
          slow(slowOf(context, channel, 0), slowOf(context, channel, 1), slowOf(context, channel, 2),
               slowOf(context, channel, 2))
    {
    }
    [[gnu::always_inline]] void storeTo(KernelContext& context, int channel) const
    {
        for (int band = 0; band < kBandCount; ++band)
            context.state.envelopes[slotOf(channel, band)] = Of::lane(envelope, band);
        fast.storeTo(fastOf(context, channel, 0), fastOf(context, channel, 1), fastOf(context, channel, 2));
        slow.storeTo(slowOf(context, channel, 0), slowOf(context, channel, 1), slowOf(context, channel, 2));
    }

    static std::size_t slotOf(int channel, int band)
    {
        return static_cast<std::size_t>(BandDetectors::firstSlot(channel) + band);
    }
    static double envelopeOf(const KernelContext& context, int channel, int band)
    {
        return context.state.envelopes[slotOf(channel, band)];
    }
    static BiquadFilter& fastOf(KernelContext& context, int channel, int band)
    {
        return context.detectors[static_cast<std::size_t>(kBandDetectors[channel][band].fast)];
    }
    static BiquadFilter& slowOf(KernelContext& context, int channel, int band)
    {
        return context.detectors[static_cast<std::size_t>(kBandDetectors[channel][band].slow)];
    }
};

// An automatic-release shape and the band coefficients, one band per lane.
template <class Lanes> struct BandLaneCoefficients {
    using Of = FourLanes<Lanes>;
    Lanes ratioScale, shapeGain, shapeFloor, multiplier;
    Lanes attackCoef, releaseCoefs;
    Lanes driveGain, satInverses, curveInputScale, satGains;
    Lanes kneeFactor, kneeShape, hardShare;
    Lanes one, two, tiny, floor;

    [[gnu::always_inline]] BandLaneCoefficients(const KernelCoefficients& c, const AutoReleaseShape (&shapes)[3])
        : ratioScale(Of::of(shapes[0].ratioScale, shapes[1].ratioScale, shapes[2].ratioScale, shapes[2].ratioScale)),
          shapeGain(Of::of(shapes[0].gain, shapes[1].gain, shapes[2].gain, shapes[2].gain)),
          shapeFloor(Of::of(shapes[0].floor, shapes[1].floor, shapes[2].floor, shapes[2].floor)),
          multiplier(Of::of(shapes[0].multiplier, shapes[1].multiplier, shapes[2].multiplier, shapes[2].multiplier)),
          attackCoef(Of::splat(c.attackCoef)),
          releaseCoefs(Of::of(c.bandReleaseCoefs[0], c.bandReleaseCoefs[1], c.bandReleaseCoefs[2],
                              c.bandReleaseCoefs[2])),
          driveGain(Of::splat(c.driveGain)),
          satInverses(Of::of(c.satInverses[0], c.satInverses[1], c.satInverses[2], c.satInverses[2])),
          curveInputScale(Of::splat(c.curveInputScale)),
          satGains(Of::of(c.satGains[0], c.satGains[1], c.satGains[2], c.satGains[2])),
          kneeFactor(Of::splat(c.curve.kneeFactor)), kneeShape(Of::splat(c.curve.kneeShape)),
          hardShare(Of::splat(c.curve.hardShare)), one(Of::splat(1.0)), two(Of::splat(2.0)),
          tiny(Of::splat(1e-6)), floor(Of::splat(kEnvelopeFloor))
    {
    }
};

// detectorEnvelopeStep of the three bands at once, lane by lane in the
// same order of operations.
// The fast and slow sections step with the offsets fastOffset and
// slowOffset (see BiquadQuad::processSampleAt).
template <bool AutoRelease, class Lanes>
[[gnu::always_inline]] inline Lanes bandEnvelopeLanes(BandDetectorLanes<Lanes>& detectors, Lanes windowPeak,
                                                      Lanes fastOffset, Lanes slowOffset,
                                                      const BandLaneCoefficients<Lanes>& k) noexcept
{
    using Of = FourLanes<Lanes>;
    [[maybe_unused]] const Lanes fast = detectors.fast.processSampleAt(windowPeak, fastOffset);
    [[maybe_unused]] const Lanes slow = detectors.slow.processSampleAt(windowPeak, slowOffset);
    Lanes release = k.releaseCoefs;
    if constexpr (AutoRelease) {
        const Lanes ratio = k.ratioScale * fast / (slow + k.tiny);
        release = k.releaseCoefs * (k.shapeGain * ratio / (ratio + k.one) + k.shapeFloor) * k.multiplier;
    }
    const Lanes e = detectors.envelope;
    const Lanes coefficient = Of::greaterPick(windowPeak, e, k.attackCoef, release);
    const Lanes next = e + (windowPeak - e) * coefficient;
    detectors.envelope = Of::greaterPick(next, k.floor, next, k.floor);
    return detectors.envelope;
}

// bandCurveGain of the three bands at once.
template <bool RoundKnee, class Lanes>
[[gnu::always_inline]] inline Lanes bandCurveGainLanes(Lanes e, const BandLaneCoefficients<Lanes>& k) noexcept
{
    const Lanes h = e * k.driveGain * k.satInverses * k.curveInputScale;
    Lanes level;
    if constexpr (RoundKnee) {
        const Lanes bent = laneMin(k.kneeFactor * h / (h + k.kneeFactor - k.one), k.one);
        level = k.two * bent - bent * bent;
    } else {
        const Lanes hard = laneMin(h, k.one);
        const Lanes soft = k.two * hard - hard * hard;
        level = soft * k.kneeShape + hard * k.hardShare;
    }
    return level * k.satGains / e;
}

struct MultiBandLoops {
    template <ChannelLink Link, bool AutoRelease, bool RoundKnee, bool BrickWall>
    static void run(KernelContext& context) noexcept
    {
        if constexpr (Link == ChannelLink::Linked) {
            if (activeInstructionSet() == InstructionSet::avx2Fma)
                runLinkedWide<AutoRelease, RoundKnee, BrickWall>(context);
            else
                runLinked<false, AutoRelease, RoundKnee, BrickWall>(context);
        } else
            if (activeInstructionSet() == InstructionSet::avx2Fma)
                runIndependentWide<Link == ChannelLink::Mono, AutoRelease, RoundKnee, BrickWall>(context);
            else
                runIndependent<false, Link == ChannelLink::Mono, AutoRelease, RoundKnee, BrickWall>(context);
    }

    // One chain per processed channel, each with its own detectors: the
    // mono kernel's one chain (the right input's rings in " R " mode, the
    // left detectors always), or the unlinked kernel's two. Runs in passes
    // like the linked kernel below.
    template <bool Mono, bool AutoRelease, bool RoundKnee, bool BrickWall>
    __attribute__((target("avx2"))) static void runIndependentWide(KernelContext& context) noexcept
    {
        runIndependent<true, Mono, AutoRelease, RoundKnee, BrickWall>(context);
    }

    template <bool Wide, bool Mono, bool AutoRelease, bool RoundKnee, bool BrickWall>
    [[gnu::always_inline]] static void runIndependent(KernelContext& context) noexcept
    {
        constexpr int kChains = Mono ? 1 : 2;
        const KernelCoefficients c = context.coefficients;
        KernelState& state = context.state;
        const int mask = context.ringMask;
        const int halfMask = context.halfRingMask;
        const int count = context.count;
        const MonoRouting routing = c.monoRouting;
        const bool processRight = Mono && routing == MonoRouting::RightOnly;
        const RingIndices start(state, mask, halfMask);
        const double offsetBefore = state.denormalOffset;

        // The mono kernel uses (and stores back) only the first chain and
        // the left detectors.
        Chain chains[2] = {Chain(context, processRight ? 1 : 0), Chain(context, 1)};
        double* passedDry = context.buffers.dry(processRight ? Channel::Left : Channel::Right);
        MeterFeed& feed = context.meterFeed;

        // Per sample: the engine offset, both inputs (offset included); per
        // chain each band's detector input and look-ahead-delayed sample, and
        // the dry sample leaving; for the mono kernel the passed channel's
        // dry sample leaving.
        double offsets[kMaxKernelSamples];
        StereoSample inputs[kMaxKernelSamples];
        double bandPeaks[kChains][kBandCount][kMaxKernelSamples];
        double delayed[kChains][kBandCount][kMaxKernelSamples];
        double dryLeaving[kChains][kMaxKernelSamples];
        double passedLeaving[kMaxKernelSamples];
        {
            RingIndices at = start;
            double offset = offsetBefore;
            for (int i = 0; i < count; ++i) {
                offset = -offset;
                offsets[i] = offset;
                const StereoSample in = loadStereo(context.input[0], context.input[1], i) + offset;
                inputs[i] = in;
                const int nextDryIndex = (at.dryIndex + 1) & mask;
                for (int chainIndex = 0; chainIndex < kChains; ++chainIndex) {
                    Chain& chain = chains[chainIndex];
                    const double x = Mono ? (processRight ? in[1] : in[0]) : in[chainIndex];
                    const Bands<> bands = enterChain(chain, c, x, at.dryIndex, at.peakWriteIndex, offset);
                    bandPeaks[chainIndex][0][i] = std::abs(bands.low);
                    bandPeaks[chainIndex][1][i] = std::abs(bands.mid);
                    bandPeaks[chainIndex][2][i] = std::abs(bands.high);
                    for (int band = 0; band < kBandCount; ++band)
                        delayed[chainIndex][band][i] = chain.bandMain[band][at.peakReadIndex];
                    dryLeaving[chainIndex][i] = chain.dry[nextDryIndex];
                }
                if constexpr (Mono) {
                    passedDry[at.dryIndex] = processRight ? in[0] : in[1];
                    passedLeaving[i] = passedDry[nextDryIndex];
                }
                at.step(mask, halfMask);
            }
            at.storeTo(state);
            state.denormalOffset = offset;
            for (int chainIndex = 0; chainIndex < kChains; ++chainIndex)
                chains[chainIndex].storeTo(state);
        }

        // Per chain the band gains after each sample (low, mid, high), the
        // smallest of them for the meters, the compressed band sums and the
        // second stage's detector input.
        double sums[kChains][kMaxKernelSamples];
        double meterGains[kChains][kMaxKernelSamples];
        double sumPeaks[kChains][kMaxKernelSamples];
        for (int chainIndex = 0; chainIndex < kChains; ++chainIndex) {
            const Chain& chain = chains[chainIndex];
            double windowPeaks[kBandCount][kMaxKernelSamples];
            for (int band = 0; band < kBandCount; ++band)
                slideLookAheadWindow(context, chain.bandPeak[band], 4 * chainIndex + band,
                                     start.peakWriteIndex, start.peakReadIndex, bandPeaks[chainIndex][band],
                                     offsets, windowPeaks[band]);
            const AutoReleaseShape shapes[kBandCount] = {kBandRelease, kBandRelease, kBandRelease};
            double bandGains[kMaxKernelSamples][4];
            if constexpr (Wide)
                bandGainsInLanes<WideLanes, AutoRelease, RoundKnee>(context, chainIndex, shapes, windowPeaks,
                                                                    bandGains, meterGains[chainIndex]);
            else
                bandGainsOneByOne<AutoRelease, RoundKnee>(context, chainIndex, shapes, windowPeaks, bandGains,
                                                          meterGains[chainIndex]);
            for (int i = 0; i < count; ++i) {
                double sum = 0.0;
                for (int band = 0; band < kBandCount; ++band)
                    sum += delayed[chainIndex][band][i] * bandGains[i][band];
                sums[chainIndex][i] = sum;
                sumPeaks[chainIndex][i] = std::abs(kDetectorScale * sum);
            }
        }

        // The sums through their look-ahead rings and the second stage.
        double limited[kChains][kMaxKernelSamples];
        for (int chainIndex = 0; chainIndex < kChains; ++chainIndex) {
            Chain& chain = chains[chainIndex];
            double sumWindowPeaks[kMaxKernelSamples];
            slideLookAheadWindow(context, chain.sumPeak, 4 * chainIndex + kBandCount, start.peakWriteIndex,
                                 start.bandReadIndex, sumPeaks[chainIndex], offsets, sumWindowPeaks);
            Detector sumDetector = sumDetectorOf(context, chainIndex);
            int peakWriteIndex = start.peakWriteIndex;
            int bandReadIndex = start.bandReadIndex;
            for (int i = 0; i < count; ++i) {
                chain.sumMain[peakWriteIndex] = sums[chainIndex][i];
                const double sumWindowPeak = sumWindowPeaks[i];
                double z = chain.sumMain[bandReadIndex];
                if constexpr (BrickWall) {
                    const double gl = limiterGain<AutoRelease>(sumDetector, sumWindowPeak, c);
                    z = std::clamp(z * gl, -1.0, 1.0);
                    meterGains[chainIndex][i] = gl * meterGains[chainIndex][i];
                }
                limited[chainIndex][i] = z;
                peakWriteIndex = (peakWriteIndex + 1) & halfMask;
                bandReadIndex = (bandReadIndex + 1) & halfMask;
            }
            if constexpr (BrickWall)
                sumDetector.storeTo(context);
        }

        int dryIndex = start.dryIndex;
        int wetReadIndex = start.wetReadIndex;
        for (int i = 0; i < count; ++i) {
            const auto n = static_cast<std::size_t>(i);
            const StereoSample in = inputs[i];
            double out[2];
            for (int chainIndex = 0; chainIndex < kChains; ++chainIndex)
                out[chainIndex] = leaveChain(chains[chainIndex], c, limited[chainIndex][i],
                                             dryLeaving[chainIndex][i], dryIndex, wetReadIndex);

            if constexpr (Mono) {
                const double passed = c.passedChannelGain * passedLeaving[i];
                const double meterGain = meterGains[0][i];
                switch (routing) {
                case MonoRouting::BothFromLeft:
                    context.output[0][i] = context.output[1][i] = out[0];
                    feed.pre[0][n] = feed.pre[1][n] = in[0];
                    feed.gain[0][n] = feed.gain[1][n] = meterGain;
                    break;
                case MonoRouting::LeftOnly:
                    context.output[0][i] = out[0];
                    context.output[1][i] = passed;
                    feed.pre[0][n] = in[0];
                    feed.pre[1][n] = in[1];
                    feed.gain[0][n] = meterGain;
                    feed.gain[1][n] = c.smallSignalGain;
                    break;
                case MonoRouting::RightOnly:
                    context.output[0][i] = passed;
                    context.output[1][i] = out[0];
                    feed.pre[0][n] = in[0];
                    feed.pre[1][n] = in[1];
                    feed.gain[0][n] = c.smallSignalGain;
                    feed.gain[1][n] = meterGain;
                    break;
                }
            } else {
                for (int channel = 0; channel < 2; ++channel) {
                    context.output[channel][i] = out[channel];
                    feed.pre[static_cast<std::size_t>(channel)][n] = in[channel];
                    feed.gain[static_cast<std::size_t>(channel)][n] = meterGains[channel][i];
                }
            }
            dryIndex = (dryIndex + 1) & mask;
            wetReadIndex = (wetReadIndex + 1) & mask;
        }
    }

    // Both channels split into their own band rings; per band the louder
    // channel drives one detector (the left chain's) whose gain serves both,
    // and likewise for the two sums in the second stage.
    //
    // The call runs in passes over its samples, each keeping only its own
    // recursions in flight so the processor can overlap consecutive
    // samples: the filters and the dry and band rings; the band windows and
    // envelopes; the band gains and sums; the sum rings, the second stage's
    // window and envelope; the wet rings and outputs. Every value is
    // computed as in a single pass, and every ring entry is read after the
    // same writes a single pass would have made.
    // The band detectors of one chain and their gains, over the call: the
    // three bands side by side in the lanes of one register (AVX2), each
    // band's window, envelope and curve as in a single pass.
    template <class Lanes, bool AutoRelease, bool RoundKnee, bool MeterGains = true>
    [[gnu::always_inline]] static void bandGainsInLanes(KernelContext& context, int channel,
                                                        const AutoReleaseShape (&shapes)[kBandCount],
                                                        const double (&windowPeaks)[kBandCount][kMaxKernelSamples],
                                                        double (&bandGains)[kMaxKernelSamples][4],
                                                        double (&meterGains)[kMaxKernelSamples]) noexcept
    {
        using Of = FourLanes<Lanes>;
        const KernelCoefficients& c = context.coefficients;
        BandDetectorLanes<Lanes> detectors(context, channel);
        const BandLaneCoefficients<Lanes> k(c, shapes);
        const int count = context.count;
        // The sections' offsets alternate in sign from step to step; two
        // steps per turn of the loop keep both values constants. An odd
        // count takes its first step alone.
        const Lanes fastFirst = detectors.fast.nextOffset();
        const Lanes slowFirst = detectors.slow.nextOffset();
        const Lanes fastOffsets[2] = {count & 1 ? -fastFirst : fastFirst, count & 1 ? fastFirst : -fastFirst};
        const Lanes slowOffsets[2] = {count & 1 ? -slowFirst : slowFirst, count & 1 ? slowFirst : -slowFirst};
        const auto step = [&](int i, const Lanes& fastOffset, const Lanes& slowOffset) __attribute__((always_inline)) {
            const double highPeak = windowPeaks[2][i];
            const Lanes peaks = Of::of(windowPeaks[0][i], windowPeaks[1][i], highPeak, highPeak);
            const Lanes e = bandEnvelopeLanes<AutoRelease>(detectors, peaks, fastOffset, slowOffset, k);
            const Lanes g = bandCurveGainLanes<RoundKnee>(e, k);
            __builtin_memcpy(bandGains[i], &g, sizeof g);
            if constexpr (MeterGains)
                meterGains[i] = std::min(std::min(Of::lane(g, 0), Of::lane(g, 1)), Of::lane(g, 2));
        };
        int i = 0;
        if (count & 1) {
            step(0, fastFirst, slowFirst);
            i = 1;
        }
        for (; i < count; i += 2) {
            step(i, fastOffsets[0], slowOffsets[0]);
            step(i + 1, fastOffsets[1], slowOffsets[1]);
        }
        if (count > 0) {
            detectors.fast.setOffset(fastOffsets[1]);
            detectors.slow.setOffset(slowOffsets[1]);
        }
        detectors.storeTo(context, channel);
    }

    // The same one band after another, each with only its window and
    // detector in registers (the SSE2 baseline, where four lanes take two
    // registers and the band detectors' pairs of sections fill them better).
    template <bool AutoRelease, bool RoundKnee>
    static void bandGainsOneByOne(KernelContext& context, int channel,
                                  const AutoReleaseShape (&shapes)[kBandCount],
                                  const double (&windowPeaks)[kBandCount][kMaxKernelSamples],
                                  double (&bandGains)[kMaxKernelSamples][4],
                                  double (&meterGains)[kMaxKernelSamples]) noexcept
    {
        const KernelCoefficients& c = context.coefficients;
        BandDetectors bandDetectors(context, channel);
        for (int band = 0; band < kBandCount; ++band) {
            Detector& detector = bandDetectors.bands[band];
            for (int i = 0; i < context.count; ++i) {
                const double windowPeak = windowPeaks[band][i];
                const double e = bandEnvelope<AutoRelease>(detector, band, shapes[band], windowPeak, c);
                const double g = bandCurveGain<RoundKnee>(e, band, c);
                bandGains[i][band] = g;
                meterGains[i] = band == 0 ? g : std::min(meterGains[i], g);
            }
        }
        bandDetectors.storeTo(context);
    }

    // What the linked kernel's first pass leaves for the passes after it:
    // with InSpans, the DC-blocked pairs and the bands, which those passes
    // write to the dry and band rings four samples at a time; otherwise the
    // look-ahead-delayed band pairs and the dry pairs leaving, read from
    // the rings it writes sample by sample.
    struct FirstPassSamples {
        StereoSample blocked[kMaxKernelSamples];
        SplitQuad lowHigh[kMaxKernelSamples];  // low left, right; high left, right
        StereoSample mid[kMaxKernelSamples];
        StereoSample delayed[kBandCount][kMaxKernelSamples];
        StereoSample dryLeaving[kMaxKernelSamples];
    };

    // The linked kernel's first pass with AVX2: the DC block of both
    // channels as a pair, both split sections of both channels in the four
    // lanes of one register, and the low and high bands from them at once
    // (the mid band stays a pair). Every value as enterStereo computes it.
    template <bool InSpans>
    [[gnu::always_inline]] static void enterLinkedQuad(KernelContext& context, const StereoChains& chains,
                                                       const KernelCoefficients& c, const RingIndices& start,
                                                       double (&offsets)[kMaxKernelSamples],
                                                       double (&bandPeaks)[kBandCount][kMaxKernelSamples],
                                                       FirstPassSamples& samples) noexcept
    {
        KernelState& state = context.state;
        MeterFeed& feed = context.meterFeed;
        const int mask = context.ringMask;
        const int halfMask = context.halfRingMask;
        const FrontEndStates states{state.dcBlocks[0], state.dcBlocks[1], state.tilt[0], state.tilt[1]};
        QuadFrontEnd frontEnd(states, FrontEndCoefficients{c.dcBlock, c.lowSplit, c.highSplit, 0.0, 0.0});
        const SplitQuad adjustGains{c.lowAdjustGain, c.lowAdjustGain, c.highAdjustGain, c.highAdjustGain};
        RingIndices at = start;
        // In locals, so the loop does not read them again after each store.
        const double* const inputLeft = context.input[0];
        const double* const inputRight = context.input[1];
        double* const preLeft = feed.pre[0].data();
        double* const preRight = feed.pre[1].data();
        const auto step = [&](int i, double offset) __attribute__((always_inline)) {
            offsets[i] = offset;
            const StereoSample in = loadStereo(inputLeft, inputRight, i) + offset;
            storeStereo(preLeft, preRight, i, in);
            const StereoSample y = frontEnd.split(in, offset);
            const SplitQuad& split = frontEnd.splitOutputs();
            // Low band left, right, then high band left, right.
            const SplitQuad lowHigh = (__builtin_shufflevector(y, y, 0, 1, 0, 1) - split) * adjustGains;
            const StereoSample mid =
                __builtin_shufflevector(split, split, 0, 1) + __builtin_shufflevector(split, split, 2, 3) - y;
            if constexpr (InSpans) {
                samples.blocked[i] = y;
                samples.lowHigh[i] = lowHigh;
                samples.mid[i] = mid;
            } else {
                StereoChains::store(chains.dry, at.dryIndex, y);
                StereoChains::store(chains.bandMain[0], at.peakWriteIndex, __builtin_shufflevector(lowHigh, lowHigh, 0, 1));
                StereoChains::store(chains.bandMain[1], at.peakWriteIndex, mid);
                StereoChains::store(chains.bandMain[2], at.peakWriteIndex, __builtin_shufflevector(lowHigh, lowHigh, 2, 3));
            }
            if constexpr (!InSpans) {
                // louder() of the low and the high band in lanes 0 and 2.
                const SplitQuad magnitudes = quadMagnitudes(lowHigh);
                const SplitQuad swapped = __builtin_shufflevector(magnitudes, magnitudes, 1, 0, 3, 2);
                const SplitQuad louderLowHigh = magnitudes < swapped ? swapped : magnitudes;
                bandPeaks[0][i] = louderLowHigh[0];
                bandPeaks[1][i] = louder(mid);
                bandPeaks[2][i] = louderLowHigh[2];
                for (int band = 0; band < kBandCount; ++band)
                    samples.delayed[band][i] = StereoChains::at(chains.bandMain[band], at.peakReadIndex);
                samples.dryLeaving[i] = StereoChains::at(chains.dry, (at.dryIndex + 1) & mask);
                at.step(mask, halfMask);
            }
        };
        // The engine offset alternates in sign from sample to sample.
        const int count = context.count;
        const double last = stepWithAlternatingOffsets(count, -state.denormalOffset, step);
        if constexpr (InSpans)
            at.advance(count, mask, halfMask);
        at.storeTo(state);
        if (count > 0)
            state.denormalOffset = last;
        frontEnd.storeTo(states);
    }

    // Whether a ring read from readIndex on, over count samples, finds the
    // same entries after all of a pass's writes from writeIndex on as it
    // would sample by sample: no write lands on an entry before it is read,
    // unless the read is at the same step.
    static bool readsAfterWrites(int readIndex, int writeIndex, int ringMask, int count) noexcept
    {
        const int ahead = (readIndex - writeIndex) & ringMask;
        return ahead == 0 || ahead >= count;
    }

    // The first pass's bands into the band rings from writeIndex on, and
    // each band's detector input (the louder channel), four samples per ring
    // at a time in spans that do not wrap.
    [[gnu::always_inline]] static void writeBandRings(const StereoChains& chains, int writeIndex, int halfMask,
                                                      int count, const FirstPassSamples& samples,
                                                      double (&bandPeaks)[kBandCount][kMaxKernelSamples]) noexcept
    {

        for (int i = 0; i < count;) {
            const int end = unwrappedEnd(i, count, writeIndex, halfMask);
            const int shift = ((writeIndex + i) & halfMask) - i;
            for (; i + 4 <= end; i += 4) {
                const WideLanes* q = samples.lowHigh + i;
                // Left of samples 0, 1 and their high band; then the right ones.
                const WideLanes left01 = __builtin_shufflevector(q[0], q[1], 0, 4, 2, 6);
                const WideLanes right01 = __builtin_shufflevector(q[0], q[1], 1, 5, 3, 7);
                const WideLanes left23 = __builtin_shufflevector(q[2], q[3], 0, 4, 2, 6);
                const WideLanes right23 = __builtin_shufflevector(q[2], q[3], 1, 5, 3, 7);
                const int at = i + shift;
                const WideLanes mid01 = loadPairs(&samples.mid[i]);
                const WideLanes mid23 = loadPairs(&samples.mid[i + 2]);
                const WideLanes bands[kBandCount][2] = {
                    {__builtin_shufflevector(left01, left23, 0, 1, 4, 5),
                     __builtin_shufflevector(right01, right23, 0, 1, 4, 5)},
                    {__builtin_shufflevector(mid01, mid23, 0, 2, 4, 6), __builtin_shufflevector(mid01, mid23, 1, 3, 5, 7)},
                    {__builtin_shufflevector(left01, left23, 2, 3, 6, 7),
                     __builtin_shufflevector(right01, right23, 2, 3, 6, 7)}};
                for (int band = 0; band < kBandCount; ++band) {
                    storeLanes(chains.bandMain[band][0] + at, bands[band][0]);
                    storeLanes(chains.bandMain[band][1] + at, bands[band][1]);
                    storeLanes(&bandPeaks[band][i], louderLanes(bands[band][0], bands[band][1]));
                }
            }
            for (; i < end; ++i) {
                const SplitQuad& lowHigh = samples.lowHigh[i];
                const Bands<StereoSample> bands{__builtin_shufflevector(lowHigh, lowHigh, 0, 1), samples.mid[i],
                                                __builtin_shufflevector(lowHigh, lowHigh, 2, 3)};
                StereoChains::store(chains.bandMain[0], i + shift, bands.low);
                StereoChains::store(chains.bandMain[1], i + shift, bands.mid);
                StereoChains::store(chains.bandMain[2], i + shift, bands.high);
                bandPeaks[0][i] = louder(bands.low);
                bandPeaks[1][i] = louder(bands.mid);
                bandPeaks[2][i] = louder(bands.high);
            }
        }
    }

    // The compressed band sums and the second stage's detector input, four
    // samples at a time per channel, the delayed bands read from the band
    // rings in spans that do not wrap. Each lane adds the three bands as
    // the pairwise loop does, in the same order.
    [[gnu::always_inline]] static void bandSumsFromRings(const StereoChains& chains, int readIndex, int halfMask,
                                                         int count, const double (&bandGains)[kMaxKernelSamples][4],
                                                         StereoSample (&sums)[kMaxKernelSamples],
                                                         double (&sumPeaks)[kMaxKernelSamples],
                                                         double (&meterGains)[kMaxKernelSamples]) noexcept
    {
        const WideLanes detectorScale{kDetectorScale, kDetectorScale, kDetectorScale, kDetectorScale};
        int i = 0;
        while (i < count) {
            const int at = (readIndex + i) & halfMask;
            const int end = i + std::min(count - i, halfMask + 1 - at);
            // Ring entry of sample j: at + (j - i).
            const int shift = at - i;
            for (; i + 4 <= end; i += 4) {
                const WideLanes rows[4] = {loadLanes(bandGains[i]), loadLanes(bandGains[i + 1]),
                                           loadLanes(bandGains[i + 2]), loadLanes(bandGains[i + 3])};
                const WideLanes lowMid01 = __builtin_shufflevector(rows[0], rows[1], 0, 4, 1, 5);
                const WideLanes lowMid23 = __builtin_shufflevector(rows[2], rows[3], 0, 4, 1, 5);
                const WideLanes high01 = __builtin_shufflevector(rows[0], rows[1], 2, 6, 3, 7);
                const WideLanes high23 = __builtin_shufflevector(rows[2], rows[3], 2, 6, 3, 7);
                const WideLanes gains[kBandCount] = {__builtin_shufflevector(lowMid01, lowMid23, 0, 1, 4, 5),
                                                     __builtin_shufflevector(lowMid01, lowMid23, 2, 3, 6, 7),
                                                     __builtin_shufflevector(high01, high23, 0, 1, 4, 5)};
                // The smallest band gain for the meters: std::min(std::min(low, mid), high).
                const WideLanes lowMid = gains[1] < gains[0] ? gains[1] : gains[0];
                storeLanes(&meterGains[i], gains[2] < lowMid ? gains[2] : lowMid);
                WideLanes sum[2] = {WideLanes{}, WideLanes{}};
                for (int band = 0; band < kBandCount; ++band)
                    for (int channel = 0; channel < 2; ++channel)
                        sum[channel] += loadLanes(chains.bandMain[band][channel] + (i + shift)) * gains[band];
                const WideLanes first = __builtin_shufflevector(sum[0], sum[1], 0, 4, 1, 5);
                const WideLanes second = __builtin_shufflevector(sum[0], sum[1], 2, 6, 3, 7);
                __builtin_memcpy(&sums[i], &first, sizeof first);
                __builtin_memcpy(&sums[i + 2], &second, sizeof second);
                // louder(): the right magnitude where it is larger, else the left.
                const WideLanes left = quadMagnitudes(detectorScale * sum[0]);
                const WideLanes right = quadMagnitudes(detectorScale * sum[1]);
                const WideLanes peaks = left < right ? right : left;
                __builtin_memcpy(&sumPeaks[i], &peaks, sizeof peaks);
            }
            for (; i < end; ++i) {
                meterGains[i] = std::min(std::min(bandGains[i][0], bandGains[i][1]), bandGains[i][2]);
                StereoSample sum = stereoSample(0.0, 0.0);
                for (int band = 0; band < kBandCount; ++band)
                    sum += StereoChains::at(chains.bandMain[band], i + shift) * bandGains[i][band];
                sums[i] = sum;
                sumPeaks[i] = louder(kDetectorScale * sum);
            }
        }
    }

    // The second stage's envelopes over the call (limiterEnvelope sample by
    // sample), two samples per turn of the loop so its sections' alternating
    // offsets are constants.
    template <bool AutoRelease>
    [[gnu::always_inline]] static void limiterEnvelopesInPairs(KernelContext& context,
                                                               const double (&sumWindowPeaks)[kMaxKernelSamples],
                                                               double (&envelopes)[kMaxKernelSamples]) noexcept
    {
        const KernelCoefficients& c = context.coefficients;
        Detector detector = sumDetectorOf(context, 0);
        double e = detector.envelope;
        const auto step = [&](int i, BiquadPair::Lanes offsets) __attribute__((always_inline)) {
            const BiquadPair::Lanes smoothed = detector.sections.processSampleAt(sumWindowPeaks[i], offsets);
            e = detectorEnvelopeAfter<AutoRelease>(e, sumWindowPeaks[i], smoothed, c.bandAttackCoef,
                                                   c.bandReleaseBaseCoef, kSecondStageRelease, 1.0);
            envelopes[i] = e;
        };
        const int count = context.count;
        const BiquadPair::Lanes last =
            stepWithAlternatingOffsets(count, detector.sections.nextOffsets(), step);
        if (count > 0)
            detector.sections.setOffsets(last);
        detector.envelope = e;
        detector.storeTo(context);
    }

    // The end of the samples from `from` on (at most `count`) over which the
    // ring position (index + sample) & ringMask does not wrap.
    static int unwrappedEnd(int from, int count, int index, int ringMask) noexcept
    {
        return from + std::min(count - from, ringMask + 1 - ((index + from) & ringMask));
    }

    // The linked kernel's last passes with AVX2, once the second stage's
    // envelopes are known: the sums into their look-ahead rings; then per
    // sample the second stage's gain, the delayed sum limited by it
    // (" BrickWall ") and clamped, into the wet ring,
    // the wet sample mixed with the dry one leaving, the outputs and the
    // meter feed. Four samples per channel at a time in spans where no ring
    // wraps, the rest sample by sample, each value as the pairwise loop
    // computes it.
    template <bool BrickWall>
    [[gnu::always_inline]] static void leaveLinkedInSpans(KernelContext& context, const StereoChains& chains,
                                                          const KernelCoefficients& c, const RingIndices& start,
                                                          const StereoSample (&sums)[kMaxKernelSamples],
                                                          const double (&limiterEnvelopes)[kMaxKernelSamples],
                                                          const StereoSample (&blocked)[kMaxKernelSamples],
                                                          const double (&bandMeterGains)[kMaxKernelSamples]) noexcept
    {
        const int mask = context.ringMask;
        const int halfMask = context.halfRingMask;
        const int count = context.count;
        MeterFeed& feed = context.meterFeed;
        for (int i = 0; i < count;) {
            const int end = unwrappedEnd(i, count, start.peakWriteIndex, halfMask);
            const int shift = ((start.peakWriteIndex + i) & halfMask) - i;
            for (; i + 4 <= end; i += 4) {
                const WideLanes first = loadPairs(&sums[i]);
                const WideLanes second = loadPairs(&sums[i + 2]);
                storeLanes(chains.sumMain[0] + (i + shift), __builtin_shufflevector(first, second, 0, 2, 4, 6));
                storeLanes(chains.sumMain[1] + (i + shift), __builtin_shufflevector(first, second, 1, 3, 5, 7));
            }
            for (; i < end; ++i)
                StereoChains::store(chains.sumMain, i + shift, sums[i]);
        }

        const WideLanes one = splatLanes<WideLanes>(1.0);
        const WideLanes minusOne = splatLanes<WideLanes>(-1.0);
        const WideLanes ceilingOutGain = splatLanes<WideLanes>(c.ceilingOutGain);
        const WideLanes mix = splatLanes<WideLanes>(c.mix);
        const WideLanes outputGain = splatLanes<WideLanes>(c.outputGain);
        for (int i = 0; i < count;) {
            const int end = std::min({unwrappedEnd(i, count, start.bandReadIndex, halfMask),
                                      unwrappedEnd(i, count, start.dryIndex, mask),
                                      unwrappedEnd(i, count, start.dryIndex + 1, mask),
                                      unwrappedEnd(i, count, start.wetReadIndex, mask)});
            const int bandRead = ((start.bandReadIndex + i) & halfMask) - i;
            const int dryAt = ((start.dryIndex + i) & mask) - i;
            const int dryLeaving = ((start.dryIndex + 1 + i) & mask) - i;
            const int wetRead = ((start.wetReadIndex + i) & mask) - i;
            for (; i + 4 <= end; i += 4) {
                // The dry samples leaving are read before the new ones take
                // their places, as sample by sample.
                const WideLanes blockedFirst = loadPairs(&blocked[i]);
                const WideLanes blockedSecond = loadPairs(&blocked[i + 2]);
                const WideLanes newDry[2] = {__builtin_shufflevector(blockedFirst, blockedSecond, 0, 2, 4, 6),
                                             __builtin_shufflevector(blockedFirst, blockedSecond, 1, 3, 5, 7)};
                const WideLanes dry[2] = {loadLanes(chains.dry[0] + (i + dryLeaving)),
                                          loadLanes(chains.dry[1] + (i + dryLeaving))};
                for (int channel = 0; channel < 2; ++channel)
                    storeLanes(chains.dry[channel] + (i + dryAt), newDry[channel]);
                // limiterGainOf(e) and the meters' gain.
                [[maybe_unused]] WideLanes limiterGains;
                WideLanes meterGains = loadLanes(&bandMeterGains[i]);
                if constexpr (BrickWall) {
                    const WideLanes e = loadLanes(&limiterEnvelopes[i]);
                    limiterGains = e >= one ? one / e : one;
                    meterGains = limiterGains * meterGains;
                }
                for (int channel = 0; channel < 2; ++channel) {
                    WideLanes z = loadLanes(chains.sumMain[channel] + (i + bandRead));
                    if constexpr (BrickWall) {
                        z *= limiterGains;
                        // std::clamp(z, -1, 1): the larger of z and -1, then the smaller of that and 1.
                        z = z < minusOne ? minusOne : z;
                        z = one < z ? one : z;
                    }
                    storeLanes(chains.wet[channel] + (i + dryAt), z * ceilingOutGain);
                    const WideLanes wet = loadLanes(chains.wet[channel] + (i + wetRead));
                    const WideLanes out = outputGain * (dry[channel] + mix * (wet - dry[channel]));
                    storeLanes(context.output[channel] + i, out);
                    storeLanes(feed.gain[static_cast<std::size_t>(channel)].data() + i, meterGains);
                }
            }
            for (; i < end; ++i) {
                const StereoSample dry = StereoChains::at(chains.dry, i + dryLeaving);
                StereoChains::store(chains.dry, i + dryAt, blocked[i]);
                StereoSample z = StereoChains::at(chains.sumMain, i + bandRead);
                double meterGain = bandMeterGains[i];
                if constexpr (BrickWall) {
                    const double gl = limiterGainOf(limiterEnvelopes[i]);
                    meterGain = gl * meterGain;
                    z *= gl;
                    z[0] = std::clamp(z[0], -1.0, 1.0);
                    z[1] = std::clamp(z[1], -1.0, 1.0);
                }
                const StereoSample out = leaveStereo(chains, c, z, dry, i + dryAt, i + wetRead);
                for (int channel = 0; channel < 2; ++channel) {
                    context.output[channel][i] = out[channel];
                    feed.gain[static_cast<std::size_t>(channel)][static_cast<std::size_t>(i)] = meterGain;
                }
            }
        }
    }

    [[gnu::always_inline]] static void storeLanes(double* values, WideLanes lanes) noexcept
    {
        __builtin_memcpy(values, &lanes, sizeof lanes);
    }

    // Two consecutive pairs as four lanes: left, right, left, right.
    [[gnu::always_inline]] static WideLanes loadPairs(const StereoSample* pairs) noexcept
    {
        WideLanes lanes;
        __builtin_memcpy(&lanes, pairs, sizeof lanes);
        return lanes;
    }

    [[gnu::always_inline]] static WideLanes loadLanes(const double* values) noexcept
    {
        WideLanes lanes;
        __builtin_memcpy(&lanes, values, sizeof lanes);
        return lanes;
    }

    // louder() four samples at a time: the right magnitude where it is
    // larger, else the left.
    [[gnu::always_inline]] static WideLanes louderLanes(WideLanes left, WideLanes right) noexcept
    {
        const WideLanes leftMagnitude = quadMagnitudes(left);
        const WideLanes rightMagnitude = quadMagnitudes(right);
        return leftMagnitude < rightMagnitude ? rightMagnitude : leftMagnitude;
    }

    // std::abs of each lane: the sign bits cleared.
    [[gnu::always_inline]] static SplitQuad quadMagnitudes(SplitQuad v) noexcept
    {
        using Bits = long long __attribute__((vector_size(4 * sizeof(long long))));
        constexpr long long kAllButSign = 0x7fffffffffffffffLL;
        return reinterpret_cast<SplitQuad>(reinterpret_cast<Bits>(v) &
                                           Bits{kAllButSign, kAllButSign, kAllButSign, kAllButSign});
    }

    // The linked kernel with its band detectors in 256-bit lanes, on
    // processors that have AVX2 (chosen at load).
    template <bool AutoRelease, bool RoundKnee, bool BrickWall>
    __attribute__((target("avx2"))) static void runLinkedWide(KernelContext& context) noexcept
    {
        runLinked<true, AutoRelease, RoundKnee, BrickWall>(context);
    }

    template <bool Wide, bool AutoRelease, bool RoundKnee, bool BrickWall>
    [[gnu::always_inline]] static void runLinked(KernelContext& context) noexcept
    {
        const KernelCoefficients c = context.coefficients;
        KernelState& state = context.state;
        const int mask = context.ringMask;
        const int halfMask = context.halfRingMask;
        const int count = context.count;
        StereoChains chains(context);
        MeterFeed& feed = context.meterFeed;
        const RingIndices start(state, mask, halfMask);
        const double offsetBefore = state.denormalOffset;

        // Per sample: the engine offset, each band's detector input (the
        // louder channel), each band's look-ahead-delayed pair and the dry
        // pair leaving.
        double offsets[kMaxKernelSamples];
        double bandPeaks[kBandCount][kMaxKernelSamples];
        FirstPassSamples samples;
        StereoSample (&delayed)[kBandCount][kMaxKernelSamples] = samples.delayed;
        StereoSample (&dryLeaving)[kMaxKernelSamples] = samples.dryLeaving;
        // With AVX2 the passes write the rings and read them in spans, four
        // samples at a time, when every ring read finds what it would sample
        // by sample: the delayed bands after the band rings' writes, the
        // delayed sums after the sum rings', the wet samples after the wet
        // rings' (readsAfterWrites; the dry samples leaving are read before
        // the dry rings' writes, which is always so).
        const bool inSpans = Wide && readsAfterWrites(start.peakReadIndex, start.peakWriteIndex, halfMask, count) &&
                             readsAfterWrites(start.bandReadIndex, start.peakWriteIndex, halfMask, count) &&
                             readsAfterWrites(start.wetReadIndex, start.dryIndex, mask, count);
        if constexpr (Wide) {
            if (inSpans) {
                enterLinkedQuad<true>(context, chains, c, start, offsets, bandPeaks, samples);
                writeBandRings(chains, start.peakWriteIndex, halfMask, count, samples, bandPeaks);
            } else {
                enterLinkedQuad<false>(context, chains, c, start, offsets, bandPeaks, samples);
            }
        } else {
            RingIndices at = start;
            double offset = offsetBefore;
            for (int i = 0; i < count; ++i) {
                offset = -offset;
                offsets[i] = offset;
                const StereoSample in = loadStereo(context.input[0], context.input[1], i) + offset;
                storeStereo(feed.pre[0].data(), feed.pre[1].data(), i, in);
                const Bands<StereoSample> bands =
                    enterStereo(chains, c, in, at.dryIndex, at.peakWriteIndex, offset);
                bandPeaks[0][i] = louder(bands.low);
                bandPeaks[1][i] = louder(bands.mid);
                bandPeaks[2][i] = louder(bands.high);
                for (int band = 0; band < kBandCount; ++band)
                    delayed[band][i] = StereoChains::at(chains.bandMain[band], at.peakReadIndex);
                dryLeaving[i] = StereoChains::at(chains.dry, (at.dryIndex + 1) & mask);
                at.step(mask, halfMask);
            }
            at.storeTo(state);
            state.denormalOffset = offset;
            chains.storeTo(state);
        }

        // The band gains after each sample (low, mid, high), and the smallest
        // of them for the meters.
        double bandGains[kMaxKernelSamples][4];
        double meterGains[kMaxKernelSamples];
        {
            double windowPeaks[kBandCount][kMaxKernelSamples];
            for (int band = 0; band < kBandCount; ++band)
                slideLookAheadWindow(context, chains.bandPeak[band][0], band, start.peakWriteIndex,
                                     start.peakReadIndex, bandPeaks[band], offsets, windowPeaks[band]);
            // The high band here never slows down quite as far as the others.
            const AutoReleaseShape shapes[kBandCount] = {kBandRelease, kBandRelease, kLinkedHighBandRelease};
            if constexpr (Wide) {
                // In spans the band sums find the meters' gains four samples at a time.
                if (inSpans)
                    bandGainsInLanes<WideLanes, AutoRelease, RoundKnee, false>(context, 0, shapes, windowPeaks,
                                                                               bandGains, meterGains);
                else
                    bandGainsInLanes<WideLanes, AutoRelease, RoundKnee>(context, 0, shapes, windowPeaks, bandGains,
                                                                        meterGains);
            }
            else
                bandGainsOneByOne<AutoRelease, RoundKnee>(context, 0, shapes, windowPeaks, bandGains, meterGains);
        }

        // The compressed band sums, and the second stage's detector input.
        StereoSample sums[kMaxKernelSamples];
        double sumPeaks[kMaxKernelSamples];
        if (inSpans) {
            if constexpr (Wide)
                bandSumsFromRings(chains, start.peakReadIndex, halfMask, count, bandGains, sums, sumPeaks, meterGains);
        } else {
            for (int i = 0; i < count; ++i) {
                StereoSample sum = stereoSample(0.0, 0.0);
                for (int band = 0; band < kBandCount; ++band)
                    sum += delayed[band][i] * bandGains[i][band];
                sums[i] = sum;
                sumPeaks[i] = louder(kDetectorScale * sum);
            }
        }
        double sumWindowPeaks[kMaxKernelSamples];
        slideLookAheadWindow(context, chains.sumPeak[0], kBandCount, start.peakWriteIndex,
                             start.bandReadIndex, sumPeaks, offsets, sumWindowPeaks);

        // With AVX2 the second stage's envelopes come first, alone in their
        // loop; its gains, the sum and wet rings, the outputs and the meter
        // feed follow four samples at a time, when those rings' reads find
        // what they would sample by sample.
        if constexpr (Wide) {
            if (inSpans) {
                double limiterEnvelopes[kMaxKernelSamples];
                if constexpr (BrickWall)
                    limiterEnvelopesInPairs<AutoRelease>(context, sumWindowPeaks, limiterEnvelopes);
                leaveLinkedInSpans<BrickWall>(context, chains, c, start, sums, limiterEnvelopes, samples.blocked,
                                              meterGains);
                return;
            }
        }

        // The sums through their look-ahead ring and the second stage.
        StereoSample limited[kMaxKernelSamples];
        {
            Detector sumDetector = sumDetectorOf(context, 0);
            int peakWriteIndex = start.peakWriteIndex;
            int bandReadIndex = start.bandReadIndex;
            for (int i = 0; i < count; ++i) {
                StereoChains::store(chains.sumMain, peakWriteIndex, sums[i]);
                const double sumWindowPeak = sumWindowPeaks[i];
                StereoSample z = StereoChains::at(chains.sumMain, bandReadIndex);
                if constexpr (BrickWall) {
                    const double gl = limiterGain<AutoRelease>(sumDetector, sumWindowPeak, c);
                    meterGains[i] = gl * meterGains[i];
                    z *= gl;
                    z[0] = std::clamp(z[0], -1.0, 1.0);
                    z[1] = std::clamp(z[1], -1.0, 1.0);
                }
                limited[i] = z;
                peakWriteIndex = (peakWriteIndex + 1) & halfMask;
                bandReadIndex = (bandReadIndex + 1) & halfMask;
            }
            if constexpr (BrickWall)
                sumDetector.storeTo(context);
        }

        int dryIndex = start.dryIndex;
        int wetReadIndex = start.wetReadIndex;
        for (int i = 0; i < count; ++i) {
            const auto n = static_cast<std::size_t>(i);
            const StereoSample out =
                leaveStereo(chains, c, limited[i], dryLeaving[i], dryIndex, wetReadIndex);
            for (int channel = 0; channel < 2; ++channel) {
                context.output[channel][i] = out[channel];
                feed.gain[static_cast<std::size_t>(channel)][n] = meterGains[i];
            }
            dryIndex = (dryIndex + 1) & mask;
            wetReadIndex = (wetReadIndex + 1) & mask;
        }
    }
};

}  // namespace

void runMultiBandKernel(KernelContext& context, ChannelLink link) noexcept
{
    runKernelLoop<MultiBandLoops>(context, link);
}

}  // namespace qel
