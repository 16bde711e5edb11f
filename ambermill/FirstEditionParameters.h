// The first edition's parameters, one row per index from 0 to 65: the 48 the
// host sees (0..47), the six per-user settings (49..54) and the editor's
// combined channel-mode selector (65). Most rows are Ambermill2's rows at
// another index; the table says which, so names, labels, texts, properties
// and the global flags are never written twice. Indices above 65 read as
// spare.
#pragma once

#include <array>
#include <cstdint>

#include "ambermill2/Ambermill2Parameters.h"
#include "ambermill2/ParameterRow.h"

namespace qel {

namespace firstEditionTable {

using R = ParameterRole;
using P = ParameterKind;

// This edition's index carries Ambermill2's parameter ambermill2Index: the
// same name, label, display, global flag, host property and range.
constexpr ParameterRow as(int32_t index, int32_t ambermill2Index)
{
    ParameterRow row = kAmbermill2Parameters[static_cast<std::size_t>(ambermill2Index)];
    row.index = index;
    return row;
}

// Ambermill2's row with this edition's own range.
constexpr ParameterRow withRange(ParameterRow row, ValueMapping mapping)
{
    row.mapping = mapping;
    return row;
}
// Saturation of -6 to +6 dB and band release factors of 0.25 to 4.
inline constexpr ValueMapping kSaturation = exponential(0.5, 2.0, Unit::Gain, 2);
inline constexpr ValueMapping kBandRelease = exponential(0.25, 4.0, Unit::Factor, 2);

using ambermill2Table::spareStored;
using ambermill2Table::spareZero;

}  // namespace firstEditionTable

inline constexpr std::size_t kFirstEditionTableSize = 66;

// clang-format off
inline constexpr std::array<ParameterRow, kFirstEditionTableSize> kFirstEditionParameters = [] {
    using namespace firstEditionTable;
    return std::array<ParameterRow, kFirstEditionTableSize>{{
        // Process to MeterType: the same indices in both editions.
        as(0, 0),   as(1, 1),   as(2, 2),   as(3, 3),   as(4, 4),   as(5, 5),   as(6, 6),   as(7, 7),
        as(8, 8),   as(9, 9),   as(10, 10), as(11, 11), as(12, 12), as(13, 13), as(14, 14),
        withRange(as(15, 15), kSaturation), withRange(as(16, 16), kSaturation), withRange(as(17, 17), kSaturation),
        withRange(as(18, 18), kBandRelease), withRange(as(19, 19), kBandRelease),
        withRange(as(20, 20), kBandRelease),
        as(21, 21), as(22, 22),
        spareStored(23), spareStored(24), spareStored(25), spareStored(26),
        as(27, 23),  // the reserved delay
        as(28, 24),  // FineTune
        spareStored(29), spareStored(30),
        // Where Ambermill2 has " FAT ": a kept session value that never
        // switches the mode on, as this edition cannot oversample.
        {31, R::FatUnavailable, "-", "", constantText("-"), true, P::Switch, noRange()},
        as(32, 27),  // Long
        as(33, 28),  // Auto
        as(34, 29),  // Brickwall
        as(35, 25),  // MeterScale
        as(36, 30),  // L R
        spareStored(37), spareStored(38), spareStored(39), spareStored(40), spareStored(41), spareStored(42),
        spareStored(43), spareStored(44), spareStored(45), spareStored(46), spareStored(47),
        spareZero(48),
        // The six meter and knob settings.
        as(49, 43), as(50, 44), as(51, 45), as(52, 46), as(53, 47), as(54, 48),
        spareZero(55), spareZero(56), spareZero(57), spareZero(58), spareZero(59),
        spareZero(60), spareZero(61), spareZero(62), spareZero(63), spareZero(64),
        as(65, 57),  // the editor's combined channel mode
    }};
}();
// clang-format on

static_assert(rowsAreIndexed(kFirstEditionParameters), "each row sits at its own index");

}  // namespace qel
