// The detector envelope both engines' gain computers follow: a one-pole
// step towards the look-ahead window's peak, attacking when the peak is
// above the envelope and releasing otherwise. Audio thread; the coefficient
// helper on any thread.
#pragma once

#include <cmath>

namespace qel {

// Where an envelope restarts after a reset: just above silence.
inline constexpr double kEnvelopeRest = 1e-4;
// The envelope never falls below this, so the gain computed as a level
// divided by the envelope stays finite.
inline constexpr double kEnvelopeFloor = 1e-6;

// The per-sample coefficient with which an envelope covers 95 % of a step
// in `samples`.
inline double coverageCoefficient(double samples) { return 1.0 - std::pow(0.05, 1.0 / samples); }

// One step from envelope towards peak. Real material changes between attack
// and release from sample to sample, so both coefficients are ready and the
// step picks one without a branch the processor would mispredict. Written
// as a compare that a value that is not a number fails, so one never stays
// in the recursion.
[[gnu::always_inline]] inline double envelopeStep(double envelope, double peak, double attackCoef,
                                                  double releaseCoef) noexcept
{
    const double coefficient = peak > envelope ? attackCoef : releaseCoef;
    const double next = envelope + (peak - envelope) * coefficient;
    return next > kEnvelopeFloor ? next : kEnvelopeFloor;
}

}  // namespace qel
