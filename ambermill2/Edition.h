// What makes an edition of the Ambermill engine: its identity, its parameter
// table (which index drives which engine role), its preset sizes, its ring
// sizes and latency, whether it can oversample, and where its per-user
// settings live. The engine is built with one of these and never asks which
// edition it is.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "ambermill2/ParameterRow.h"
#include "presets/CPresetSystemEffect.h"

namespace qel {

// Any index outside an edition's table reads as a spare: "-", "-", no text, 0.
inline constexpr ParameterRow kSpareParameterRow{
    -1, ParameterRole::SpareZero, "-", "-", DisplayRule{}, false, ParameterKind::Continuous, ValueMapping{}};

struct Edition {
    int32_t uniqueId;
    const char* effectName;
    const char* productString;
    const char* vendorString;
    int32_t vendorVersion;

    // Row i describes parameter index i.
    std::span<const ParameterRow> parameters;
    // Preset count, host parameter count, the global indices (taken from the
    // table) and the factory presets.
    PresetSystemProduct presets;

    // Ring size N below 50000 Hz; it doubles below 100000 Hz and doubles
    // again from there. Every ring is a power of two addressed by masking.
    int32_t ringSizeBelow50kHz;
    // Reported latency minus N: the signal path's whole delay beyond the ring.
    int32_t latencyBeyondRing;
    // Without it there is no " FAT " mode and the block loop adds no
    // oversampler delays: the signal path is the kernel's N - 1 samples.
    bool hasOversampling;
    // Whether the mono kernels' unprocessed channel (" L " and " R " modes)
    // leaves with the output gain like the processed one.
    bool passedChannelTakesOutputGain;
    // Settings-store key of the six meter and knob settings.
    const char* settingsSubKey;
    // Settings-store key of the preset system: stored defaults, memories
    // and folders. The editions share their meter settings but not these.
    const char* presetStateSubKey;

    constexpr const ParameterRow& row(int32_t index) const
    {
        return rowOf(parameters, index, kSpareParameterRow);
    }

    // The index that carries role, or -1 when the edition has none.
    constexpr int32_t indexOf(ParameterRole role) const { return indexOfRole(parameters, role); }

    constexpr int32_t hostParameterCount() const { return presets.parameterCount; }

    // Ring sizes by the host rate in Hz.
    constexpr int32_t ringSize(double rateHz) const
    {
        if (rateHz < 50000.0)
            return ringSizeBelow50kHz;
        if (rateHz < 100000.0)
            return 2 * ringSizeBelow50kHz;
        return 4 * ringSizeBelow50kHz;
    }
    constexpr int32_t halfRingSize(double rateHz) const { return ringSize(rateHz) / 2; }
    constexpr int32_t largestRingSize() const { return 4 * ringSizeBelow50kHz; }
    constexpr int32_t latencySamples(double rateHz) const { return ringSize(rateHz) + latencyBeyondRing; }
};

}  // namespace qel
