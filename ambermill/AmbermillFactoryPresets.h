// The 30 presets every Ambermill (first edition) starts with: Ambermill2's
// presets under the same names, read through this edition's 48-parameter
// layout. Parameters 0 to 22 mean the same in both editions and carry
// Ambermill2's values, except in the Mix Finalize and Driven Tape presets,
// whose band releases this edition sets to the ends of its own range.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "ambermill2/Ambermill2FactoryPresets.h"
#include "presets/CPresetSystemEffect.h"
#include "presets/FactoryPresetTable.h"

namespace qel {

inline constexpr int32_t kAmbermillPresetCount = 30;
inline constexpr int32_t kAmbermillParameterCount = 48;

// Indices 0 to 22 that both editions share.
inline constexpr int32_t kAmbermillSharedParameterCount = 23;

// Parameters beyond the shared ones that hold 1 in every preset; all other
// later parameters (Long, Auto, MeterScale, L R, the spares) are 0.
inline constexpr std::array<FactoryConstant, 2> ambermillFactoryConstants{{
    {28, 1.0},  // FineTune
    {34, 1.0},  // Brickwall
}};

// Presets 8 to 13 by their position in the bank (0-based 7 to 12).
inline constexpr int32_t kAmbermillFirstBandReleasePreset = 7;                 // "Mix Finalize 1"
inline constexpr int32_t kAmbermillLastBandReleasePreset = 12;                 // "Mix heavyDriven Tape"
inline constexpr FactoryConstant ambermillLowReleaseInThesePresets{18, 1.0};   // LowRel
inline constexpr FactoryConstant ambermillHighReleaseInThesePresets{20, 0.0};  // HighRel

constexpr FactoryValues<kAmbermillParameterCount, kAmbermillPresetCount> makeAmbermillFactoryValues()
{
    static_assert(kAmbermillPresetCount == kAmbermill2PresetCount);
    FactoryValues<kAmbermillParameterCount, kAmbermillPresetCount> values{};
    for (std::size_t preset = 0; preset < values.size(); ++preset) {
        for (std::size_t index = 0; index < kAmbermillSharedParameterCount; ++index)
            values[preset][index] = ambermill2FactoryValues[preset][index];
        for (const FactoryConstant& constant : ambermillFactoryConstants)
            values[preset][static_cast<std::size_t>(constant.index)] = constant.value;
    }
    for (int32_t preset = kAmbermillFirstBandReleasePreset; preset <= kAmbermillLastBandReleasePreset;
         ++preset) {
        for (const FactoryConstant& release :
             {ambermillLowReleaseInThesePresets, ambermillHighReleaseInThesePresets})
            values[static_cast<std::size_t>(preset)][static_cast<std::size_t>(release.index)] = release.value;
    }
    return values;
}

// Preset k's value for every parameter 0..47.
inline constexpr FactoryValues<kAmbermillParameterCount, kAmbermillPresetCount> ambermillFactoryValues =
    makeAmbermillFactoryValues();

inline constexpr std::array<FactoryPresetRow, kAmbermillPresetCount> ambermillFactoryPresetRows =
    factoryPresetRows<kAmbermillParameterCount>(ambermill2FactoryTable, ambermillFactoryValues);

constexpr std::span<const FactoryPresetRow> ambermillFactoryPresets() { return ambermillFactoryPresetRows; }

}  // namespace qel
