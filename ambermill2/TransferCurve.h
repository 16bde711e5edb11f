// The saturating transfer curve the gain computers follow, in double
// precision at the processing rate. Quiet envelopes get a constant
// small-signal gain; once the curve saturates the gain is 1/envelope, which
// holds the output peak just below full scale. Audio thread.
#pragma once

#include <algorithm>
#include <cmath>

namespace qel {

// The knee, read once per kernel call.
struct CurveShape {
    double kneeShape = 0.0;          // 0..1: blend of soft and hard (knee mode 0) or rounding (mode 1)
    double hardShare = 1.0;          // 1 - kneeShape
    double kneeFactor = 1.4 * 30.0;  // K = 1.4·30^(1 - kneeShape^(1/8)), knee mode 1

    static CurveShape of(double kneeShape)
    {
        // The eighth root as three square roots in a row, as the curve's
        // inverse takes it.
        const double eighthRoot = std::sqrt(std::sqrt(std::sqrt(kneeShape)));
        return {kneeShape, 1.0 - kneeShape, 1.4 * std::pow(30.0, 1.0 - eighthRoot)};
    }
};

// The curve's output level at input H (the envelope scaled by drive and
// the curve's input scale); the gain is this divided by the envelope.
// RoundKnee selects knee mode 1, otherwise mode 0.
// The parabola 2u - u² meets 1 at u = 1 with zero slope, so taking u no
// higher than 1 gives the curve's flat top without a branch (loud material
// crosses the knee on every cycle).
template <bool RoundKnee> inline double curveLevel(double h, const CurveShape& shape) noexcept
{
    if constexpr (RoundKnee) {
        const double k = shape.kneeFactor;
        const double bent = std::min(k * h / (h + k - 1.0), 1.0);
        return 2.0 * bent - bent * bent;
    } else {
        const double hard = std::min(h, 1.0);
        const double soft = 2.0 * hard - hard * hard;
        return soft * shape.kneeShape + hard * shape.hardShare;
    }
}

}  // namespace qel
