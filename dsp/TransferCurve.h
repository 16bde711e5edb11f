// The saturating transfer curve both engines' gain computers follow. Quiet
// envelopes get a constant small-signal gain; once the curve saturates the
// gain is 1/envelope, which holds the output peak just below full scale.
// Knee mode 0 blends a soft curve y = 2h - h² with a hard clip; knee mode 1
// is a rounded curve whose sharpness the knee factor sets.
//
// The kernels run the curve in double precision. The helpers the controls
// use (knee factor, small-signal gain, inverse) take the precision as a parameter: each product
// states once which it computes its control values in. Pure functions; the
// kernels call them on the audio thread, the controls on any thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qel {

// K = 1.4·30^(1 - kneeShape^(1/8)), the eighth root as three square roots
// in a row.
template <class Real> inline Real curveKneeFactor(Real kneeShape)
{
    const Real eighthRoot = std::sqrt(std::sqrt(std::sqrt(kneeShape)));
    return Real(1.4) * std::pow(Real(30), Real(1) - eighthRoot);
}

// The knee, read once per kernel call.
struct CurveShape {
    double kneeShape = 0.0;          // 0..1: blend of soft and hard (knee mode 0) or rounding (mode 1)
    double hardShare = 1.0;          // 1 - kneeShape
    double kneeFactor = 1.4 * 30.0;  // knee mode 1

    static CurveShape of(double kneeShape)
    {
        return {kneeShape, 1.0 - kneeShape, curveKneeFactor(kneeShape)};
    }
};

// The curve's output level at input h (the envelope scaled by drive and any
// input scale); the gain is this divided by the envelope. RoundKnee selects
// knee mode 1, otherwise mode 0.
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

// The small-signal gain: the curve's secant slope from 0 to a tiny probe
// level stands for its slope at 0, the gain a quiet signal gets.
inline constexpr double kSmallSignalProbe = 0.000001;
// What the small-signal gain reads as once the probe already saturates.
inline constexpr double kSaturatedSmallSignalGain = 1000000.0;

// The curve's small-signal gain when the envelope is scaled by inputScale
// before the curve (1 where a product does not scale it): the curve's level
// at inputScale times the probe, divided by the probe. Unknown knee modes
// answer 0.
template <class Real>
inline Real transferCurveSmallSignalGain(int32_t kneeMode, Real kneeShape, Real inputScale)
{
    const Real probe = Real(kSmallSignalProbe);
    const Real k = kneeShape;
    const Real s = inputScale * probe;
    if (kneeMode == 0)
        return s < Real(1) ? (Real(1) - k) * s / probe + k * (Real(2) * s - s * s) / probe
                           : Real(kSaturatedSmallSignalGain);
    if (kneeMode == 1) {
        const Real a = curveKneeFactor(k);
        const Real z = a * s / (s + a - Real(1));
        return z < Real(1) ? (Real(2) * z - z * z) / probe : Real(kSaturatedSmallSignalGain);
    }
    return Real(0);
}

// The input level at which the curve gives x, for x < 1; x itself from 1
// up. Knee mode 0 here is y = (1 + k)·y - k·y² blended with the hard clip
// (its smaller root), mode 1 the rounded curve; unknown modes answer x.
template <class Real> inline Real transferCurveInverse(int32_t kneeMode, Real kneeShape, Real x)
{
    const Real k = kneeShape;
    if (kneeMode == 1 && x < Real(1)) {
        const Real b = Real(1) - std::sqrt(Real(1) - x);
        const Real a = curveKneeFactor(k);
        return (a - Real(1)) * b / (a - b);
    }
    if (kneeMode == 0 && x < Real(1) && k > Real(0)) {
        const Real u = Real(1) - k;
        const Real root = std::sqrt(Real(4) * k * u + u * u + Real(4) * k * k - Real(4) * k * x);
        return ((Real(2) * k + u) - root) / (Real(2) * k);
    }
    return x;
}

}  // namespace qel
