// Four BiquadFilter sections stepped side by side, one per lane of FourLanes (one AVX register,
// or two SSE2 registers on the baseline), each on its own input. Each lane does exactly the
// arithmetic, in the same order, that BiquadFilter::processSample does, so the results are bit
// for bit those of stepping the sections one after the other.
//
// Threads: audio thread. Copy the sections in for a block of samples, step, and store them back.
#pragma once

#include "dsp/BiquadFilter.h"
#include "dsp/FourLanes.h"

#include <cmath>

namespace qel {

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

template <class Lanes> class BiquadQuad {
public:
    // The same section may fill more than one lane; only the first lane holding it is stored.
    [[gnu::always_inline]] BiquadQuad(const BiquadFilter& s0, const BiquadFilter& s1, const BiquadFilter& s2,
                                      const BiquadFilter& s3) noexcept
        : offset(Of::of(s0.offset, s1.offset, s2.offset, s3.offset)), a1(Of::of(s0.a1, s1.a1, s2.a1, s3.a1)),
          a2(Of::of(s0.a2, s1.a2, s2.a2, s3.a2)), b0(Of::of(s0.b0, s1.b0, s2.b0, s3.b0)),
          b1(Of::of(s0.b1, s1.b1, s2.b1, s3.b1)), b2(Of::of(s0.b2, s1.b2, s2.b2, s3.b2)),
          x1(Of::of(s0.x1, s1.x1, s2.x1, s3.x1)), x2(Of::of(s0.x2, s1.x2, s2.x2, s3.x2)),
          y1(Of::of(s0.y1, s1.y1, s2.y1, s3.y1)), y2(Of::of(s0.y2, s1.y2, s2.y2, s3.y2))
    {
    }

    // The histories and offsets of lanes 0 to 2 back into their sections.
    [[gnu::always_inline]] void storeTo(BiquadFilter& s0, BiquadFilter& s1, BiquadFilter& s2) const noexcept
    {
        storeLane(s0, 0);
        storeLane(s1, 1);
        storeLane(s2, 2);
    }

    // One processSample step of each lane's section on that lane's input.
    [[gnu::always_inline]] Lanes processSample(Lanes x) noexcept
    {
        offset = -offset;
        return processSampleAt(x, offset);
    }

    // The offset the next processSample steps with; it alternates in sign from step to step, so
    // a loop taking two steps per turn can hold both values as constants and step with
    // processSampleAt.
    [[gnu::always_inline]] Lanes nextOffset() const noexcept { return -offset; }

    // processSample when the loop knows this step's offset (nextOffset() before it); the loop hands
    // back the offset of its last step through setOffset().
    [[gnu::always_inline]] Lanes processSampleAt(Lanes x, Lanes stepOffset) noexcept
    {
        const Lanes input = finiteOrZeroLanes(x) + stepOffset;
        const Lanes y = b0 * input + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        if (!allLanesFinite(y)) [[unlikely]] {
            offset = stepOffset;
            return settled(input, y);
        }
        y2 = y1;
        y1 = y + stepOffset;
        x2 = x1;
        x1 = input;
        return y;
    }

    [[gnu::always_inline]] void setOffset(Lanes lastStepOffset) noexcept { offset = lastStepOffset; }

private:
    using Of = FourLanes<Lanes>;

    // One step's values, handed by address to the out-of-line settling.
    struct Step {
        Lanes y;
        Lanes x1;
        Lanes x2;
        Lanes y1;
        Lanes y2;
        Lanes input;
        Lanes offset;
    };

    // The step with a non-finite result: copied into a Step, settled out of
    // line and copied back, so no address of the histories is ever taken
    // and they stay in registers on the usual path.
    [[gnu::always_inline]] Lanes settled(Lanes input, Lanes y) noexcept
    {
        Step step{y, x1, x2, y1, y2, input, offset};
        settleNonFinite(step);
        x1 = step.x1;
        x2 = step.x2;
        y1 = step.y1;
        y2 = step.y2;
        return step.y;
    }

    // A lane whose result overflowed clears its history and answers 0, as processSample does; the
    // other lanes step as usual. Out of line and by reference, so no wide value crosses the call.
    [[gnu::noinline]] static void settleNonFinite(Step& step) noexcept
    {
        double values[4][7];
        for (int lane = 0; lane < 4; ++lane) {
            double* v = values[lane];
            v[0] = Of::lane(step.y, lane);
            v[1] = Of::lane(step.x1, lane);
            v[2] = Of::lane(step.y1, lane);
            v[3] = Of::lane(step.input, lane);
            v[4] = Of::lane(step.offset, lane);
            if (std::isfinite(v[0])) {
                v[5] = v[2];         // y2
                v[2] = v[0] + v[4];  // y1
                v[6] = v[1];         // x2
                v[1] = v[3];         // x1
            } else {
                v[0] = v[1] = v[2] = v[5] = v[6] = 0.0;
            }
        }
        auto column = [&values](int k) { return Of::of(values[0][k], values[1][k], values[2][k], values[3][k]); };
        step.y2 = column(5);
        step.y1 = column(2);
        step.x2 = column(6);
        step.x1 = column(1);
        step.y = column(0);
    }

    void storeLane(BiquadFilter& section, int lane) const noexcept
    {
        section.offset = Of::lane(offset, lane);
        section.x1 = Of::lane(x1, lane);
        section.x2 = Of::lane(x2, lane);
        section.y1 = Of::lane(y1, lane);
        section.y2 = Of::lane(y2, lane);
    }

    Lanes offset;
    Lanes a1;
    Lanes a2;
    Lanes b0;
    Lanes b1;
    Lanes b2;
    Lanes x1;
    Lanes x2;
    Lanes y1;
    Lanes y2;
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace qel
