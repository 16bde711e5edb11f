// Pebblemill's parameters as one table: the 22 host parameters (indices 0 to
// 21, also the preset parameters) and the six settings (23 to 28) that only
// the editor and the settings store reach. Each row gives the name, label and
// display rule the host and the editor show, where get-parameter finds the
// value, and how a generic host editor steps it. Index 22 does not exist.
// Texts are the product's own, blanks included; an empty name marks a slot
// that is stored and saved but drives nothing.
#pragma once

#include <array>
#include <cstdint>

#include "host/ParameterKind.h"
#include "pebblemill/PebblemillFactoryPresets.h"

namespace qel {

// Named indices, for the mapping and the editor.
namespace pebblemill {
inline constexpr int32_t kProcess = 0;
inline constexpr int32_t kStereoMono = 2;
inline constexpr int32_t kLink = 3;
inline constexpr int32_t kSpeed = 4;
inline constexpr int32_t kReleaseMul = 5;
inline constexpr int32_t kDrive = 6;
inline constexpr int32_t kLowAdjust = 9;
inline constexpr int32_t kHighAdjust = 11;
inline constexpr int32_t kKnee = 12;
inline constexpr int32_t kOutput = 13;
inline constexpr int32_t kMeters = 14;
inline constexpr int32_t kMeterScale = 15;
inline constexpr int32_t kMeterDelay = 16;
inline constexpr int32_t kVuIntegration = 23;
inline constexpr int32_t kVuReference = 24;
inline constexpr int32_t kPpmIntegration = 25;
inline constexpr int32_t kPpmReturn = 26;
inline constexpr int32_t kOverIndicator = 27;
inline constexpr int32_t kKnobMode = 28;
// Rows 0..28; the settings follow the host parameters after the gap at 22.
inline constexpr int32_t kTableSize = 29;
}  // namespace pebblemill

enum class PebblemillDisplay : uint8_t {
    Empty,     // no text
    Switch,    // lowText below 0.5, highText from 0.5
    ThreeWay,  // lowText below 1/3, midText below 2/3, else highText
    Number,    // the display number with `decimals` digits behind the point
    Decibels,  // a linear gain as 6 dB per doubling, "-oo" for none at all
};

// Where get-parameter finds a parameter's value.
enum class PebblemillValueSource : uint8_t {
    Kept,    // the last value given to set-parameter (snapped where the mapping snaps)
    Preset,  // the current preset's stored value: slots the engine does not use
    None,    // answers 0: the index does not exist
};

struct PebblemillParameterRow {
    int32_t index;
    const char* name;
    const char* label;
    PebblemillDisplay display;
    const char* lowText;
    const char* midText;
    const char* highText;
    int32_t decimals;
    PebblemillValueSource source;
    ParameterKind kind;
};

// clang-format off
inline constexpr std::array<PebblemillParameterRow, pebblemill::kTableSize> pebblemillParameterTable{{
    {0,  "Process",      "",          PebblemillDisplay::Switch,   "Off", "", "On",        0, PebblemillValueSource::Kept,   ParameterKind::Switch},
    {1,  "",             "",          PebblemillDisplay::Empty,    "", "", "",             0, PebblemillValueSource::Kept,   ParameterKind::Switch},
    {2,  "Stereo-Mono",  "",          PebblemillDisplay::Switch,   "Mono", "", "Stereo",   0, PebblemillValueSource::Kept,   ParameterKind::Switch},
    {3,  "Link",         "",          PebblemillDisplay::Switch,   "Unlinked", "", "Linked", 0, PebblemillValueSource::Kept, ParameterKind::Switch},
    {4,  "Speed",        "%",         PebblemillDisplay::Number,   "", "", "",             1, PebblemillValueSource::Kept,   ParameterKind::Continuous},
    {5,  "ReleaseMul",   "*",         PebblemillDisplay::Number,   "", "", "",             2, PebblemillValueSource::Kept,   ParameterKind::Continuous},
    {6,  "Drive",        "dB",        PebblemillDisplay::Decibels, "", "", "",             2, PebblemillValueSource::Kept,   ParameterKind::Continuous},
    {7,  "",             "",          PebblemillDisplay::Empty,    "", "", "",             0, PebblemillValueSource::Preset, ParameterKind::Continuous},
    {8,  "",             "",          PebblemillDisplay::Empty,    "", "", "",             0, PebblemillValueSource::Preset, ParameterKind::Continuous},
    {9,  "LowAdjust",    "dB",        PebblemillDisplay::Decibels, "", "", "",             2, PebblemillValueSource::Kept,   ParameterKind::Continuous},
    {10, "",             "",          PebblemillDisplay::Empty,    "", "", "",             0, PebblemillValueSource::Preset, ParameterKind::Continuous},
    {11, "HighAdjust",   "dB",        PebblemillDisplay::Decibels, "", "", "",             2, PebblemillValueSource::Kept,   ParameterKind::Continuous},
    {12, "Knee",         "%",         PebblemillDisplay::Number,   "", "", "",             1, PebblemillValueSource::Kept,   ParameterKind::Continuous},
    {13, "Output",       "dB",        PebblemillDisplay::Decibels, "", "", "",             2, PebblemillValueSource::Kept,   ParameterKind::Continuous},
    {14, "Meters",       "",          PebblemillDisplay::ThreeWay, "Pre", "GainRed", "Post", 0, PebblemillValueSource::Kept, ParameterKind::Choice0To2},
    {15, "MeterScale",   "",          PebblemillDisplay::Switch,   "VU", "", "PPM",        0, PebblemillValueSource::Kept,   ParameterKind::Switch},
    {16, " MeterDelay ", "",          PebblemillDisplay::Empty,    "", "", "",             0, PebblemillValueSource::Kept,   ParameterKind::Continuous},
    {17, "",             "",          PebblemillDisplay::Empty,    "", "", "",             0, PebblemillValueSource::Kept,   ParameterKind::Switch},
    {18, "",             "",          PebblemillDisplay::Empty,    "", "", "",             0, PebblemillValueSource::Preset, ParameterKind::Continuous},
    {19, "",             "",          PebblemillDisplay::Empty,    "", "", "",             0, PebblemillValueSource::Preset, ParameterKind::Continuous},
    {20, "",             "",          PebblemillDisplay::Empty,    "", "", "",             0, PebblemillValueSource::Preset, ParameterKind::Continuous},
    {21, "",             "",          PebblemillDisplay::Empty,    "", "", "",             0, PebblemillValueSource::Preset, ParameterKind::Continuous},
    {22, "",             "",          PebblemillDisplay::Empty,    "", "", "",             0, PebblemillValueSource::None,   ParameterKind::Continuous},
    {23, "VU Integr",    "ms",        PebblemillDisplay::Number,   "", "", "",             1, PebblemillValueSource::Kept,   ParameterKind::Continuous},
    {24, "VU Refer",     "dBFS",      PebblemillDisplay::Decibels, "", "", "",             1, PebblemillValueSource::Kept,   ParameterKind::Continuous},
    {25, "PPM Integr",   "ms",        PebblemillDisplay::Number,   "", "", "",             3, PebblemillValueSource::Kept,   ParameterKind::Continuous},
    {26, "PPM Return",   "ms",        PebblemillDisplay::Number,   "", "", "",             3, PebblemillValueSource::Kept,   ParameterKind::Continuous},
    {27, "OverIndic",    " samples ", PebblemillDisplay::Number,   "", "", "",             1, PebblemillValueSource::Kept,   ParameterKind::Continuous},
    {28, "KnobMode",     " ",         PebblemillDisplay::Switch,   " Circular ", "", " Linear ", 0, PebblemillValueSource::Kept, ParameterKind::Continuous},
}};
// clang-format on

// Where Meters changes from one text to the next.
inline constexpr float kPebblemillThreeWayFirst = 0.3333333f;
inline constexpr float kPebblemillThreeWaySecond = 0.6666667f;

constexpr bool pebblemillTableIsInOrder()
{
    for (std::size_t row = 0; row < pebblemillParameterTable.size(); ++row) {
        if (pebblemillParameterTable[row].index != static_cast<int32_t>(row))
            return false;
    }
    return true;
}
static_assert(pebblemillTableIsInOrder(), "row i must describe parameter i");
static_assert(pebblemill::kTableSize > kPebblemillParameterCount);

// The row of index, or null for an index outside the table.
constexpr const PebblemillParameterRow* pebblemillRow(int32_t index)
{
    if (index < 0 || index >= pebblemill::kTableSize)
        return nullptr;
    return &pebblemillParameterTable[static_cast<std::size_t>(index)];
}

}  // namespace qel
