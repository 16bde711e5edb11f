// The single-band kernels: mono, stereo unlinked and stereo linked. Per
// channel the input is DC-blocked (the dry path), tilted and delayed by the
// look-ahead; a sliding-window maximum of the tilted signal drives an
// envelope whose transfer-curve gain is applied to the delayed sample (the
// wet path). Dry and wet leave N - 1 samples after they entered. Audio
// thread.
#include <algorithm>
#include <cmath>

#include "ambermill2/KernelSwitches.h"
#include "ambermill2/Kernels.h"
#include "ambermill2/RingIndices.h"
#include "ambermill2/SlidingMaximum.h"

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
    SectionState dcBlock;
    TiltState tilt;
    int channel;

    Chain(KernelContext& context, int chainChannel)
        : dry(context.buffers.dry(sideOf(chainChannel))), main(context.buffers.main(sideOf(chainChannel))),
          peak(context.buffers.peak(sideOf(chainChannel))), wet(context.buffers.wet(sideOf(chainChannel))),
          dcBlock(context.state.sections[static_cast<std::size_t>(chainChannel)]),
          tilt(context.state.tilt[static_cast<std::size_t>(chainChannel)]), channel(chainChannel)
    {
    }
    void storeTo(KernelState& state) const
    {
        state.sections[static_cast<std::size_t>(channel)] = dcBlock;
        state.tilt[static_cast<std::size_t>(channel)] = tilt;
    }
    static Channel sideOf(int channelIndex) { return channelIndex == 0 ? Channel::Left : Channel::Right; }
};

// DC block into the dry ring at s, tilt into the main ring at pw; answers
// the tilted sample.
inline double enterChain(Chain& chain, const KernelCoefficients& c, double x, int s, int pw,
                         double o) noexcept
{
    const double y = dcBlockStep(chain.dcBlock, c.dcBlock, x, o);
    chain.dry[s] = y;
    const double t =
        tiltStep(chain.tilt, c.lowSplit, c.highSplit, c.lowAdjustGain - 1.0, c.highAdjustGain - 1.0, y, o);
    chain.main[pw] = t;
    return t;
}

template <bool RoundKnee> inline double curveGain(double envelope, const KernelCoefficients& c) noexcept
{
    return curveLevel<RoundKnee>(envelope * c.driveGain * c.curveInputScale, c.curve) / envelope;
}

// The delayed sample x with gain g into the wet ring at s; the wet sample
// at r and the dry sample at the next s, mixed and raised by the output gain.
template <bool BrickWall>
inline double leaveChain(const Chain& chain, const KernelCoefficients& c, double x, double g, int s, int r,
                         int nextS) noexcept
{
    double w = x * g;
    if constexpr (BrickWall)
        w = std::clamp(w, -1.0, 1.0);
    chain.wet[s] = w * c.ceilingOutGain;
    const double wet = chain.wet[r];
    const double dry = chain.dry[nextS];
    return c.outputGain * (dry + c.mix * (wet - dry));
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
    // the other passes through its dry ring with the same delay.
    template <bool AutoRelease, bool RoundKnee, bool BrickWall>
    static void runMono(KernelContext& context) noexcept
    {
        const KernelCoefficients c = context.coefficients;
        KernelState& state = context.state;
        const int mask = context.ringMask;
        const int halfMask = context.halfRingMask;
        const MonoRouting routing = c.monoRouting;
        const bool processRight = routing == MonoRouting::RightOnly;
        Chain chain(context, processRight ? 1 : 0);
        double* passedDry = context.buffers.dry(processRight ? Channel::Left : Channel::Right);
        PeakWindow window = context.peakWindow(chain.peak, 0, false);
        double envelope = state.envelopes[kSumEnvelopeLeft];
        BiquadFilter fast = context.detectors[kSumDetectors[0].fast];
        BiquadFilter slow = context.detectors[kSumDetectors[0].slow];
        const double* inLeft = context.input[0];
        const double* inRight = context.input[1];
        double* outLeft = context.output[0];
        double* outRight = context.output[1];
        MeterFeed& feed = context.meterFeed;

        RingIndices at(state, mask, halfMask);
        double o = state.denormalOffset;
        for (int i = 0; i < context.count; ++i) {
            o = -o;
            const double a = inLeft[i] + o;
            const double b = inRight[i] + o;
            const double processed = processRight ? b : a;
            passedDry[at.s] = processRight ? a : b;
            const double t = enterChain(chain, c, processed, at.s, at.pw, o);
            window.push(std::abs(kDetectorScale * t));
            const double pk = window.take(o);
            const double x = chain.main[at.pr];
            envelope = envelopeStep<AutoRelease>(envelope, pk, fast, slow, c.attackCoef, c.releaseCoef,
                                                 kSingleBandRelease, 1.0);
            const double g = curveGain<RoundKnee>(envelope, c);
            const int nextS = (at.s + 1) & mask;
            const double out = leaveChain<BrickWall>(chain, c, x, g, at.s, at.r, nextS);
            const double passed = c.passedChannelGain * passedDry[nextS];
            const auto n = static_cast<std::size_t>(i);
            switch (routing) {
            case MonoRouting::BothFromLeft:
                outLeft[i] = outRight[i] = out;
                feed.pre[0][n] = feed.pre[1][n] = processed;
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
            at.step(mask, halfMask);
        }
        at.storeTo(state);
        state.denormalOffset = o;
        chain.storeTo(state);
        window.store();
        state.envelopes[kSumEnvelopeLeft] = envelope;
        context.detectors[kSumDetectors[0].fast] = fast;
        context.detectors[kSumDetectors[0].slow] = slow;
    }

    // Two chains. Unlinked, each has its own detector and envelope (the left
    // one releasing a little faster under automatic release); linked, the
    // louder channel drives the left detector and one gain serves both.
    template <bool Linked, bool AutoRelease, bool RoundKnee, bool BrickWall>
    static void runStereo(KernelContext& context) noexcept
    {
        const KernelCoefficients c = context.coefficients;
        KernelState& state = context.state;
        const int mask = context.ringMask;
        const int halfMask = context.halfRingMask;
        Chain chains[2] = {Chain(context, 0), Chain(context, 1)};
        // Linked, the left window serves both channels.
        PeakWindow windows[2] = {context.peakWindow(chains[0].peak, 0, false),
                                 context.peakWindow(chains[1].peak, 1, false, !Linked)};
        double envelopes[2] = {state.envelopes[kSumEnvelopeLeft], state.envelopes[kSumEnvelopeRight]};
        BiquadFilter fast[2] = {context.detectors[kSumDetectors[0].fast],
                                context.detectors[kSumDetectors[1].fast]};
        BiquadFilter slow[2] = {context.detectors[kSumDetectors[0].slow],
                                context.detectors[kSumDetectors[1].slow]};
        const AutoReleaseShape shapes[2] = {kUnlinkedLeftRelease, kSingleBandRelease};
        const double linkedScale = c.linkedReleaseScale;
        MeterFeed& feed = context.meterFeed;

        RingIndices at(state, mask, halfMask);
        double o = state.denormalOffset;
        for (int i = 0; i < context.count; ++i) {
            o = -o;
            const auto n = static_cast<std::size_t>(i);
            const int nextS = (at.s + 1) & mask;
            double in[2];
            double t[2];
            for (int channel = 0; channel < 2; ++channel) {
                in[channel] = context.input[channel][i] + o;
                t[channel] = enterChain(chains[channel], c, in[channel], at.s, at.pw, o);
            }
            if constexpr (Linked) {
                const double v = std::max(std::abs(kDetectorScale * t[0]), std::abs(kDetectorScale * t[1]));
                windows[0].push(v);
                const double pk = windows[0].take(o);
                envelopes[0] = envelopeStep<AutoRelease>(envelopes[0], pk, fast[0], slow[0], c.attackCoef,
                                                         c.releaseCoef, kSingleBandRelease, linkedScale);
                const double g = curveGain<RoundKnee>(envelopes[0], c);
                for (int channel = 0; channel < 2; ++channel) {
                    const Chain& chain = chains[channel];
                    context.output[channel][i] =
                        leaveChain<BrickWall>(chain, c, chain.main[at.pr], g, at.s, at.r, nextS);
                    feed.pre[static_cast<std::size_t>(channel)][n] = in[channel];
                    feed.gain[static_cast<std::size_t>(channel)][n] = g;
                }
            } else {
                for (int channel = 0; channel < 2; ++channel) {
                    const Chain& chain = chains[channel];
                    windows[channel].push(std::abs(kDetectorScale * t[channel]));
                    const double pk = windows[channel].take(o);
                    double& envelope = envelopes[channel];
                    envelope = envelopeStep<AutoRelease>(envelope, pk, fast[channel], slow[channel],
                                                         c.attackCoef, c.releaseCoef, shapes[channel], 1.0);
                    const double g = curveGain<RoundKnee>(envelope, c);
                    context.output[channel][i] =
                        leaveChain<BrickWall>(chain, c, chain.main[at.pr], g, at.s, at.r, nextS);
                    feed.pre[static_cast<std::size_t>(channel)][n] = in[channel];
                    feed.gain[static_cast<std::size_t>(channel)][n] = g;
                }
            }
            at.step(mask, halfMask);
        }
        at.storeTo(state);
        state.denormalOffset = o;
        windows[0].store();
        if constexpr (!Linked)
            windows[1].store();
        for (int channel = 0; channel < 2; ++channel) {
            chains[channel].storeTo(state);
            context.detectors[kSumDetectors[channel].fast] = fast[channel];
            context.detectors[kSumDetectors[channel].slow] = slow[channel];
        }
        state.envelopes[kSumEnvelopeLeft] = envelopes[0];
        state.envelopes[kSumEnvelopeRight] = envelopes[1];
    }
};

} // namespace

void runSingleBandKernel(KernelContext& context, ChannelLink link) noexcept
{
    runKernelLoop<SingleBandLoops>(context, link);
}

} // namespace qel
