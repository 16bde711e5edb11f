// The first steps of both engines' chains, per channel and sample: the DC
// block (a 15 Hz high-pass) and the tilt, two split sections whose outputs
// raise or lower what lies below the low and above the high split frequency.
// Each step takes the engine's alternating anti-denormal offset o, which
// enters every recursion once per sample and averages out.
//
// Written once for a plain double and for a pair of channels in the lanes of
// an SSE2 register (Sample): each lane does the same arithmetic in the same
// order, so pairing changes no result. Audio thread.
#pragma once

#include "dsp/SectionCoefficients.h"

namespace qel {

// Direct-form-I history of one channel's DC block (inputs and outputs carry
// the offset).
struct DcBlockState {
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
};

// The two direct-form-II split sections of one channel (low split: high-pass
// at the low frequency; high split: low-pass at the high frequency), their
// histories and last outputs. Ambermill's single-band tilt and multiband
// split share them, so switching modes continues from the same state.
struct TiltState {
    double lowW1 = 0.0;
    double lowW2 = 0.0;
    double lowOut = 0.0;
    double highW1 = 0.0;
    double highW2 = 0.0;
    double highOut = 0.0;
};

// The DC block, direct form I; x already carries the offset.
template <class State, class Sample>
inline Sample dcBlockStep(State& state, const SectionCoefficients& c, Sample x, double o) noexcept
{
    const Sample y = c.b0 * x + c.b1 * state.x1 + c.b2 * state.x2 - c.a1 * state.y1 - c.a2 * state.y2 + o;
    state.x2 = state.x1;
    state.x1 = x;
    state.y2 = state.y1;
    state.y1 = y;
    return y;
}

// One split section, direct form II (b2 equals b0 in both split designs).
template <class Sample>
inline Sample splitSectionStep(Sample& w1, Sample& w2, const SectionCoefficients& c, Sample y,
                               double o) noexcept
{
    const Sample w = y - c.a1 * w1 - c.a2 * w2 + o;
    const Sample out = c.b0 * (w + w2) + c.b1 * w1;
    w2 = w1;
    w1 = w;
    return out;
}

// The two split sections of one channel on the DC-blocked sample y.
template <class Sample> struct SplitOutputs {
    Sample highPassed;  // low split: what lies above the low frequency
    Sample lowPassed;   // high split: what lies below the high frequency
};

template <class State, class Sample>
inline SplitOutputs<Sample> splitStep(State& state, const SectionCoefficients& lowSplit,
                                      const SectionCoefficients& highSplit, Sample y, double o) noexcept
{
    state.lowOut = splitSectionStep(state.lowW1, state.lowW2, lowSplit, y, o);
    state.highOut = splitSectionStep(state.highW1, state.highW2, highSplit, y, o);
    return {state.lowOut, state.highOut};
}

// The tilt: the part below the low frequency scaled by lowExcess + 1 and the
// part above the high frequency by highExcess + 1 (the adjust gains).
template <class State, class Sample>
inline Sample tiltStep(State& state, const SectionCoefficients& lowSplit,
                       const SectionCoefficients& highSplit, double lowExcess, double highExcess, Sample y,
                       double o) noexcept
{
    const SplitOutputs<Sample> split = splitStep(state, lowSplit, highSplit, y, o);
    return y + lowExcess * (y - split.highPassed) + highExcess * (y - split.lowPassed);
}

}  // namespace qel
