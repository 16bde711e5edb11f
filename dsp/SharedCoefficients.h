// The coefficients of one second-order section as the engines share them
// across threads. Set-parameter designs them on any thread while the kernels
// read them on the audio thread, so each is a relaxed atomic: a kernel may
// meet a new coefficient beside an older one for the rest of a sub-block,
// never a torn one.
#pragma once

#include "dsp/RelaxedAtomic.h"
#include "dsp/SectionCoefficients.h"

namespace qel {

struct SharedCoefficients {
    RelaxedAtomic<double> b0;
    RelaxedAtomic<double> b1;
    RelaxedAtomic<double> b2;
    RelaxedAtomic<double> a1;
    RelaxedAtomic<double> a2;

    // Any thread.
    void store(const SectionCoefficients& section) noexcept
    {
        b0 = section.b0;
        b1 = section.b1;
        b2 = section.b2;
        a1 = section.a1;
        a2 = section.a2;
    }
    // Audio thread, once per kernel call.
    SectionCoefficients load() const noexcept { return {b0, b1, b2, a1, a2}; }
};

}  // namespace qel
