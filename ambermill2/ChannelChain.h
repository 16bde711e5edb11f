// The per-channel steps every compressing kernel is built from: the DC
// block, the tilt or three-band split, and the detector envelope. Each takes
// the engine's alternating anti-denormal offset o, which enters every
// recursion once per sample and averages out. Audio thread.
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <array>

#include "ambermill2/KernelState.h"
#include "dsp/BiquadFilter.h"
#include "dsp/BiquadPair.h"
#include "dsp/DcBlockAndTilt.h"
#include "dsp/Envelope.h"

namespace qel {

// Both channels of a stereo kernel side by side, one per lane of an SSE2
// register (left in lane 0). The steps below are written once for a plain
// double and for a pair: each lane does the same arithmetic in the same
// order as the single-channel step, so pairing changes no result.
using StereoSample = BiquadPair::Lanes;

inline StereoSample stereoSample(double left, double right) noexcept { return StereoSample{left, right}; }

// The entries at one index of a left and a right array, as a pair.
inline StereoSample loadStereo(const double* left, const double* right, int index) noexcept
{
    return _mm_loadh_pd(_mm_load_sd(left + index), right + index);
}

// A pair into the entries at one index of a left and a right array.
inline void storeStereo(double* left, double* right, int index, StereoSample value) noexcept
{
    _mm_storel_pd(left + index, value);
    _mm_storeh_pd(right + index, value);
}

// One member of the left and the right channel's state, as a pair, and
// back.
template <class State>
inline StereoSample bothChannels(const std::array<State, 2>& states, double State::*member) noexcept
{
    return stereoSample(states[0].*member, states[1].*member);
}

template <class State>
inline void toChannels(std::array<State, 2>& states, double State::*member, StereoSample value) noexcept
{
    states[0].*member = value[0];
    states[1].*member = value[1];
}

// The DC block's history of both channels.
struct StereoDcBlockState {
    StereoSample x1;
    StereoSample x2;
    StereoSample y1;
    StereoSample y2;

    explicit StereoDcBlockState(const std::array<DcBlockState, 2>& sections) noexcept
        : x1(bothChannels(sections, &DcBlockState::x1)), x2(bothChannels(sections, &DcBlockState::x2)),
          y1(bothChannels(sections, &DcBlockState::y1)), y2(bothChannels(sections, &DcBlockState::y2))
    {
    }
    void storeTo(std::array<DcBlockState, 2>& sections) const noexcept
    {
        toChannels(sections, &DcBlockState::x1, x1);
        toChannels(sections, &DcBlockState::x2, x2);
        toChannels(sections, &DcBlockState::y1, y1);
        toChannels(sections, &DcBlockState::y2, y2);
    }
};

// The split sections' state of both channels.
struct StereoTiltState {
    StereoSample lowW1;
    StereoSample lowW2;
    StereoSample lowOut;
    StereoSample highW1;
    StereoSample highW2;
    StereoSample highOut;

    explicit StereoTiltState(const std::array<TiltState, 2>& tilt) noexcept
        : lowW1(bothChannels(tilt, &TiltState::lowW1)), lowW2(bothChannels(tilt, &TiltState::lowW2)),
          lowOut(bothChannels(tilt, &TiltState::lowOut)), highW1(bothChannels(tilt, &TiltState::highW1)),
          highW2(bothChannels(tilt, &TiltState::highW2)), highOut(bothChannels(tilt, &TiltState::highOut))
    {
    }
    void storeTo(std::array<TiltState, 2>& tilt) const noexcept
    {
        toChannels(tilt, &TiltState::lowW1, lowW1);
        toChannels(tilt, &TiltState::lowW2, lowW2);
        toChannels(tilt, &TiltState::lowOut, lowOut);
        toChannels(tilt, &TiltState::highW1, highW1);
        toChannels(tilt, &TiltState::highW2, highW2);
        toChannels(tilt, &TiltState::highOut, highOut);
    }
};

// Multiband: low, mid and high bands. Mid is the remainder, so the three add
// back to y when the adjust gains are 1.
template <class Sample = double> struct Bands {
    Sample low;
    Sample mid;
    Sample high;
};

template <class State, class Sample>
inline Bands<Sample> bandSplitStep(State& state, const SectionCoefficients& lowSplit,
                                   const SectionCoefficients& highSplit, double lowAdjustGain,
                                   double highAdjustGain, Sample y, double o) noexcept
{
    const SplitOutputs<Sample> split = splitStep(state, lowSplit, highSplit, y, o);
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

// One envelope step on the window peak pk. The fast and slow detector
// sections run on every sample, whether the automatic release reads them or
// not, so that switching it on finds them settled. scale is 1 except in the
// linked single-band kernel (multiplying by 1 leaves the value unchanged).
template <bool AutoRelease>
inline double detectorEnvelopeStep(double e, double pk, BiquadPair& sections, double attackCoef,
                                   double releaseCoef, const AutoReleaseShape& shape, double scale) noexcept
{
    // Lane 0 is the fast section, lane 1 the slow one.
    [[maybe_unused]] const BiquadPair::Lanes smoothed = sections.processSample(pk);
    double release = releaseCoef;
    if constexpr (AutoRelease) {
        const double fast = smoothed[0];
        const double slow = smoothed[1];
        const double ratio = shape.ratioScale * fast / (slow + 1e-6);
        release = releaseCoef * (shape.gain * ratio / (ratio + 1.0) + shape.floor) * shape.multiplier * scale;
    }
    return envelopeStep(e, pk, attackCoef, release);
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

}  // namespace qel
