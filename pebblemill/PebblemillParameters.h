// Pebblemill's parameters as one table: the 22 host parameters (indices 0 to
// 21, also the preset parameters) and the six settings (23 to 28) that only
// the editor and the settings store reach. Each row gives the name, label and
// display rule the host and the editor show, whether every preset shares it,
// how a generic host editor steps it, and the range the engine maps, the
// texts show and typed values invert. Index 22 does not exist. Texts are the
// product's own, blanks included; an empty name marks a slot that is stored
// and saved but drives nothing.
#pragma once

#include <array>
#include <cstdint>

#include "host/ParameterTableRow.h"
#include "pebblemill/PebblemillFactoryPresets.h"

namespace qel {

// What a parameter does in the engine.
enum class PebblemillRole : uint8_t {
    Process,
    StereoMono,
    Link,
    Speed,
    ReleaseMultiplier,
    Drive,
    LowAdjust,
    HighAdjust,
    Knee,
    Output,
    Meters,
    MeterScale,
    MeterDelay,  // kept and shown to the editor; drives nothing
    VuIntegration,
    VuReference,
    PpmIntegration,
    PpmReturn,
    OverIndicator,
    KnobMode,
    Kept,    // keeps the last value set; drives nothing
    Preset,  // get-parameter answers the current preset's stored value
    Absent,  // no parameter: answers 0, keeps nothing
};

using PebblemillParameterRow = ParameterTableRow<PebblemillRole>;

namespace pebblemillTable {

using R = PebblemillRole;
using P = ParameterKind;
using U = Unit;

constexpr PebblemillParameterRow unnamed(int32_t index, PebblemillRole role, bool global, ParameterKind kind)
{
    return {index, role, "", "", emptyText(), global, kind, noRange()};
}
// The main page's knobs take typed values.
constexpr ValueMapping percent() { return typedWith(linear(0.0, 100.0, U::Percent, 1), 1); }
constexpr ValueMapping decibels(double halfRangeDb, int8_t entryDecimals)
{
    return typedWith(linear(-halfRangeDb, halfRangeDb, U::Decibels, 2), entryDecimals);
}

}  // namespace pebblemillTable

// clang-format off
inline constexpr std::array<PebblemillParameterRow, 29> kPebblemillParameters = [] {
    using namespace pebblemillTable;
    return std::array<PebblemillParameterRow, 29>{{
        {0,  R::Process,           "Process",      "",   switchText("Off", "On"),          true,  P::Switch,     noRange()},
        unnamed(1, R::Kept, false, P::Switch),
        {2,  R::StereoMono,        "Stereo-Mono",  "",   switchText("Mono", "Stereo"),     true,  P::Switch,     noRange()},
        {3,  R::Link,              "Link",         "",   switchText("Unlinked", "Linked"), false, P::Switch,     noRange()},
        {4,  R::Speed,             "Speed",        "%",  numberText(), false, P::Continuous, percent()},
        {5,  R::ReleaseMultiplier, "ReleaseMul",   "*",  numberText(), false, P::Continuous, typedWith(exponential(0.25, 4.0, U::Factor, 2), 2)},
        {6,  R::Drive,             "Drive",        "dB", numberText(), false, P::Continuous, decibels(24.0, 2)},
        unnamed(7, R::Preset, false, P::Continuous),
        unnamed(8, R::Preset, false, P::Continuous),
        {9,  R::LowAdjust,         "LowAdjust",    "dB", numberText(), false, P::Continuous, decibels(12.0, 1)},
        unnamed(10, R::Preset, false, P::Continuous),
        {11, R::HighAdjust,        "HighAdjust",   "dB", numberText(), false, P::Continuous, decibels(12.0, 1)},
        {12, R::Knee,              "Knee",         "%",  numberText(), false, P::Continuous, percent()},
        {13, R::Output,            "Output",       "dB", numberText(), false, P::Continuous, decibels(12.0, 1)},
        {14, R::Meters,            "Meters",       "",   threeWayText("Pre", 0.3333333f, "GainRed", 0.6666667f, "Post"), true, P::Choice0To2, noRange()},
        {15, R::MeterScale,        "MeterScale",   "",   switchText("VU", "PPM"),          true,  P::Switch,     noRange()},
        // Shown to the editor as its stored value.
        {16, R::MeterDelay,        " MeterDelay ", "",   emptyText(),  false, P::Continuous, linear(0.0, 1.0, U::None, 0)},
        unnamed(17, R::Kept, true, P::Switch),
        unnamed(18, R::Preset, false, P::Continuous),
        unnamed(19, R::Preset, false, P::Continuous),
        unnamed(20, R::Preset, false, P::Continuous),
        unnamed(21, R::Preset, false, P::Continuous),
        unnamed(22, R::Absent, false, P::Continuous),
        {23, R::VuIntegration,     "VU Integr",    "ms",        numberText(), false, P::Continuous, exponential(30.0, 3000.0, U::Milliseconds, 1)},
        // The reference level, 0.06125 (not 0.0625) up to full scale.
        {24, R::VuReference,       "VU Refer",     "dBFS",      numberText(), false, P::Continuous, powerOfLow(0.06125, U::Gain, 1)},
        {25, R::PpmIntegration,    "PPM Integr",   "ms",        numberText(), false, P::Continuous, exponentialFromZero(100.0, U::Milliseconds, 3)},
        {26, R::PpmReturn,         "PPM Return",   "ms",        numberText(), false, P::Continuous, exponential(100.0, 10000.0, U::Milliseconds, 3)},
        {27, R::OverIndicator,     "OverIndic",    " samples ", numberText(), false, P::Continuous, steps(1.0, 10.0, U::Samples, 1)},
        {28, R::KnobMode,          "KnobMode",     " ",         switchText(" Circular ", " Linear "), false, P::Continuous, linear(0.0, 1.0, U::None, 0)},
    }};
}();
// clang-format on

static_assert(rowsAreIndexed(kPebblemillParameters), "row i must describe parameter i");
static_assert(kPebblemillParameters.size() > kPebblemillParameterCount);

// Any index outside the table: no name, no text, no value.
inline constexpr PebblemillParameterRow kPebblemillOutsideRow{
    -1, PebblemillRole::Absent, "", "", DisplayRule{}, false, ParameterKind::Continuous, ValueMapping{}};

constexpr const PebblemillParameterRow& pebblemillRow(int32_t index)
{
    return rowOf(std::span<const PebblemillParameterRow>(kPebblemillParameters), index,
                 kPebblemillOutsideRow);
}

constexpr int32_t pebblemillIndexOf(PebblemillRole role)
{
    return indexOfRole(std::span<const PebblemillParameterRow>(kPebblemillParameters), role);
}

// The session settings every preset shares, spread by the preset system.
inline constexpr auto kPebblemillGlobalParameters = globalIndicesOf<kPebblemillParameters>();

}  // namespace qel
