// Pebblemill's host parameters as the host lists them: index, name, label and
// how a generic editor steps the value. Names and labels are the product's
// own texts, blanks included; an empty name marks a slot that is stored and
// saved but drives nothing.
#pragma once

#include <array>
#include <cstdint>

#include "host/ParameterKind.h"
#include "pebblemill/PebblemillFactoryPresets.h"

namespace qel {

struct PebblemillParameterRow {
    int32_t index;
    const char* name;
    const char* label;
    ParameterKind kind;
};

// clang-format off
inline constexpr std::array<PebblemillParameterRow, kPebblemillParameterCount> pebblemillParameterTable{{
    {0,  "Process",      "",   ParameterKind::Switch},
    {1,  "",             "",   ParameterKind::Switch},
    {2,  "Stereo-Mono",  "",   ParameterKind::Switch},
    {3,  "Link",         "",   ParameterKind::Switch},
    {4,  "Speed",        "%",  ParameterKind::Continuous},
    {5,  "ReleaseMul",   "*",  ParameterKind::Continuous},
    {6,  "Drive",        "dB", ParameterKind::Continuous},
    {7,  "",             "",   ParameterKind::Continuous},
    {8,  "",             "",   ParameterKind::Continuous},
    {9,  "LowAdjust",    "dB", ParameterKind::Continuous},
    {10, "",             "",   ParameterKind::Continuous},
    {11, "HighAdjust",   "dB", ParameterKind::Continuous},
    {12, "Knee",         "%",  ParameterKind::Continuous},
    {13, "Output",       "dB", ParameterKind::Continuous},
    {14, "Meters",       "",   ParameterKind::Choice0To2},
    {15, "MeterScale",   "",   ParameterKind::Switch},
    {16, " MeterDelay ", "",   ParameterKind::Continuous},
    {17, "",             "",   ParameterKind::Switch},
    {18, "",             "",   ParameterKind::Continuous},
    {19, "",             "",   ParameterKind::Continuous},
    {20, "",             "",   ParameterKind::Continuous},
    {21, "",             "",   ParameterKind::Continuous},
}};
// clang-format on

constexpr bool pebblemillTableIsInOrder()
{
    for (std::size_t row = 0; row < pebblemillParameterTable.size(); ++row) {
        if (pebblemillParameterTable[row].index != static_cast<int32_t>(row))
            return false;
    }
    return true;
}
static_assert(pebblemillTableIsInOrder(), "row i must describe parameter i");

}  // namespace qel
