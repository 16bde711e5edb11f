#include "dsp/BiquadFilter.h"

#include <cmath>
#include <numbers>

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

    const double w0 = 2.0 * std::numbers::pi * frequency / sampleRate;
    const double cs = std::cos(w0);
    const double sn = std::sin(w0);
    // Near the Nyquist frequency the bilinear low-pass narrows and peaks; dividing alpha by
    // (1 - P), with P rising steeply towards 1 there, widens the bandwidth to compensate.
    const double widening = std::pow(frequency / (0.50001 * sampleRate), 8.0);
    const double alpha = sn / (2.0 * q * (1.0 - widening));

    const double a0 = 1.0 + alpha;
    a1 = -2.0 * cs / a0;
    a2 = (1.0 - alpha) / a0;
    b0 = (1.0 - cs) / 2.0 / a0;
    b1 = (1.0 - cs) / a0;
    b2 = b0;
}

void BiquadFilter::clearState() noexcept
{
    x1 = 0.0;
    x2 = 0.0;
    y1 = 0.0;
    y2 = 0.0;
}

}  // namespace qel
