// Ambermill2's parameters, one row per index from 0 to 57: the 42 the host
// sees (0..41), the six per-user settings (43..48) and the editor's combined
// channel-mode selector (57). Indices above 57 read as spare. Names, labels,
// texts, host properties, the global spreading, the ranges the engine maps
// and the typed-entry inverses all come from this table.
#pragma once

#include <array>
#include <cstdint>

#include "ambermill2/ParameterRow.h"

namespace qel {

namespace ambermill2Table {

using R = ParameterRole;
using P = ParameterKind;
using U = Unit;

// Row for the spare host indices 31..41: dash name and label, empty text and no range. The mapping
// switch has an empty case for this role, so a value sent here moves nothing in the engine.
constexpr ParameterRow spareStored(int32_t index)
{
    return {index, R::SpareStored, "-", "-", emptyText(), false, P::Continuous, noRange()};
}
// Row for the unused indices 42 and 49..56, the gaps beside the per-user settings and below the
// channel-mode selector; it has the same shape as spareStored and differs only in role.
constexpr ParameterRow spareZero(int32_t index)
{
    return {index, R::SpareZero, "-", "-", emptyText(), false, P::Continuous, noRange()};
}

// The main page's knobs take typed values: drive and release with two
// decimals, the others with one.
constexpr ValueMapping percent() { return typedWith(linear(0.0, 100.0, U::Percent, 1), 1); }
// +-halfRangeDb, widened or narrowed by the fine-tune factor (or its root).
constexpr ValueMapping fineTunedDecibels(double halfRangeDb, RangeScale scale, int8_t entryDecimals)
{
    // Shown values keep two decimals whatever entryDecimals is. Drive passes 24 and FineTune, so
    // at range factor 1 it spans -24..+24 dB and x = 0.5 is 0 dB.
    return typedWith(scaledBy(linear(-halfRangeDb, halfRangeDb, U::Decibels, 2), scale), entryDecimals);
}

// What the fine-tune row shows: its factor r as a percentage (13, 25, 50
// or 100); r itself comes in four steps that no single curve describes.
inline constexpr ValueMapping kFineTuneShown{Curve::None, 0.0, 0.0, U::Fraction, 0, RangeScale::Fixed, -1};

}  // namespace ambermill2Table

// clang-format off
inline constexpr std::array<ParameterRow, 58> kAmbermill2Parameters = [] {
    using namespace ambermill2Table;
    // Drive and both Adjust rows scale their half-range by the fine-tune factor r itself: at step
    // 0 (r = 0.125) Drive spans only ±3 dB.
    constexpr RangeScale kFine = RangeScale::FineTune;
    // Ceiling and Output scale by the root of r, so they narrow less: at r = 0.125 they span about
    // ±4.24 dB (12 × √0.125).
    constexpr RangeScale kRootFine = RangeScale::RootOfFineTune;
    // The array is built in an immediately invoked lambda so the helper names can be used
    // unqualified. Rows must run 0 to 57 in order with no gaps, or the rowsAreIndexed check fails
    // compilation. For example, LowFreq at x = 0.5 shows 100 Hz, the middle of 25..400, and the
    // mapping splits at 50 Hz. Meters is cut into thirds both by its text thresholds and by
    // applyParameter's trunc(3x).
    return std::array<ParameterRow, 58>{{
        {0,  R::Process,     " Process ",     "",     switchText(" Off ", " On "),              true,  P::Switch,     noRange()},
        {1,  R::Mode,        " Mode",         "",     switchText(" SingleBnd ", " MultiBand "), false, P::Switch,     noRange()},
        {2,  R::MonoStereo,  " Mono Stereo",  "",     channelPairText(" Mono ", " Stereo ", " L-R "), true, P::Switch, noRange()},
        {3,  R::Link,        " Link",         "",     switchText(" Unlinked ", " Linked "),     false, P::Switch,     noRange()},
        {4,  R::Drive,       " Drive ",       " dB ", numberText(), false, P::Continuous, fineTunedDecibels(24.0, kFine, 2)},
        {5,  R::Knee,        " Knee ",        " % ",  numberText(), false, P::Continuous, percent()},
        {6,  R::Speed,       " Speed ",       " % ",  numberText(), false, P::Continuous, percent()},
        {7,  R::Release,     " Release ",     " * ",  numberText(), false, P::Continuous, typedWith(exponential(0.25, 4.0, U::Factor, 2), 2)},
        {8,  R::HighAdjust,  " HighAdjust ",  " dB ", numberText(), false, P::Continuous, fineTunedDecibels(12.0, kFine, 1)},
        {9,  R::LowAdjust,   " LowAdjust ",   " dB ", numberText(), false, P::Continuous, fineTunedDecibels(12.0, kFine, 1)},
        {10, R::HighFreq,    " HighFreq ",    " Hz ", numberText(), false, P::Continuous, typedWith(exponential(1000.0, 16000.0, U::Hertz, 0), 1)},
        // Twice the split frequency: where the low band is heard to end.
        {11, R::LowFreq,     " LowFreq ",     " Hz ", numberText(), false, P::Continuous, typedWith(exponential(25.0, 400.0, U::Hertz, 1), 1)},
        {12, R::Mix,         " Mix ",         " % ",  numberText(), false, P::Continuous, percent()},
        {13, R::Ceiling,     " Ceiling ",     " dB ", numberText(), false, P::Continuous, fineTunedDecibels(12.0, kRootFine, 1)},
        {14, R::Output,      " Output ",      " dB ", numberText(), false, P::Continuous, fineTunedDecibels(12.0, kRootFine, 1)},
        {15, R::LowSat,      " LowSat",       " dB ", numberText(), false, P::Continuous, exponential(0.25, 4.0, U::Gain, 2)},
        {16, R::MidSat,      " MidSat ",      " dB ", numberText(), false, P::Continuous, exponential(0.25, 4.0, U::Gain, 2)},
        {17, R::HighSat,     " HighSat ",     " dB ", numberText(), false, P::Continuous, exponential(0.25, 4.0, U::Gain, 2)},
        {18, R::LowRelease,  " LowRel ",      " * ",  numberText(), false, P::Continuous, exponential(0.0625, 16.0, U::Factor, 2)},
        {19, R::MidRelease,  " MidRel ",      " * ",  numberText(), false, P::Continuous, exponential(0.0625, 16.0, U::Factor, 2)},
        {20, R::HighRelease, " HighRel ",     " * ",  numberText(), false, P::Continuous, exponential(0.0625, 16.0, U::Factor, 2)},
        {21, R::Meters,      " Meters ",      "",     threeWayText(" Pre ", 0.3333333f, " GainRed ", 0.6666667f, " Post "), true, P::Choice0To2, noRange()},
        {22, R::MeterType,   " MeterType ",   "",     switchText(" VU ", " PPM "),              true,  P::Switch,     noRange()},
        {23, R::Delay,       "-",             " ms ", constantText("-"),                        true,  P::Continuous, noRange()},
        {24, R::FineTune,    " FineTune ",    " % ",  numberText(),                             false, P::Choice0To3, kFineTuneShown},
        {25, R::MeterScale,  " MeterScale ",  " dB ", switchText("-20..+3", "-40..+6"),         true,  P::Switch,     noRange()},
        {26, R::Fat,         " FAT ",         "",     switchText(" Off ", " FAT "),             true,  P::Switch,     noRange()},
        {27, R::LongRelease, " Long ",        "",     switchText(" Off ", " Long "),            false, P::Switch,     noRange()},
        {28, R::AutoRelease, " Auto ",        "",     switchText(" Off ", " Auto "),            false, P::Switch,     noRange()},
        {29, R::BrickWall,   " Brickwall ",   "",     switchText(" Off ", " BrickWall "),       false, P::Switch,     noRange()},
        {30, R::MonoSource,  " L R ",         "",     threeWayText(" OO-O", 0.333f, " L ", 0.66f, " R "), false, P::Continuous, noRange()},
        spareStored(31), spareStored(32), spareStored(33), spareStored(34), spareStored(35), spareStored(36),
        spareStored(37), spareStored(38), spareStored(39), spareStored(40), spareStored(41),
        spareZero(42),
        {43, R::VuIntegration,  " VU Integr ",  " ms ",      numberText(),    false, P::Continuous, exponential(30.0, 3000.0, U::Milliseconds, 0)},
        // The reference level, 0.06125 (not 0.0625) up to full scale.
        {44, R::VuReference,    " VU Refer ",   " dBFS ",    numberText(),    false, P::Continuous, powerOfLow(0.06125, U::Gain, 1)},
        {45, R::PpmIntegration, " PPM Integr ", " ms ",      numberText(),    false, P::Continuous, exponentialFromZero(100.0, U::Milliseconds, 0)},
        {46, R::PpmReturn,      " PPM Return ", " ms ",      numberText(),    false, P::Continuous, exponential(100.0, 10000.0, U::Milliseconds, 0)},
        {47, R::OverIndicator,  " OverIndic ",  " samples ", overCountText(), false, P::Continuous, steps(1.0, 10.0, U::Samples, 0)},
        {48, R::KnobMode,       " Knob Mode ",  " ",         switchText(" Circular ", " Linear "), false, P::Continuous, linear(0.0, 1.0, U::None, 0)},
        spareZero(49), spareZero(50), spareZero(51), spareZero(52), spareZero(53), spareZero(54), spareZero(55),
        spareZero(56),
        {57, R::ChannelMode,    "-",            "-",         emptyText(),     false, P::Continuous, noRange()},
    }};
}();
// clang-format on

static_assert(rowsAreIndexed(kAmbermill2Parameters), "each row sits at its own index");

}  // namespace qel
