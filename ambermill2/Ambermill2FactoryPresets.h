// The 30 presets every Ambermill2 starts with. Fourteen parameters differ
// between presets (one column each below); the rest hold one value in every
// preset. The bank stores each value rounded to single precision.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "presets/CPresetSystemEffect.h"
#include "presets/FactoryPresetTable.h"

namespace qel {

// The table's array type is sized by this count, so adding a preset means raising it too; fewer
// rows than this would still compile, with the missing rows default-initialised.
inline constexpr int32_t kAmbermill2PresetCount = 30;
// Values stored per preset, one for each host index 0..41; the expanded values are sized by it,
// and the edition passes it to the preset system along with the preset count.
inline constexpr int32_t kAmbermill2ParameterCount = 42;

// Parameters that hold the same value in every factory preset. All others
// not named here or in the columns (MeterType, 23, MeterScale, FAT, Long,
// Auto, L R and the spare 31 to 41) are 0.
inline constexpr std::array<FactoryConstant, 10> ambermill2FactoryConstants{{
    {0, 1.0},   // Process
    {2, 1.0},   // Mono Stereo
    {12, 1.0},  // Mix
    {24, 1.0},  // FineTune
    {29, 1.0},  // Brickwall
    {15, 0.5},  // LowSat
    {16, 0.5},  // MidSat
    {17, 0.5},  // HighSat
    {19, 0.5},  // MidRel
    {21, 0.5},  // Meters
}};

// Gives the parameter index that each table column fills, in the table's column order. The
// validity check and the expansion both read the table through it, so reordering here without
// reordering the table moves values onto other parameters. For example, 'Mix Finalize 1' gets
// LowRel (18) 0.75, HighRel (20) 0.25 and MeterScale (25) 0. Its Output of 0.4984, under FineTune
// 1 (range factor 1), is -12 + 24 × 0.4984 ≈ -0.04 dB.
inline constexpr std::array<int32_t, 14> ambermill2FactoryColumns{
    1,   // Mode
    3,   // Link
    4,   // Drive
    5,   // Knee
    6,   // Speed
    7,   // Release
    8,   // HighAdjust
    9,   // LowAdjust
    10,  // HighFreq
    11,  // LowFreq
    13,  // Ceiling
    14,  // Output
    18,  // LowRel
    20,  // HighRel
};

// clang-format off
inline constexpr std::array<FactoryPresetColumns<14>, kAmbermill2PresetCount> ambermill2FactoryTable{{
    //                          Mode    Link    Drive   Knee    Speed   Release HighAdj LowAdj  HighFrq LowFreq Ceiling Output  LowRel  HighRel
    {"Default",                {0,      1,      0.5,    0,      1,      0.5,    0.5,    0.5,    1,      0.5,    0.5,    0.5,    0.5,    0.5}},
    {"Mastering First Aid",    {1,      1,      0.535,  0,      1,      0.5,    0.54,   0.55,   1,      0.57,   0.5,    0.4984, 0.5,    0.5}},
    {"Mix First Aid 1",        {1,      1,      0.55,   0,      0.5,    0.5,    0.75,   0.75,   0.65,   0.65,   0.5,    0.4984, 0.5,    0.5}},
    {"Mix First Aid 2",        {1,      1,      0.5,    0.1,    0.5,    0.5,    0.65,   0.57,   0.7,    0.65,   0.5,    0.4984, 0.5,    0.5}},
    {"Mix First Aid 3",        {1,      1,      0.6,    0,      1,      0.5,    0.56,   0.57,   1,      0.57,   0.5,    0.4984, 0.5,    0.5}},
    {"Mix First Aid 4",        {1,      1,      0.58,   0,      0.65,   0.5,    0.71,   0.71,   0.65,   0.75,   0.5,    0.4984, 0.5,    0.5}},
    {"Mix Extra Pressure",     {1,      1,      0.6,    0.2,    0.6,    0.75,   0.5,    0.5,    0.5,    0.5,    0.48,   0.4984, 0.5,    0.5}},
    {"Mix Finalize 1",         {1,      1,      0.65,   0,      0.4,    0.75,   0.5,    0.5,    0.5,    0.5,    0.5,    0.4984, 0.75,   0.25}},
    {"Mix Finalize 2",         {1,      1,      0.6,    0.1,    0.25,   0.75,   0.5,    0.5,    0.5,    0.5,    0.5,    0.4984, 0.75,   0.25}},
    {"Mix Finalize 3",         {1,      1,      0.55,   0.2,    0,      1,      0.5,    0.5,    0.5,    0.5,    0.5,    0.4984, 0.75,   0.25}},
    {"Mix liteDriven Tape",    {1,      1,      0.5,    0.15,   0,      0,      0.485,  0.54,   1,      0.4,    0.5,    0.4984, 0.75,   0.25}},
    {"Mix semiDriven Tape",    {1,      1,      0.5,    0.25,   0,      0,      0.485,  0.54,   1,      0.4,    0.5,    0.4984, 0.75,   0.25}},
    {"Mix heavyDriven Tape",   {1,      1,      0.5,    0.4,    0,      0,      0.485,  0.54,   1,      0.4,    0.5,    0.4984, 0.75,   0.25}},
    {"MultiBandLimiter Slow",  {1,      1,      0.5,    0,      1,      0.5,    0.5,    0.5,    0.5,    0.5,    0.5,    0.4984, 0.5,    0.5}},
    {"MultiBandLimiter Fast",  {1,      1,      0.5,    0,      0.65,   0.5,    0.5,    0.5,    0.5,    0.5,    0.5,    0.4984, 0.5,    0.5}},
    {"MultiBandCompLim Light", {1,      1,      0.5,    0.3,    1,      1,      0.5,    0.5,    0.5,    0.5,    0.5,    0.4984, 0.5,    0.5}},
    {"MultiBandCompLim Med",   {1,      1,      0.5,    0.5,    1,      1,      0.5,    0.5,    0.5,    0.5,    0.5,    0.4984, 0.5,    0.5}},
    {"MultiBandCompLim Heavy", {1,      1,      0.5,    0.75,   1,      1,      0.5,    0.5,    0.5,    0.5,    0.5,    0.4984, 0.5,    0.5}},
    {"Guitar Track",           {0,      0,      0.8,    0.75,   0.472,  0.35,   0.75,   0.5,    0.3,    0.5,    0.3,    0.4984, 0.5,    0.5}},
    {"Clean Guitar Track",     {0,      0,      0.625,  0.155,  1,      0.31,   0.58,   0.35,   0.825,  0.575,  0.5,    0.4984, 0.5,    0.5}},
    {"HeavyRythmGuitar Trk",   {0,      0,      0.54,   0.18,   0.7,    1,      0.65,   0.35,   0.67,   0.5,    0.5,    0.4984, 0.5,    0.5}},
    {"Lead Guitar 1 Track",    {0,      0,      0.58,   0.09,   1,      0.31,   0.52,   0.35,   0.825,  0.575,  0.5,    0.4984, 0.5,    0.5}},
    {"Lead Guitar 2 Track",    {0,      0,      0.58,   0.09,   1,      0.22,   0.52,   0.475,  0.825,  0.575,  0.5,    0.4984, 0.5,    0.5}},
    {"Vintage Guitar Trk",     {0,      0,      0.75,   0.125,  0.145,  0.35,   0.25,   0.75,   0.75,   0.85,   0.375,  0.4984, 0.5,    0.5}},
    {"Bass Line Track",        {0,      0,      0.72,   0.45,   0.28,   0.45,   0.5,    0.665,  0.5,    0.6,    0.5,    0.4984, 0.5,    0.5}},
    {"Funky Bass Drum Trk",    {0,      0,      0.72,   0.082,  0.682,  0.82,   0.5,    0.665,  0.5,    0.5,    0.28,   0.4984, 0.5,    0.5}},
    {"Snare Drum Track",       {0,      0,      0.675,  0.3,    0,      0.5,    0.5,    0.5,    0.5,    0.5,    0.5,    0.4984, 0.5,    0.5}},
    {"Track Tape Slow",        {0,      0,      0.5,    0.2,    0.25,   0.5,    0.42,   0.4,    0.8,    0.1,    0.5,    0.4984, 0.5,    0.5}},
    {"Track Tape Normal",      {0,      1,      0.5,    0.25,   0.5,    0.5,    0.42,   0.42,   0.9,    0.15,   0.5,    0.4984, 0.5,    0.5}},
    {"Track Tape Fast",        {0,      0,      0.5,    0.25,   0.75,   0.5,    0.45,   0.42,   1,      0.2,    0.5,    0.4984, 0.5,    0.5}},
}};
// clang-format on

static_assert(factoryTableIsValid<kAmbermill2ParameterCount>(ambermill2FactoryTable, ambermill2FactoryColumns,
                                                             ambermill2FactoryConstants));

// Preset k's value for every parameter 0..41.
inline constexpr FactoryValues<kAmbermill2ParameterCount, kAmbermill2PresetCount> ambermill2FactoryValues =
    expandFactoryPresets<kAmbermill2ParameterCount>(ambermill2FactoryTable, ambermill2FactoryColumns,
                                                    ambermill2FactoryConstants);

// Pairs each table entry, whose only other content is its preset name, with that preset's 42
// expanded values, at compile time and in the table's row order.
inline constexpr std::array<FactoryPresetRow, kAmbermill2PresetCount> ambermill2FactoryPresetRows =
    factoryPresetRows<kAmbermill2ParameterCount>(ambermill2FactoryTable, ambermill2FactoryValues);

// The span views an inline constexpr array with static storage, so it stays valid for the whole
// program; the edition reads it inside its own constant initialiser.
constexpr std::span<const FactoryPresetRow> ambermill2FactoryPresets() { return ambermill2FactoryPresetRows; }

}  // namespace qel
