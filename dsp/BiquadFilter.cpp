/*
 * Designs and maintains one low-pass section. Every entry point keeps the rate, cut-off and Q
 * positive and finite, and design keeps the cut-off at or below 0.499 times the rate before it
 * derives the coefficients. settleAt must follow design, because it reads the coefficients.
 */
#include "dsp/BiquadFilter.h"

#include <cmath>

#include "dsp/SectionDesign.h"

namespace qel {

namespace {

constexpr double fallbackRateHz = 44100.0;
constexpr double lowestBoundedRateHz = 20000.0;
constexpr double highestBoundedRateHz = 200000.0;
constexpr double fallbackQ = 0.70710678118654752;

bool isPositive(double value) { return std::isfinite(value) && value > 0.0; }

}  // namespace

BiquadFilter::BiquadFilter(double sampleRateHz, double frequencyHz, double qualityFactor) noexcept
    : sampleRate(isPositive(sampleRateHz) ? sampleRateHz : fallbackRateHz),
      frequency(isPositive(frequencyHz) ? frequencyHz : maximumFrequencyRatio * sampleRate),
      q(isPositive(qualityFactor) ? qualityFactor : fallbackQ)
{
    design();
}

void BiquadFilter::setSampleRate(double rateHz) noexcept
{
    sampleRate = isPositive(rateHz) ? rateHz : fallbackRateHz;
    const bool inRange = sampleRate >= lowestBoundedRateHz && sampleRate <= highestBoundedRateHz;
    const double boundedRate = inRange ? sampleRate : fallbackRateHz;
    // Example: an 8000 Hz rate counts as 44100 Hz here, giving a limit of 22005.9 Hz; design then
    // lowers the cut-off to 3992 Hz.
    if (frequency > maximumFrequencyRatio * boundedRate) {
        frequency = maximumFrequencyRatio * boundedRate;
    }
    design();
}

void BiquadFilter::setFrequency(double hz) noexcept
{
    if (!isPositive(hz)) {
        return;
    }
    frequency = hz;
    design();
}

void BiquadFilter::design() noexcept
{
    if (maximumFrequencyRatio * sampleRate < frequency) {
        frequency = maximumFrequencyRatio * sampleRate;
    }
    offset = initialOffset;

    const double w0 = angularFrequency(frequency, sampleRate);
    // Near the Nyquist frequency the bilinear low-pass narrows and peaks; dividing alpha by
    // (1 - P), with P rising steeply towards 1 there, widens the bandwidth to compensate.
    const double widening = std::pow(frequency / (0.50001 * sampleRate), 8.0);
    const double alpha = std::sin(w0) / (2.0 * q * (1.0 - widening));
    const SectionCoefficients section = lowPassSection(w0, alpha, Normalisation::DivideByA0);
    a1 = section.a1;
    a2 = section.a2;
    b0 = section.b0;
    b1 = section.b1;
    b2 = section.b2;
}

void BiquadFilter::clearState() noexcept
{
    x1 = 0.0;
    x2 = 0.0;
    y1 = 0.0;
    y2 = 0.0;
}

void BiquadFilter::settleAt(double level) noexcept
{
    const double poles = 1.0 + a1 + a2;
    const double response = finiteOrZero(level) * (b0 + b1 + b2) / poles;
    // A zero pole sum makes the division give an infinity or a NaN rather than a trap, and both
    // cases fall back to empty history.
    if (poles == 0.0 || !std::isfinite(response)) {
        clearState();
        return;
    }
    x1 = x2 = finiteOrZero(level);
    y1 = y2 = response;
}

}  // namespace qel
