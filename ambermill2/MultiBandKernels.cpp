// The multiband kernels: mono, stereo unlinked and stereo linked. Per
// channel the DC-blocked input (the dry path) is split into low, mid and
// high bands; each band has a look-ahead compressor with its own saturation
// gain and release. The compressed bands are summed and, with " BrickWall ",
// a second look-ahead stage limits the sum to full scale. The band
// look-ahead, the sum look-ahead and the wet ring together delay by N - 1,
// like the dry ring. Audio thread.
#include <algorithm>
#include <cmath>

#include "ambermill2/KernelSwitches.h"
#include "ambermill2/Kernels.h"
#include "ambermill2/RingIndices.h"
#include "ambermill2/SlidingMaximum.h"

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
    SectionState dcBlock;
    TiltState split;
    int channel;

    Chain(KernelContext& context, int chainChannel)
        : dcBlock(context.state.sections[static_cast<std::size_t>(chainChannel)]),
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
        state.sections[static_cast<std::size_t>(channel)] = dcBlock;
        state.tilt[static_cast<std::size_t>(channel)] = split;
    }
};

// A detector's envelope and fast/slow sections, copied in for the call and
// stored back at its end.
struct Detector {
    double envelope;
    BiquadFilter fast;
    BiquadFilter slow;
    std::size_t envelopeSlot;
    DetectorPair pair;

    Detector(KernelContext& context, int slot, DetectorPair sections)
        : envelope(context.state.envelopes[static_cast<std::size_t>(slot)]),
          fast(context.detectors[static_cast<std::size_t>(sections.fast)]),
          slow(context.detectors[static_cast<std::size_t>(sections.slow)]),
          envelopeSlot(static_cast<std::size_t>(slot)), pair(sections)
    {
    }
    void storeTo(KernelContext& context) const
    {
        context.state.envelopes[envelopeSlot] = envelope;
        context.detectors[static_cast<std::size_t>(pair.fast)] = fast;
        context.detectors[static_cast<std::size_t>(pair.slow)] = slow;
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

// The second stage's detector: the single-band detector of that channel.
Detector sumDetectorOf(KernelContext& context, int channel)
{
    return Detector(context, channel == 0 ? kSumEnvelopeLeft : kSumEnvelopeRight, kSumDetectors[channel]);
}

// DC block into the dry ring at s, split into the band rings at pw; answers
// the three bands.
inline Bands enterChain(Chain& chain, const KernelCoefficients& c, double x, int s, int pw, double o) noexcept
{
    const double y = dcBlockStep(chain.dcBlock, c.dcBlock, x, o);
    chain.dry[s] = y;
    const Bands bands =
        bandSplitStep(chain.split, c.lowSplit, c.highSplit, c.lowAdjustGain, c.highAdjustGain, y, o);
    chain.bandMain[0][pw] = bands.low;
    chain.bandMain[1][pw] = bands.mid;
    chain.bandMain[2][pw] = bands.high;
    return bands;
}

// One band's gain from its window peak pk: the envelope follows the peak,
// and the transfer curve sees it through the band's saturation gain, which
// moves the band's saturation point and restores its level after the curve.
template <bool AutoRelease, bool RoundKnee>
inline double bandGain(Detector& detector, int band, const AutoReleaseShape& shape, double pk,
                       const KernelCoefficients& c) noexcept
{
    const double e = envelopeStep<AutoRelease>(detector.envelope, pk, detector.fast, detector.slow,
                                               c.attackCoef, c.bandReleaseCoefs[band], shape, 1.0);
    detector.envelope = e;
    const double h = e * c.driveGain * c.satInverses[band] * c.curveInputScale;
    return curveLevel<RoundKnee>(h, c.curve) * c.satGains[band] / e;
}

// The second stage's gain from the sum's window peak pk0: 1 until the
// envelope passes full scale, then 1/envelope.
template <bool AutoRelease>
inline double limiterGain(Detector& detector, double pk0, const KernelCoefficients& c) noexcept
{
    const double e =
        envelopeStep<AutoRelease>(detector.envelope, pk0, detector.fast, detector.slow, c.bandAttackCoef,
                                  c.bandReleaseBaseCoef, kSecondStageRelease, 1.0);
    detector.envelope = e;
    return e >= 1.0 ? 1.0 / e : 1.0;
}

// The stage's output z into the wet ring at s; the wet sample at r and the
// dry sample at the next s, mixed and raised by the output gain.
inline double leaveChain(const Chain& chain, const KernelCoefficients& c, double z, int s, int r,
                         int nextS) noexcept
{
    chain.wet[s] = z * c.ceilingOutGain;
    const double wet = chain.wet[r];
    const double dry = chain.dry[nextS];
    return c.outputGain * (dry + c.mix * (wet - dry));
}

struct MultiBandLoops {
    template <ChannelLink Link, bool AutoRelease, bool RoundKnee, bool BrickWall>
    static void run(KernelContext& context) noexcept
    {
        if constexpr (Link == ChannelLink::Linked)
            runLinked<AutoRelease, RoundKnee, BrickWall>(context);
        else
            runIndependent<Link == ChannelLink::Mono, AutoRelease, RoundKnee, BrickWall>(context);
    }

    // One chain per processed channel, each with its own detectors: the
    // mono kernel's one chain (the right input's rings in " R " mode, the
    // left detectors always), or the unlinked kernel's two.
    template <bool Mono, bool AutoRelease, bool RoundKnee, bool BrickWall>
    static void runIndependent(KernelContext& context) noexcept
    {
        constexpr int kChains = Mono ? 1 : 2;
        const KernelCoefficients c = context.coefficients;
        KernelState& state = context.state;
        const int mask = context.ringMask;
        const int halfMask = context.halfRingMask;
        const MonoRouting routing = c.monoRouting;
        const bool processRight = Mono && routing == MonoRouting::RightOnly;

        // The mono kernel uses (and stores back) only the first chain and
        // the left detectors.
        Chain chains[2] = {Chain(context, processRight ? 1 : 0), Chain(context, 1)};
        BandDetectors bandDetectors[2] = {BandDetectors(context, 0), BandDetectors(context, 1)};
        Detector sumDetectors[2] = {sumDetectorOf(context, 0), sumDetectorOf(context, 1)};
        PeakWindow windows[2][kBandCount + 1] = {
            {context.peakWindow(chains[0].bandPeak[0], 0, false),
             context.peakWindow(chains[0].bandPeak[1], 1, false),
             context.peakWindow(chains[0].bandPeak[2], 2, false),
             context.peakWindow(chains[0].sumPeak, 3, true)},
            {context.peakWindow(chains[1].bandPeak[0], 4, false, !Mono),
             context.peakWindow(chains[1].bandPeak[1], 5, false, !Mono),
             context.peakWindow(chains[1].bandPeak[2], 6, false, !Mono),
             context.peakWindow(chains[1].sumPeak, 7, true, !Mono)},
        };
        double* passedDry = context.buffers.dry(processRight ? Channel::Left : Channel::Right);
        MeterFeed& feed = context.meterFeed;

        RingIndices at(state, mask, halfMask);
        double o = state.denormalOffset;
        for (int i = 0; i < context.count; ++i) {
            o = -o;
            const auto n = static_cast<std::size_t>(i);
            const int nextS = (at.s + 1) & mask;
            const double in[2] = {context.input[0][i] + o, context.input[1][i] + o};
            double out[2];
            double meterGain[2];
            for (int chainIndex = 0; chainIndex < kChains; ++chainIndex) {
                Chain& chain = chains[chainIndex];
                const double x = Mono ? (processRight ? in[1] : in[0]) : in[chainIndex];
                const Bands bands = enterChain(chain, c, x, at.s, at.pw, o);
                PeakWindow* window = windows[chainIndex];
                window[0].push(std::abs(bands.low));
                window[1].push(std::abs(bands.mid));
                window[2].push(std::abs(bands.high));

                double sum = 0.0;
                double smallestGain = 0.0;
                for (int band = 0; band < kBandCount; ++band) {
                    const double pk = window[band].take(o);
                    const double g = bandGain<AutoRelease, RoundKnee>(bandDetectors[chainIndex].bands[band],
                                                                      band, kBandRelease, pk, c);
                    sum += chain.bandMain[band][at.pr] * g;
                    smallestGain = band == 0 ? g : std::min(smallestGain, g);
                }
                chain.sumMain[at.pw] = sum;
                window[kBandCount].push(std::abs(kDetectorScale * sum));
                const double pk0 = window[kBandCount].take(o);
                double z = chain.sumMain[at.pb];
                meterGain[chainIndex] = smallestGain;
                if constexpr (BrickWall) {
                    const double gl = limiterGain<AutoRelease>(sumDetectors[chainIndex], pk0, c);
                    z = std::clamp(z * gl, -1.0, 1.0);
                    meterGain[chainIndex] = gl * smallestGain;
                }
                out[chainIndex] = leaveChain(chain, c, z, at.s, at.r, nextS);
            }

            if constexpr (Mono) {
                passedDry[at.s] = processRight ? in[0] : in[1];
                const double passed = c.passedChannelGain * passedDry[nextS];
                switch (routing) {
                case MonoRouting::BothFromLeft:
                    context.output[0][i] = context.output[1][i] = out[0];
                    feed.pre[0][n] = feed.pre[1][n] = in[0];
                    feed.gain[0][n] = feed.gain[1][n] = meterGain[0];
                    break;
                case MonoRouting::LeftOnly:
                    context.output[0][i] = out[0];
                    context.output[1][i] = passed;
                    feed.pre[0][n] = in[0];
                    feed.pre[1][n] = in[1];
                    feed.gain[0][n] = meterGain[0];
                    feed.gain[1][n] = c.smallSignalGain;
                    break;
                case MonoRouting::RightOnly:
                    context.output[0][i] = passed;
                    context.output[1][i] = out[0];
                    feed.pre[0][n] = in[0];
                    feed.pre[1][n] = in[1];
                    feed.gain[0][n] = c.smallSignalGain;
                    feed.gain[1][n] = meterGain[0];
                    break;
                }
            } else {
                for (int channel = 0; channel < 2; ++channel) {
                    context.output[channel][i] = out[channel];
                    feed.pre[static_cast<std::size_t>(channel)][n] = in[channel];
                    feed.gain[static_cast<std::size_t>(channel)][n] = meterGain[channel];
                }
            }
            at.step(mask, halfMask);
        }
        at.storeTo(state);
        state.denormalOffset = o;
        for (int chainIndex = 0; chainIndex < kChains; ++chainIndex) {
            for (PeakWindow& window : windows[chainIndex])
                window.store();
            chains[chainIndex].storeTo(state);
            bandDetectors[chainIndex].storeTo(context);
            if constexpr (BrickWall)
                sumDetectors[chainIndex].storeTo(context);
        }
    }

    // Both channels split into their own band rings; per band the louder
    // channel drives one detector (the left chain's) whose gain serves both,
    // and likewise for the two sums in the second stage.
    template <bool AutoRelease, bool RoundKnee, bool BrickWall>
    static void runLinked(KernelContext& context) noexcept
    {
        const KernelCoefficients c = context.coefficients;
        KernelState& state = context.state;
        const int mask = context.ringMask;
        const int halfMask = context.halfRingMask;
        Chain chains[2] = {Chain(context, 0), Chain(context, 1)};
        BandDetectors bandDetectors(context, 0);
        Detector sumDetector = sumDetectorOf(context, 0);
        PeakWindow windows[kBandCount + 1] = {context.peakWindow(chains[0].bandPeak[0], 0, false),
                                              context.peakWindow(chains[0].bandPeak[1], 1, false),
                                              context.peakWindow(chains[0].bandPeak[2], 2, false),
                                              context.peakWindow(chains[0].sumPeak, 3, true)};
        // The high band here never slows down quite as far as the others.
        const AutoReleaseShape shapes[kBandCount] = {kBandRelease, kBandRelease, kLinkedHighBandRelease};
        MeterFeed& feed = context.meterFeed;

        RingIndices at(state, mask, halfMask);
        double o = state.denormalOffset;
        for (int i = 0; i < context.count; ++i) {
            o = -o;
            const auto n = static_cast<std::size_t>(i);
            const int nextS = (at.s + 1) & mask;
            const double in[2] = {context.input[0][i] + o, context.input[1][i] + o};
            const Bands left = enterChain(chains[0], c, in[0], at.s, at.pw, o);
            const Bands right = enterChain(chains[1], c, in[1], at.s, at.pw, o);
            windows[0].push(std::max(std::abs(left.low), std::abs(right.low)));
            windows[1].push(std::max(std::abs(left.mid), std::abs(right.mid)));
            windows[2].push(std::max(std::abs(left.high), std::abs(right.high)));

            double sums[2] = {0.0, 0.0};
            double smallestGain = 0.0;
            for (int band = 0; band < kBandCount; ++band) {
                const double pk = windows[band].take(o);
                const double g =
                    bandGain<AutoRelease, RoundKnee>(bandDetectors.bands[band], band, shapes[band], pk, c);
                sums[0] += chains[0].bandMain[band][at.pr] * g;
                sums[1] += chains[1].bandMain[band][at.pr] * g;
                smallestGain = band == 0 ? g : std::min(smallestGain, g);
            }
            chains[0].sumMain[at.pw] = sums[0];
            chains[1].sumMain[at.pw] = sums[1];
            windows[kBandCount].push(
                std::max(std::abs(kDetectorScale * sums[0]), std::abs(kDetectorScale * sums[1])));
            const double pk0 = windows[kBandCount].take(o);
            double meterGain = smallestGain;
            double gl = 1.0;
            if constexpr (BrickWall) {
                gl = limiterGain<AutoRelease>(sumDetector, pk0, c);
                meterGain = gl * smallestGain;
            }
            for (int channel = 0; channel < 2; ++channel) {
                const Chain& chain = chains[channel];
                double z = chain.sumMain[at.pb];
                if constexpr (BrickWall)
                    z = std::clamp(z * gl, -1.0, 1.0);
                context.output[channel][i] = leaveChain(chain, c, z, at.s, at.r, nextS);
                feed.pre[static_cast<std::size_t>(channel)][n] = in[channel];
                feed.gain[static_cast<std::size_t>(channel)][n] = meterGain;
            }
            at.step(mask, halfMask);
        }
        at.storeTo(state);
        state.denormalOffset = o;
        for (PeakWindow& window : windows)
            window.store();
        chains[0].storeTo(state);
        chains[1].storeTo(state);
        bandDetectors.storeTo(context);
        if constexpr (BrickWall)
            sumDetector.storeTo(context);
    }
};

} // namespace

void runMultiBandKernel(KernelContext& context, ChannelLink link) noexcept
{
    runKernelLoop<MultiBandLoops>(context, link);
}

} // namespace qel
