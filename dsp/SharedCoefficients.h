// Normalised coefficients of one second-order section (a0 divided out), used
// as y = b0*x + b1*x1 + b2*x2 - a1*y1 - a2*y2. Set-parameter designs them on
// any thread while the kernels read them on the audio thread, so each is a
// relaxed atomic: a kernel may meet a new coefficient beside an older one for
// the rest of a sub-block, never a torn one.
#pragma once

#include "dsp/RelaxedAtomic.h"

namespace qel {

struct SharedCoefficients {
    RelaxedAtomic<double> b0;
    RelaxedAtomic<double> b1;
    RelaxedAtomic<double> b2;
    RelaxedAtomic<double> a1;
    RelaxedAtomic<double> a2;
};

}  // namespace qel
