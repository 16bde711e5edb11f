// Two BiquadFilter sections stepped side by side, one in each lane of an SSE2 register (the
// x86-64 baseline). A detector runs a fast and a slow section on the same input; paired, the two
// recursions share one instruction stream instead of two. Each lane does exactly the arithmetic,
// in the same order, that BiquadFilter::processSample does, so the results are bit for bit the
// same as stepping the two sections one after the other.
//
// Threads: audio thread. Copy the sections in for a block of samples, step, and store them back.
#pragma once

#include "dsp/BiquadFilter.h"
#include "dsp/FiniteSample.h"

#include <emmintrin.h>

#include <limits>

namespace qel {

class BiquadPair {
public:
    using Lanes = double __attribute__((vector_size(2 * sizeof(double))));

    BiquadPair(const BiquadFilter& first, const BiquadFilter& second) noexcept
        : offset{first.offset, second.offset}, a1{first.a1, second.a1}, a2{first.a2, second.a2},
          b0{first.b0, second.b0}, b1{first.b1, second.b1}, b2{first.b2, second.b2}, x1{first.x1, second.x1},
          x2{first.x2, second.x2}, y1{first.y1, second.y1}, y2{first.y2, second.y2}
    {
    }

    // The histories and offsets back into the sections (the coefficients are theirs already).
    void storeTo(BiquadFilter& first, BiquadFilter& second) const noexcept
    {
        storeLane(first, 0);
        storeLane(second, 1);
    }

    // One processSample step of both sections on the same input x: lane 0 is the first
    // section's result, lane 1 the second's.
    [[gnu::always_inline]] Lanes processSample(double x) noexcept
    {
        offset = -offset;
        return processSampleAt(x, offset);
    }

    // The offsets the next processSample steps with; they alternate in sign from step to step, so
    // a loop taking two steps per turn can hold both values as constants and step with
    // processSampleAt.
    [[gnu::always_inline]] Lanes nextOffsets() const noexcept { return -offset; }

    // processSample when the loop knows this step's offsets (nextOffsets() before it); the loop
    // hands back the offsets of its last step through setOffsets().
    [[gnu::always_inline]] Lanes processSampleAt(double x, Lanes stepOffsets) noexcept
    {
        const Lanes input = finiteOrZero(x) + stepOffsets;
        const Lanes y = b0 * input + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        if (!bothFinite(y)) [[unlikely]] {
            // Settled on a copy, so no address of the histories is taken and a loop of these
            // steps keeps them in registers.
            Step step{y, x1, x2, y1, y2, input, stepOffsets};
            settleStep(step);
            offset = stepOffsets;
            x1 = step.x1;
            x2 = step.x2;
            y1 = step.y1;
            y2 = step.y2;
            return step.y;
        }
        y2 = y1;
        y1 = y + stepOffsets;
        x2 = x1;
        x1 = input;
        return y;
    }

    [[gnu::always_inline]] void setOffsets(Lanes lastStepOffsets) noexcept { offset = lastStepOffsets; }

private:
    static bool bothFinite(Lanes y) noexcept
    {
        const Lanes largest = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
        const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), y);
        return _mm_movemask_pd(_mm_cmple_pd(magnitude, largest)) == 3;
    }

    // One step's values, settled out of line when a result overflowed: such a lane clears its
    // history and answers 0, the other lane steps as usual.
    struct Step {
        Lanes y;
        Lanes x1;
        Lanes x2;
        Lanes y1;
        Lanes y2;
        Lanes input;
        Lanes offset;
    };

    [[gnu::noinline]] static void settleStep(Step& step) noexcept
    {
        for (int lane = 0; lane < 2; ++lane) {
            if (std::isfinite(step.y[lane])) {
                step.y2[lane] = step.y1[lane];
                step.y1[lane] = step.y[lane] + step.offset[lane];
                step.x2[lane] = step.x1[lane];
                step.x1[lane] = step.input[lane];
            } else {
                step.x1[lane] = step.x2[lane] = 0.0;
                step.y1[lane] = step.y2[lane] = 0.0;
                step.y[lane] = 0.0;
            }
        }
    }

    void storeLane(BiquadFilter& section, int lane) const noexcept
    {
        section.offset = offset[lane];
        section.x1 = x1[lane];
        section.x2 = x2[lane];
        section.y1 = y1[lane];
        section.y2 = y2[lane];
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

}  // namespace qel
