// The per-channel steps every compressing kernel is built from: the DC
// block, the tilt or three-band split, and the detector envelope. Each takes
// the engine's alternating anti-denormal offset o, which enters every
// recursion once per sample and averages out. Audio thread.
#pragma once

#include <algorithm>

#include "ambermill2/KernelState.h"
#include "dsp/BiquadFilter.h"

namespace qel {

// One second-order section's normalised coefficients, read once per call.
struct SectionCoefficients {
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

// 15 Hz high-pass, direct form I; x already carries the offset.
inline double dcBlockStep(SectionState& state, const SectionCoefficients& c, double x, double o) noexcept
{
    const double y = c.b0 * x + c.b1 * state.x1 + c.b2 * state.x2 - c.a1 * state.y1 - c.a2 * state.y2 + o;
    state.x2 = state.x1;
    state.x1 = x;
    state.y2 = state.y1;
    state.y1 = y;
    return y;
}

// One split section, direct form II (b2 equals b0 in both split designs).
inline double splitSectionStep(double& w1, double& w2, const SectionCoefficients& c, double y,
                               double o) noexcept
{
    const double w = y - c.a1 * w1 - c.a2 * w2 + o;
    const double out = c.b0 * (w + w2) + c.b1 * w1;
    w2 = w1;
    w1 = w;
    return out;
}

// The two split sections of one channel on the DC-blocked sample y.
struct SplitOutputs {
    double highPassed; // low split: what lies above the low frequency
    double lowPassed;  // high split: what lies below the high frequency
};

inline SplitOutputs splitStep(TiltState& state, const SectionCoefficients& lowSplit,
                              const SectionCoefficients& highSplit, double y, double o) noexcept
{
    state.lowOut = splitSectionStep(state.lowW1, state.lowW2, lowSplit, y, o);
    state.highOut = splitSectionStep(state.highW1, state.highW2, highSplit, y, o);
    return {state.lowOut, state.highOut};
}

// Single band: the part below the low frequency scaled by lowExcess + 1 and
// the part above the high frequency by highExcess + 1 (the adjust gains).
inline double tiltStep(TiltState& state, const SectionCoefficients& lowSplit,
                       const SectionCoefficients& highSplit, double lowExcess, double highExcess, double y,
                       double o) noexcept
{
    const SplitOutputs split = splitStep(state, lowSplit, highSplit, y, o);
    return y + lowExcess * (y - split.highPassed) + highExcess * (y - split.lowPassed);
}

// Multiband: low, mid and high bands. Mid is the remainder, so the three add
// back to y when the adjust gains are 1.
struct Bands {
    double low;
    double mid;
    double high;
};

inline Bands bandSplitStep(TiltState& state, const SectionCoefficients& lowSplit,
                           const SectionCoefficients& highSplit, double lowAdjustGain, double highAdjustGain,
                           double y, double o) noexcept
{
    const SplitOutputs split = splitStep(state, lowSplit, highSplit, y, o);
    return {(y - split.highPassed) * lowAdjustGain, split.highPassed + split.lowPassed - y,
            (y - split.lowPassed) * highAdjustGain};
}

// How the automatic release speeds up when the fast detector section runs
// above the slow one (a transient has passed) and slows down on sustained
// material: the release coefficient is multiplied by
// (gain·ratio/(ratio + 1) + floor)·multiplier·scale, with
// ratio = ratioScale·fast/(slow + 1e-6).
struct AutoReleaseShape {
    double ratioScale;
    double gain;
    double floor;
    double multiplier;
};

// Single band: the mono and linked chains and the unlinked right chain
// share one shape; the unlinked left chain releases a little faster, so an
// identical signal on both sides leaves them slightly apart.
inline constexpr AutoReleaseShape kSingleBandRelease{0.18, 3.0, 0.1, 1.4};
inline constexpr AutoReleaseShape kUnlinkedLeftRelease{0.18, 4.0, 0.1, 1.4};
// Multiband: every band, except the linked kernel's high band, which never
// slows down quite as far.
inline constexpr AutoReleaseShape kBandRelease{0.15, 2.0, 0.1, 1.5};
inline constexpr AutoReleaseShape kLinkedHighBandRelease{0.15, 2.0, 0.15, 1.5};
// The multiband second stage (" BrickWall " only).
inline constexpr AutoReleaseShape kSecondStageRelease{0.2, 4.0, 0.1, 1.3};

// The single-band and band-sum detectors run 0.1 dB hot, so limited peaks
// settle just below the ceiling rather than on it.
inline constexpr double kDetectorScale = 1.0115795;

// The envelopes never fall below this, so the gain never divides by zero.
inline constexpr double kEnvelopeFloor = 1e-6;

// One envelope step on the window peak pk. The fast and slow detector
// sections run on every sample, whether the automatic release reads them or
// not, so that switching it on finds them settled. scale is 1 except in the
// linked single-band kernel (multiplying by 1 leaves the value unchanged).
//
// Whether the envelope attacks or releases changes from sample to sample on
// real material, so both coefficients are ready and the step picks one
// without a branch the processor would mispredict.
template <bool AutoRelease>
inline double envelopeStep(double e, double pk, BiquadFilter& fastSection, BiquadFilter& slowSection,
                           double attackCoef, double releaseCoef, const AutoReleaseShape& shape,
                           double scale) noexcept
{
    [[maybe_unused]] const double fast = fastSection.processSample(pk);
    [[maybe_unused]] const double slow = slowSection.processSample(pk);
    double release = releaseCoef;
    if constexpr (AutoRelease) {
        const double ratio = shape.ratioScale * fast / (slow + 1e-6);
        release = releaseCoef * (shape.gain * ratio / (ratio + 1.0) + shape.floor) * shape.multiplier * scale;
    }
    const double coefficient = pk > e ? attackCoef : release;
    return std::max(e + (pk - e) * coefficient, kEnvelopeFloor);
}

// Which of the sixteen detector sections each detector uses, as fast/slow
// pairs: the left chain (also mono and linked) has per-band sections of its
// own; the right chain of the unlinked kernels runs every band at 200/20 Hz.
struct DetectorPair {
    int fast;
    int slow;
};

// Single band and multiband second stage, left and right.
inline constexpr DetectorPair kSumDetectors[2] = {{3, 7}, {8, 12}};
// Low, mid and high band, left then right.
inline constexpr DetectorPair kBandDetectors[2][3] = {{{0, 4}, {1, 5}, {2, 6}},
                                                      {{9, 13}, {10, 14}, {11, 15}}};

} // namespace qel
