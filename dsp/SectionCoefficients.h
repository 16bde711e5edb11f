// Normalised coefficients of one second-order section (a0 divided out), used
// as y = b0*x + b1*x1 + b2*x2 - a1*y1 - a2*y2. Plain values: a kernel reads
// them once per call, a design returns them.
#pragma once

namespace qel {

struct SectionCoefficients {
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

}  // namespace qel
