// The DC block and tilt of both channels of a stereo chain, stepped
// together: the first steps every compressing kernel of both engines takes
// per sample, before the look-ahead rings.
//
// Two ways to lay the work out, each lane doing the arithmetic of the
// single-channel steps (DcBlockAndTilt.h) in the same order, so both give
// the single-channel results bit for bit:
//   - PairedFrontEnd: the channels side by side in the two lanes of an SSE2
//     register, the DC block and each split section one pair each;
//   - QuadFrontEnd: the DC block as a pair, and both split sections of both
//     channels in the four lanes of one 256-bit register (low left, low
//     right, high left, high right), which halves the split's instructions.
//     Its vectors are plain GCC vector types: a kernel loop instantiated with
//     it inside a function compiled for AVX2 runs them in 256-bit registers.
//     Deliberately not compiled for FMA, which would fuse the split's
//     products and sums.
// A kernel chooses between them once per call through the load-time
// instruction set. Audio thread.
#pragma once

#include "dsp/DcBlockAndTilt.h"
#include "dsp/SectionCoefficients.h"

namespace qel {

// Left channel in lane 0.
using StereoPair = double __attribute__((vector_size(2 * sizeof(double))));
// Low split left and right, then high split left and right.
using SplitQuad = double __attribute__((vector_size(4 * sizeof(double))));

// The coefficients one call reads.
struct FrontEndCoefficients {
    SectionCoefficients dcBlock;
    SectionCoefficients lowSplit;
    SectionCoefficients highSplit;
    double lowExcess;   // low adjust gain - 1
    double highExcess;  // high adjust gain - 1
};

// One sample of both channels after the front end.
struct FrontEndOutput {
    StereoPair blocked;  // DC-blocked (the dry path)
    StereoPair tilted;
};

// Where the two channels keep their front-end states between calls.
struct FrontEndStates {
    DcBlockState& dcLeft;
    DcBlockState& dcRight;
    TiltState& tiltLeft;
    TiltState& tiltRight;
};

// The DC block's history of both channels, as pairs.
struct PairedDcBlockState {
    StereoPair x1;
    StereoPair x2;
    StereoPair y1;
    StereoPair y2;

    explicit PairedDcBlockState(const FrontEndStates& s) noexcept
        : x1{s.dcLeft.x1, s.dcRight.x1}, x2{s.dcLeft.x2, s.dcRight.x2}, y1{s.dcLeft.y1, s.dcRight.y1},
          y2{s.dcLeft.y2, s.dcRight.y2}
    {
    }
    void storeTo(const FrontEndStates& s) const noexcept
    {
        s.dcLeft = {x1[0], x2[0], y1[0], y2[0]};
        s.dcRight = {x1[1], x2[1], y1[1], y2[1]};
    }
};

class PairedFrontEnd {
public:
    PairedFrontEnd(const FrontEndStates& states, const FrontEndCoefficients& coefficients) noexcept
        : c(coefficients), dc(states), tilt{{states.tiltLeft.lowW1, states.tiltRight.lowW1},
                                            {states.tiltLeft.lowW2, states.tiltRight.lowW2},
                                            {states.tiltLeft.lowOut, states.tiltRight.lowOut},
                                            {states.tiltLeft.highW1, states.tiltRight.highW1},
                                            {states.tiltLeft.highW2, states.tiltRight.highW2},
                                            {states.tiltLeft.highOut, states.tiltRight.highOut}}
    {
    }

    // x carries the offset o already.
    [[gnu::always_inline]] FrontEndOutput step(StereoPair x, double o) noexcept
    {
        const StereoPair y = dcBlockStep(dc, c.dcBlock, x, o);
        return {y, tiltStep(tilt, c.lowSplit, c.highSplit, c.lowExcess, c.highExcess, y, o)};
    }

    void storeTo(const FrontEndStates& s) const noexcept
    {
        dc.storeTo(s);
        for (int lane = 0; lane < 2; ++lane) {
            TiltState& t = lane == 0 ? s.tiltLeft : s.tiltRight;
            t = {tilt.lowW1[lane], tilt.lowW2[lane], tilt.lowOut[lane],
                 tilt.highW1[lane], tilt.highW2[lane], tilt.highOut[lane]};
        }
    }

private:
    struct PairedTilt {
        StereoPair lowW1;
        StereoPair lowW2;
        StereoPair lowOut;
        StereoPair highW1;
        StereoPair highW2;
        StereoPair highOut;
    };

    FrontEndCoefficients c;
    PairedDcBlockState dc;
    PairedTilt tilt;
};

class QuadFrontEnd {
public:
    QuadFrontEnd(const FrontEndStates& states, const FrontEndCoefficients& coefficients) noexcept
        : dcBlock(coefficients.dcBlock), dc(states),
          a1{coefficients.lowSplit.a1, coefficients.lowSplit.a1, coefficients.highSplit.a1,
             coefficients.highSplit.a1},
          a2{coefficients.lowSplit.a2, coefficients.lowSplit.a2, coefficients.highSplit.a2,
             coefficients.highSplit.a2},
          b0{coefficients.lowSplit.b0, coefficients.lowSplit.b0, coefficients.highSplit.b0,
             coefficients.highSplit.b0},
          b1{coefficients.lowSplit.b1, coefficients.lowSplit.b1, coefficients.highSplit.b1,
             coefficients.highSplit.b1},
          excess{coefficients.lowExcess, coefficients.lowExcess, coefficients.highExcess,
                 coefficients.highExcess},
          w1{states.tiltLeft.lowW1, states.tiltRight.lowW1, states.tiltLeft.highW1, states.tiltRight.highW1},
          w2{states.tiltLeft.lowW2, states.tiltRight.lowW2, states.tiltLeft.highW2, states.tiltRight.highW2},
          out{states.tiltLeft.lowOut, states.tiltRight.lowOut, states.tiltLeft.highOut,
              states.tiltRight.highOut}
    {
    }

    // The DC block and splitSectionStep on four lanes; answers the
    // DC-blocked pair (the dry path) and leaves the split sections' outputs
    // in splitOutputs(). The multiband split reads these; step() below turns
    // them into the tilt.
    [[gnu::always_inline]] StereoPair split(StereoPair x, double o) noexcept
    {
        const StereoPair y = dcBlockStep(dc, dcBlock, x, o);
        const SplitQuad y4 = __builtin_shufflevector(y, y, 0, 1, 0, 1);
        const SplitQuad w = y4 - a1 * w1 - a2 * w2 + o;
        out = b0 * (w + w2) + b1 * w1;
        w2 = w1;
        w1 = w;
        return y;
    }

    // The low split's outputs (lanes 0, 1: the part above the low
    // frequency) and the high split's (lanes 2, 3: the part below the high
    // one), left channel first, from the last split().
    [[gnu::always_inline]] const SplitQuad& splitOutputs() const noexcept { return out; }

    // splitSectionStep and tiltStep on four lanes.
    [[gnu::always_inline]] FrontEndOutput step(StereoPair x, double o) noexcept
    {
        const StereoPair y = split(x, o);
        const SplitQuad y4 = __builtin_shufflevector(y, y, 0, 1, 0, 1);
        const SplitQuad raised = excess * (y4 - out);
        const StereoPair belowLow = __builtin_shufflevector(raised, raised, 0, 1);
        const StereoPair aboveHigh = __builtin_shufflevector(raised, raised, 2, 3);
        return {y, y + belowLow + aboveHigh};
    }

    void storeTo(const FrontEndStates& s) const noexcept
    {
        dc.storeTo(s);
        for (int lane = 0; lane < 2; ++lane) {
            TiltState& t = lane == 0 ? s.tiltLeft : s.tiltRight;
            t = {w1[lane], w2[lane], out[lane], w1[2 + lane], w2[2 + lane], out[2 + lane]};
        }
    }

private:
    SectionCoefficients dcBlock;
    PairedDcBlockState dc;
    SplitQuad a1;
    SplitQuad a2;
    SplitQuad b0;
    SplitQuad b1;
    SplitQuad excess;
    SplitQuad w1;
    SplitQuad w2;
    SplitQuad out;
};

}  // namespace qel
