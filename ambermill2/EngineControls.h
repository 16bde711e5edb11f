// The engine values that cross threads. Set-parameter (host automation,
// editor or preset thread) writes the kept parameter values, switches and
// coefficients; the kernels (audio thread) read them. The kernels write the
// meter values and over-run counters; the editor reads them and clears the
// over flags. Every field is a relaxed atomic, so a kernel may see a new
// coefficient next to an older one for the rest of a sub-block, but never a
// torn value. Units: gains linear, frequencies Hz, times ms.
#pragma once

#include <array>
#include <cstdint>

#include "ambermill2/ParameterRow.h"
#include "dsp/MeterReadings.h"
#include "dsp/RelaxedAtomic.h"
#include "dsp/SharedCoefficients.h"

namespace qel {

// The meter values and over runs come from MeterReadings.
struct EngineControls : MeterReadings {
    // The host rate the engine runs from, Hz; always inside 22050..192000.
    RelaxedAtomic<float> sampleRate{44100.0f};

    // The last normalised value of each role that keeps one (Ambermill2's
    // index numbering), as get-parameter answers it.
    std::array<RelaxedAtomic<float>, kKeptValueCount> kept{};

    // Switches.
    RelaxedAtomic<int32_t> processOn{0};
    RelaxedAtomic<int32_t> multiBand{0};
    RelaxedAtomic<int32_t> linked{0};
    RelaxedAtomic<int32_t> fatOn{0};
    RelaxedAtomic<int32_t> longRelease{0};
    RelaxedAtomic<int32_t> autoRelease{0};
    RelaxedAtomic<int32_t> brickWall{0};
    RelaxedAtomic<int32_t> kneeMode{0};
    RelaxedAtomic<int32_t> meterSource{1};  // 0 Pre, 1 GainRed, 2 Post
    RelaxedAtomic<int32_t> meterScale{0};
    RelaxedAtomic<int32_t> editorOpen{0};  // written by the editor

    // Raw values the kernels compare themselves.
    RelaxedAtomic<double> modeValue{0.0};
    RelaxedAtomic<double> linkValue{0.0};
    RelaxedAtomic<float> stereoValue{0.0f};       // above 0.5: stereo kernels
    RelaxedAtomic<float> monoSourceValue{0.0f};   // mono kernels: which channel is processed
    RelaxedAtomic<float> channelModeValue{0.0f};  // the editor's combined selector
    RelaxedAtomic<float> meterTypeValue{0.0f};    // below 0.5 VU, else PPM

    // Gains and shapes.
    RelaxedAtomic<double> fineTuneRange{1.0};  // 0.125, 0.25, 0.5 or 1
    RelaxedAtomic<double> driveGain{1.0};
    RelaxedAtomic<double> kneeShape{0.0};
    RelaxedAtomic<double> curveInputScale{1.0};
    RelaxedAtomic<double> smallSignalGain{1.0};
    RelaxedAtomic<double> ceilingGain{1.0};
    RelaxedAtomic<double> ceilingOutGain{1.0};
    RelaxedAtomic<double> outputGain{1.0};
    RelaxedAtomic<double> mix{1.0};
    RelaxedAtomic<double> highAdjustGain{1.0};
    RelaxedAtomic<double> lowAdjustGain{1.0};
    RelaxedAtomic<double> lowSatGain{1.0};
    RelaxedAtomic<double> midSatGain{1.0};
    RelaxedAtomic<double> highSatGain{1.0};
    RelaxedAtomic<double> lowSatInverse{1.0};
    RelaxedAtomic<double> midSatInverse{1.0};
    RelaxedAtomic<double> highSatInverse{1.0};

    // Band split and tilt, Hz.
    RelaxedAtomic<double> highFreqHz{2000.0};
    RelaxedAtomic<double> lowFreqHz{100.0};
    SharedCoefficients dcBlockCoefs;
    SharedCoefficients lowSplitCoefs;   // high-pass at lowFreqHz
    SharedCoefficients highSplitCoefs;  // low-pass at highFreqHz
    // Rate the detector and meter sections run at (the processing rate), Hz.
    RelaxedAtomic<double> filterRateHz{44100.0};

    // Time constants (samples at the processing rate, and per-sample
    // coefficients of the form 1 - 0.05^(1/T)).
    RelaxedAtomic<double> releaseFactor{1.0};
    RelaxedAtomic<double> lowReleaseFactor{1.0};
    RelaxedAtomic<double> midReleaseFactor{1.0};
    RelaxedAtomic<double> highReleaseFactor{1.0};
    RelaxedAtomic<int32_t> lookAheadSamples{1};
    RelaxedAtomic<int32_t> bandLookAheadSamples{1};
    RelaxedAtomic<double> attackCoef{1.0};
    RelaxedAtomic<double> bandAttackCoef{1.0};
    RelaxedAtomic<double> releaseCoef{1.0};
    RelaxedAtomic<double> lowReleaseCoef{1.0};
    RelaxedAtomic<double> midReleaseCoef{1.0};
    RelaxedAtomic<double> highReleaseCoef{1.0};
    RelaxedAtomic<double> bandReleaseBaseCoef{1.0};
    RelaxedAtomic<double> linkedReleaseScale{1.0};
    // The reserved delay, ms; -1 means automatic. Nothing reads it yet.
    RelaxedAtomic<double> delayMs{-1.0};

    // Meter settings.
    RelaxedAtomic<double> vuTimeMs{300.0};
    RelaxedAtomic<double> vuReference{1.0};
    RelaxedAtomic<double> vuScale{1.0};
    RelaxedAtomic<double> ppmAttackMs{10.0};
    RelaxedAtomic<double> ppmReleaseMs{1000.0};
    RelaxedAtomic<float> ppmRatio{0.01f};
    RelaxedAtomic<double> overThreshold{3.0};  // samples at or above full scale that make an over
    RelaxedAtomic<double> knobModeValue{1.0};

    float keptValue(ParameterRole role) const { return kept[static_cast<std::size_t>(role)].load(); }
    void keep(ParameterRole role, float value) { kept[static_cast<std::size_t>(role)].store(value); }
};

}  // namespace qel
