// The multiband kernels' split of one channel into low, mid and high bands,
// on the tilt's two split sections. Audio thread.
#pragma once

#include "dsp/DcBlockAndTilt.h"

namespace qel {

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
                                   double highAdjustGain, Sample y, double offset) noexcept
{
    const SplitOutputs<Sample> split = splitStep(state, lowSplit, highSplit, y, offset);
    return {(y - split.highPassed) * lowAdjustGain, split.highPassed + split.lowPassed - y,
            (y - split.lowPassed) * highAdjustGain};
}

}  // namespace qel
