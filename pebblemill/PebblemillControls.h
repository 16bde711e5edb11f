// Pebblemill's engine values that cross threads. Set-parameter (host
// automation, editor or preset thread) writes the kept values, switches and
// coefficients; the kernels (audio thread) read them. The kernels publish the
// meter values and over runs; the editor reads them and clears the over
// flags. Every field is a relaxed atomic: a kernel may see a new coefficient
// next to an older one for the rest of a sub-block, never a torn value.
// Units: gains linear, frequencies Hz, times ms.
#pragma once

#include <array>
#include <cstdint>

#include "dsp/MeterReadings.h"
#include "dsp/RelaxedAtomic.h"
#include "dsp/SharedCoefficients.h"
#include "pebblemill/PebblemillParameters.h"

namespace qel {

// The meter values and over runs come from MeterReadings.
struct PebblemillControls : MeterReadings {
    // The rate the coefficients are designed for, Hz: the host rate, or
    // 44100 when that is outside 22050..192000.
    RelaxedAtomic<float> sampleRate{44100.0f};
    // The rate the tilt, DC block and VU sections are designed for, Hz: the
    // host rate, or 44100 when that is outside 22000..200000. Like the rate
    // above it changes only at a reset.
    RelaxedAtomic<float> filterRate{44100.0f};
    // M, the delay-ring length in effect (64, 128 or 256); the signal leaves
    // M - 1 samples after it entered.
    RelaxedAtomic<int32_t> ringSize{64};

    // The last normalised value of each index that keeps one.
    std::array<RelaxedAtomic<float>, kPebblemillParameters.size()> kept{};

    // Switches and raw values the kernels compare themselves.
    RelaxedAtomic<int32_t> processOn{1};
    RelaxedAtomic<float> stereoValue{1.0f};  // above 0.5: the stereo kernels
    RelaxedAtomic<int32_t> linked{1};
    // The channel layout agreed with the host.
    RelaxedAtomic<bool> stereoInput{true};
    RelaxedAtomic<bool> stereoOutput{true};

    // Gains and curve.
    RelaxedAtomic<double> driveGain{1.0};
    RelaxedAtomic<double> lowAdjustGain{1.0};
    RelaxedAtomic<double> highAdjustGain{1.0};
    RelaxedAtomic<double> outputGain{1.0};
    RelaxedAtomic<double> kneeShape{0.0};
    RelaxedAtomic<int32_t> kneeMode{0};
    // The curve's gain for a vanishing envelope, drive included: the
    // reference of the gain-reduction meter.
    RelaxedAtomic<double> smallSignalGain{1.0};

    // Tilt split frequencies and the three shared second-order sections.
    RelaxedAtomic<double> lowFreqHz{100.0};
    RelaxedAtomic<double> highFreqHz{2000.0};
    SharedCoefficients dcBlockCoefs;    // 15 Hz high-pass
    SharedCoefficients lowSplitCoefs;   // high-pass at lowFreqHz
    SharedCoefficients highSplitCoefs;  // low-pass at highFreqHz

    // Detector timing.
    RelaxedAtomic<double> releaseMultiplier{1.0};
    RelaxedAtomic<int32_t> lookAheadSamples{1};
    RelaxedAtomic<double> attackCoef{1.0};
    RelaxedAtomic<double> releaseCoef{1.0};

    // Meters.
    RelaxedAtomic<int32_t> meterSource{1};      // 0 Pre, 1 GainRed, 2 Post
    RelaxedAtomic<float> meterTypeValue{0.0f};  // below 0.5 VU, else PPM
    RelaxedAtomic<double> vuTimeMs{300.0};
    RelaxedAtomic<double> vuReference{1.0};
    RelaxedAtomic<double> vuScale{1.0};
    RelaxedAtomic<double> ppmAttackMs{10.0};
    RelaxedAtomic<double> ppmReleaseMs{1000.0};
    RelaxedAtomic<double> ppmRatio{0.01};
    RelaxedAtomic<double> overThreshold{3.0};  // consecutive full-scale samples that make an over
    RelaxedAtomic<double> knobMode{1.0};       // read by the editor
    RelaxedAtomic<int32_t> editorOpen{0};      // written by the editor; meters run only then

    float keptValue(int32_t index) const { return kept[static_cast<std::size_t>(index)].load(); }
    void keep(int32_t index, float value) { kept[static_cast<std::size_t>(index)].store(value); }
};

}  // namespace qel
