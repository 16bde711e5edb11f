// The first edition's 48 host parameters as the host lists them: index,
// name, label and how a generic editor steps the value. Indices 0 to 22 are
// Ambermill2's; the later ones sit where this edition's layout puts them,
// and the spares are stored and saved but drive nothing.
#pragma once

#include <array>
#include <cstdint>

#include "ambermill/AmbermillFactoryPresets.h"
#include "host/ParameterKind.h"

namespace qel {

// One row per host parameter. getParameterName, getParameterLabel and getParameterProperties read
// it through rowOf, so a row's position in the table is what links it to a host index.
struct AmbermillFirstEditionParameterRow {
    // Must equal the row's position in the table; the check below enforces this at compile time.
    int32_t index;
    // The name the host shows, kept with its surrounding spaces; a bare "-" marks a spare that is
    // stored and saved but drives nothing.
    const char* name;
    // The unit text the host shows next to the value; it is empty for most switches.
    const char* label;
    // Handed to describeParameterKind, which decides how a generic editor steps the value.
    ParameterKind kind;
};

// clang-format off
inline constexpr std::array<AmbermillFirstEditionParameterRow, kAmbermillParameterCount>
    ambermillFirstEditionParameterTable{{
    {0,  " Process ",     "",      ParameterKind::Switch},
    {1,  " Mode",         "",      ParameterKind::Switch},
    {2,  " Mono Stereo",  "",      ParameterKind::Switch},
    {3,  " Link",         "",      ParameterKind::Switch},
    {4,  " Drive ",       " dB ",  ParameterKind::Continuous},
    {5,  " Knee ",        " % ",   ParameterKind::Continuous},
    {6,  " Speed ",       " % ",   ParameterKind::Continuous},
    {7,  " Release ",     " * ",   ParameterKind::Continuous},
    {8,  " HighAdjust ",  " dB ",  ParameterKind::Continuous},
    {9,  " LowAdjust ",   " dB ",  ParameterKind::Continuous},
    {10, " HighFreq ",    " Hz ",  ParameterKind::Continuous},
    {11, " LowFreq ",     " Hz ",  ParameterKind::Continuous},
    {12, " Mix ",         " % ",   ParameterKind::Continuous},
    {13, " Ceiling ",     " dB ",  ParameterKind::Continuous},
    {14, " Output ",      " dB ",  ParameterKind::Continuous},
    {15, " LowSat",       " dB ",  ParameterKind::Continuous},
    {16, " MidSat ",      " dB ",  ParameterKind::Continuous},
    {17, " HighSat ",     " dB ",  ParameterKind::Continuous},
    {18, " LowRel ",      " * ",   ParameterKind::Continuous},
    {19, " MidRel ",      " * ",   ParameterKind::Continuous},
    {20, " HighRel ",     " * ",   ParameterKind::Continuous},
    {21, " Meters ",      "",      ParameterKind::Choice0To2},
    {22, " MeterType ",   "",      ParameterKind::Switch},
    {23, "-",             "-",     ParameterKind::Continuous},
    {24, "-",             "-",     ParameterKind::Continuous},
    {25, "-",             "-",     ParameterKind::Continuous},
    {26, "-",             "-",     ParameterKind::Continuous},
    {27, "-",             " ms ",  ParameterKind::Continuous},  // the reserved delay
    {28, " FineTune ",    " % ",   ParameterKind::Choice0To3},
    {29, "-",             "-",     ParameterKind::Continuous},
    {30, "-",             "-",     ParameterKind::Continuous},
    {31, "-",             "",      ParameterKind::Switch},      // where Ambermill2 has " FAT "
    {32, " Long ",        "",      ParameterKind::Switch},
    {33, " Auto ",        "",      ParameterKind::Switch},
    {34, " Brickwall ",   "",      ParameterKind::Switch},
    {35, " MeterScale ",  " dB ",  ParameterKind::Switch},
    {36, " L R ",         "",      ParameterKind::Continuous},
    {37, "-",             "-",     ParameterKind::Continuous},
    {38, "-",             "-",     ParameterKind::Continuous},
    {39, "-",             "-",     ParameterKind::Continuous},
    {40, "-",             "-",     ParameterKind::Continuous},
    {41, "-",             "-",     ParameterKind::Continuous},
    {42, "-",             "-",     ParameterKind::Continuous},
    {43, "-",             "-",     ParameterKind::Continuous},
    {44, "-",             "-",     ParameterKind::Continuous},
    {45, "-",             "-",     ParameterKind::Continuous},
    {46, "-",             "-",     ParameterKind::Continuous},
    {47, "-",             "-",     ParameterKind::Continuous},
}};
// clang-format on

constexpr bool ambermillFirstEditionTableIsInOrder()
{
    // Runs at compile time over all 48 rows.
    for (std::size_t row = 0; row < ambermillFirstEditionParameterTable.size(); ++row) {
        // The first row whose index differs from its position makes the whole check false.
        if (ambermillFirstEditionParameterTable[row].index != static_cast<int32_t>(row))
            return false;
    }
    return true;
}
// Any row out of place stops the build, so rowOf can index the table by parameter number without
// searching it.
static_assert(ambermillFirstEditionTableIsInOrder(), "row i must describe parameter i");

}  // namespace qel
