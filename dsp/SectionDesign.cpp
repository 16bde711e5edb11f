/*
 * Turns a frequency and sample rate into radians per sample, holds a frequency just under the
 * Nyquist limit, and builds the low- and high-pass section coefficients. Both designs hand their
 * raw terms and alpha to one helper, which divides out a0 = 1 + alpha the way the chosen
 * Normalisation asks.
 */
#include "dsp/SectionDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qel {

namespace {

// b0, b1 (b2 = b0), a1 and a2 before a0 = 1 + alpha is divided out.
SectionCoefficients normalised(double b0, double b1, double a1, double a2, double alpha,
                               Normalisation normalisation)
{
    const double a0 = 1.0 + alpha;
    if (normalisation == Normalisation::DivideByA0)
        return {b0 / a0, b1 / a0, b0 / a0, a1 / a0, a2 / a0};
    const double g = 1.0 / a0;
    return {b0 * g, b1 * g, b0 * g, a1 * g, a2 * g};
}

}  // namespace

double angularFrequency(double frequencyHz, double rateHz)
{
    // For example, 1000 Hz at 48000 Hz gives 2π/48 ≈ 0.1309 radians per sample.
    return 2.0 * std::numbers::pi * frequencyHz / rateHz;
}

// At 48000 Hz the cap is 23952 Hz; anything lower passes through unchanged.
double belowNyquist(double frequencyHz, double rateHz) { return std::min(frequencyHz, 0.499 * rateHz); }

SectionCoefficients lowPassSection(double w, double alpha, Normalisation normalisation)
{
    const double c = std::cos(w);
    // The gain at DC is 1: the b terms sum to 2(1 - c), and a0 + a1 + a2 = (1 + alpha) - 2c + (1 -
    // alpha) = 2 - 2c.
    return normalised((1.0 - c) / 2.0, 1.0 - c, -2.0 * c, 1.0 - alpha, alpha, normalisation);
}

SectionCoefficients highPassSection(double w, double alpha, Normalisation normalisation)
{
    const double c = std::cos(w);
    // Here b0 + b1 + b2 = 0, which puts a zero at DC.
    return normalised((1.0 + c) / 2.0, -(1.0 + c), -2.0 * c, 1.0 - alpha, alpha, normalisation);
}

}  // namespace qel
