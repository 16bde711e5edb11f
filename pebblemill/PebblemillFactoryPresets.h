// The 13 presets every Pebblemill starts with: "Default" and the twelve
// track presets of Ambermill2 under the same names, with Ambermill2's values
// for the controls both share. Parameters 8 and 10 do nothing in this engine
// but are stored like all others; they carry Ambermill2's LowFreq and
// HighFreq of the same preset.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "presets/CPresetSystemEffect.h"
#include "presets/FactoryPresetTable.h"

namespace qel {

inline constexpr int32_t kPebblemillPresetCount = 13;
inline constexpr int32_t kPebblemillParameterCount = 22;

// Parameters that hold the same value in every factory preset. All others
// not named here or in the columns (1, 7, 15 to 21) are 0.
inline constexpr std::array<FactoryConstant, 3> pebblemillFactoryConstants{{
    {0, 1.0},   // Process
    {2, 1.0},   // Stereo-Mono
    {14, 0.5},  // Meters
}};

inline constexpr std::array<int32_t, 10> pebblemillFactoryColumns{
    3,   // Link
    4,   // Speed
    5,   // ReleaseMul
    6,   // Drive
    8,   // unnamed: Ambermill2's LowFreq
    9,   // LowAdjust
    10,  // unnamed: Ambermill2's HighFreq
    11,  // HighAdjust
    12,  // Knee
    13,  // Output
};

// clang-format off
inline constexpr std::array<FactoryPresetColumns<10>, kPebblemillPresetCount> pebblemillFactoryTable{{
    //                          Link    Speed   RelMul  Drive   8       LowAdj  10      HighAdj Knee    Output
    {"Default",                {1,      1,      0.5,    0.5,    0.5,    0.5,    1,      0.5,    0,      0.5}},
    {"Guitar Track",           {0,      0.472,  0.35,   0.8,    0.5,    0.5,    0.3,    0.75,   0.75,   0.4984}},
    {"Clean Guitar Track",     {0,      1,      0.31,   0.625,  0.575,  0.35,   0.825,  0.58,   0.155,  0.4984}},
    {"HeavyRythmGuitar Trk",   {0,      0.7,    1,      0.54,   0.5,    0.35,   0.67,   0.65,   0.18,   0.4984}},
    {"Lead Guitar 1 Track",    {0,      1,      0.31,   0.58,   0.575,  0.35,   0.825,  0.52,   0.09,   0.4984}},
    {"Lead Guitar 2 Track",    {0,      1,      0.22,   0.58,   0.575,  0.475,  0.825,  0.52,   0.09,   0.4984}},
    {"Vintage Guitar Trk",     {0,      0.145,  0.35,   0.75,   0.85,   0.75,   0.75,   0.25,   0.125,  0.4984}},
    {"Bass Line Track",        {0,      0.28,   0.45,   0.72,   0.6,    0.665,  0.5,    0.5,    0.45,   0.4984}},
    {"Funky Bass Drum Trk",    {0,      0.682,  0.82,   0.72,   0.5,    0.665,  0.5,    0.5,    0.082,  0.4984}},
    {"Snare Drum Track",       {0,      0,      0.5,    0.675,  0.5,    0.5,    0.5,    0.5,    0.3,    0.4984}},
    {"Track Tape Slow",        {0,      0.25,   0.5,    0.5,    0.1,    0.4,    0.8,    0.42,   0.2,    0.4984}},
    {"Track Tape Normal",      {1,      0.5,    0.5,    0.5,    0.15,   0.42,   0.9,    0.42,   0.25,   0.4984}},
    {"Track Tape Fast",        {0,      0.75,   0.5,    0.5,    0.2,    0.42,   1,      0.45,   0.25,   0.4984}},
}};
// clang-format on

static_assert(factoryTableIsValid<kPebblemillParameterCount>(pebblemillFactoryTable, pebblemillFactoryColumns,
                                                             pebblemillFactoryConstants));

// Preset k's value for every parameter 0..21.
inline constexpr FactoryValues<kPebblemillParameterCount, kPebblemillPresetCount> pebblemillFactoryValues =
    expandFactoryPresets<kPebblemillParameterCount>(pebblemillFactoryTable, pebblemillFactoryColumns,
                                                    pebblemillFactoryConstants);

inline constexpr std::array<FactoryPresetRow, kPebblemillPresetCount> pebblemillFactoryPresetRows =
    factoryPresetRows<kPebblemillParameterCount>(pebblemillFactoryTable, pebblemillFactoryValues);

constexpr std::span<const FactoryPresetRow> pebblemillFactoryPresets() { return pebblemillFactoryPresetRows; }

}  // namespace qel
