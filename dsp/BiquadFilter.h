// Second-order low-pass section used for detector smoothing and meter ballistics.
//
// Threads: processSample runs on the audio thread. The setters, design and clearState are for the
// audio thread too, or for any thread while processing is stopped (construction, suspend,
// resume); the owner turns a parameter change from another thread into a request that the audio
// thread carries out at its next sub-block.
#pragma once

#include "dsp/FiniteSample.h"

#include <cmath>

namespace qel {

class BiquadFilter {
public:
    struct Coefficients {
        double a1;
        double a2;
        double b0;
        double b1;
        double b2;
    };

    // Rate and cut-off in Hz. A rate that is not a positive number is taken as 44100 Hz, a cut-off
    // that is not a positive number as the highest one the rate allows, a Q that is not a positive
    // number as 1/sqrt(2).
    BiquadFilter(double sampleRateHz, double frequencyHz, double qualityFactor) noexcept;

    // Stores the rate and re-designs. The cut-off is first lowered to 0.499 times the rate, where
    // only rates from 20000 to 200000 Hz count as the rate for this limit and any other rate
    // counts as 44100 Hz; the design then lowers it to 0.499 times the stored rate. A rate that is
    // not a positive number is taken as 44100 Hz.
    void setSampleRate(double rateHz) noexcept;

    // Stores the cut-off in Hz and re-designs. A value that is not a positive number is refused.
    void setFrequency(double hz) noexcept;

    // Recomputes the coefficients from rate, cut-off and Q, and restarts the anti-denormal offset.
    void design() noexcept;

    // Zeroes the input and output history; coefficients and offset stay.
    void clearState() noexcept;

    // The history of an input held at `level` for ever: the next outputs
    // continue at the section's DC response to it instead of rising from
    // silence (a needle that rests at 1 stays there). After design, since
    // the response depends on the coefficients; 0 is clearState.
    void settleAt(double level) noexcept;

    // One step of the recursion. A non-finite input counts as silence; a result that overflows
    // clears the history and gives 0, so the section never carries a non-finite value.
    double processSample(double x) noexcept;

    double getSampleRate() const noexcept { return sampleRate; }
    double getFrequency() const noexcept { return frequency; }
    double getQ() const noexcept { return q; }
    Coefficients getCoefficients() const noexcept { return {a1, a2, b0, b1, b2}; }

    static constexpr double maximumFrequencyRatio = 0.499;
    static constexpr double initialOffset = 1e-13;

private:
    // Step two or four sections at once; they copy their state in and out.
    friend class BiquadPair;
    template <class Lanes> friend class BiquadQuad;

    double sampleRate;
    double frequency;
    double q;
    // Flips sign on every sample: kept in the recursion it holds the states of a silent section
    // near 1e-13 instead of letting them decay into slow denormal numbers, and it averages out.
    double offset = initialOffset;
    double a1 = 0.0;
    double a2 = 0.0;
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
};

// Direct form I; inputs are kept with the offset, the output history with the offset added once
// more, and the returned value without it.
inline double BiquadFilter::processSample(double x) noexcept
{
    offset = -offset;
    const double input = finiteOrZero(x) + offset;
    const double y = b0 * input + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    if (!std::isfinite(y)) {
        clearState();
        return 0.0;
    }
    y2 = y1;
    y1 = y + offset;
    x2 = x1;
    x1 = input;
    return y;
}

}  // namespace qel
