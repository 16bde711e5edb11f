// Both channels of a stereo kernel side by side, one per lane of an SSE2
// register (left in lane 0), and the kernels' per-channel states loaded as
// such pairs and stored back. Audio thread.
#pragma once

#include <emmintrin.h>

#include <array>

#include "dsp/BiquadPair.h"
#include "dsp/DcBlockAndTilt.h"

namespace qel {

// The chain's steps are written once for a plain double and for a pair:
// each lane does the same arithmetic in the same order as the
// single-channel step, so pairing changes no result.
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

}  // namespace qel
