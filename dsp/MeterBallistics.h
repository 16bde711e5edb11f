// The meter ballistics both engines' editors show: the VU meter's input
// level, the PPM's attack and return coefficients, reading scale and step,
// and the run of consecutive samples at or above full scale that becomes an
// over. Each engine keeps its meter
// values in its own precision (Ambermill rounds them to float on every
// sample), so the run counter's type is a parameter. The coefficients on
// any thread, the steps on the audio thread.
#pragma once

#include <cmath>

namespace qel {

// The per-sample coefficient that covers 99 % of a step in `samples`.
inline double settlingCoefficient(double samples) { return 1.0 - std::pow(0.01, 1.0 / samples); }

// The PPM's attack per sample at rateHz: instant (1) for integration times
// of 0.05 ms and less.
inline double ppmAttackCoefficient(double attackMs, double rateHz)
{
    return attackMs > 0.05 ? settlingCoefficient(attackMs * rateHz * 0.001) : 1.0;
}

inline double ppmReturnCoefficient(double returnMs, double rateHz)
{
    return settlingCoefficient(returnMs * rateHz * 0.001);
}

// What the PPM reads of a sine relative to its peak, from the ratio of its
// integration to its return time: 1 at ratio 0, more as the ratio grows.
inline double ppmReadingScale(double attackToReturnRatio)
{
    return std::pow(10.0, 0.19 * std::pow(attackToReturnRatio, 0.6));
}

// What the VU meter's low-pass is fed for a sample: its magnitude read as
// the VU level of a sine (sqrt 2, calibrated by 1.096), times the reference.
inline double vuLevel(double sample, double vuScale) noexcept
{
    return std::fabs(sample) * 1.4142136 * 1.096 * vuScale;
}

// Which way of its target the PPM moves with the attack coefficient: a level
// reading rises with it; a gain-reduction reading (1 at no reduction) falls
// with it, so growing reduction shows as fast as a peak.
enum class PpmAttack { Rising, Falling };

// One PPM sample: the reading moves towards target by the attack or the
// return coefficient, then takes the denormal offset. Both engines keep the
// result in their own precision.
inline double ppmStep(double reading, double target, double attack, double release, PpmAttack attackWay,
                      double offset) noexcept
{
    const bool attacking = attackWay == PpmAttack::Rising ? reading < target : reading > target;
    return reading + (target - reading) * (attacking ? attack : release) + offset;
}

// One sample of an over run: a sample at or beyond full scale lengthens the
// run; any other sample ends it, unless it has already reached the threshold,
// in which case it waits for the end-of-block check that turns it into an
// over.
template <class Count> inline void countOverRun(Count& run, double sample, double threshold) noexcept
{
    if (std::fabs(sample) >= 1.0)
        run += Count(1);
    else if (run < threshold)
        run = Count(0);
}

}  // namespace qel
