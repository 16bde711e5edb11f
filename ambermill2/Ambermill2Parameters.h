// Ambermill2's parameters, one row per index from 0 to 57: the 42 the host
// sees (0..41), the six per-user settings (43..48) and the editor's combined
// channel-mode selector (57). Indices above 57 read as spare. Names, labels,
// texts, host properties and the global spreading all come from this table.
#pragma once

#include <array>
#include <cstdint>

#include "ambermill2/ParameterRow.h"

namespace qel {

namespace ambermill2Table {

using R = ParameterRole;
using P = ParameterKind;

constexpr ParameterRow spareStored(int32_t index)
{
    return {index, R::SpareStored, "-", "-", emptyText(), false, P::Continuous};
}
constexpr ParameterRow spareZero(int32_t index)
{
    return {index, R::SpareZero, "-", "-", emptyText(), false, P::Continuous};
}

}  // namespace ambermill2Table

// clang-format off
inline constexpr std::array<ParameterRow, 58> kAmbermill2Parameters = [] {
    using namespace ambermill2Table;
    return std::array<ParameterRow, 58>{{
        {0,  R::Process,     " Process ",     "",     switchText(" Off ", " On "),              true,  P::Switch},
        {1,  R::Mode,        " Mode",         "",     switchText(" SingleBnd ", " MultiBand "), false, P::Switch},
        {2,  R::MonoStereo,  " Mono Stereo",  "",     channelPairText(" Mono ", " Stereo ", " L-R "), true, P::Switch},
        {3,  R::Link,        " Link",         "",     switchText(" Unlinked ", " Linked "),     false, P::Switch},
        {4,  R::Drive,       " Drive ",       " dB ", numberText(2),                            false, P::Continuous},
        {5,  R::Knee,        " Knee ",        " % ",  numberText(1),                            false, P::Continuous},
        {6,  R::Speed,       " Speed ",       " % ",  numberText(1),                            false, P::Continuous},
        {7,  R::Release,     " Release ",     " * ",  numberText(2),                            false, P::Continuous},
        {8,  R::HighAdjust,  " HighAdjust ",  " dB ", numberText(2),                            false, P::Continuous},
        {9,  R::LowAdjust,   " LowAdjust ",   " dB ", numberText(2),                            false, P::Continuous},
        {10, R::HighFreq,    " HighFreq ",    " Hz ", numberText(0),                            false, P::Continuous},
        {11, R::LowFreq,     " LowFreq ",     " Hz ", numberText(1),                            false, P::Continuous},
        {12, R::Mix,         " Mix ",         " % ",  numberText(1),                            false, P::Continuous},
        {13, R::Ceiling,     " Ceiling ",     " dB ", numberText(2),                            false, P::Continuous},
        {14, R::Output,      " Output ",      " dB ", numberText(2),                            false, P::Continuous},
        {15, R::LowSat,      " LowSat",       " dB ", numberText(2),                            false, P::Continuous},
        {16, R::MidSat,      " MidSat ",      " dB ", numberText(2),                            false, P::Continuous},
        {17, R::HighSat,     " HighSat ",     " dB ", numberText(2),                            false, P::Continuous},
        {18, R::LowRelease,  " LowRel ",      " * ",  numberText(2),                            false, P::Continuous},
        {19, R::MidRelease,  " MidRel ",      " * ",  numberText(2),                            false, P::Continuous},
        {20, R::HighRelease, " HighRel ",     " * ",  numberText(2),                            false, P::Continuous},
        {21, R::Meters,      " Meters ",      "",     threeWayText(" Pre ", 0.3333333f, " GainRed ", 0.6666667f, " Post "), true, P::Choice0To2},
        {22, R::MeterType,   " MeterType ",   "",     switchText(" VU ", " PPM "),              true,  P::Switch},
        {23, R::Delay,       "-",             " ms ", constantText("-"),                        true,  P::Continuous},
        {24, R::FineTune,    " FineTune ",    " % ",  numberText(0),                            false, P::Choice0To3},
        {25, R::MeterScale,  " MeterScale ",  " dB ", switchText("-20..+3", "-40..+6"),         true,  P::Switch},
        {26, R::Fat,         " FAT ",         "",     switchText(" Off ", " FAT "),             true,  P::Switch},
        {27, R::LongRelease, " Long ",        "",     switchText(" Off ", " Long "),            false, P::Switch},
        {28, R::AutoRelease, " Auto ",        "",     switchText(" Off ", " Auto "),            false, P::Switch},
        {29, R::BrickWall,   " Brickwall ",   "",     switchText(" Off ", " BrickWall "),       false, P::Switch},
        {30, R::MonoSource,  " L R ",         "",     threeWayText(" OO-O", 0.333f, " L ", 0.66f, " R "), false, P::Continuous},
        spareStored(31), spareStored(32), spareStored(33), spareStored(34), spareStored(35), spareStored(36),
        spareStored(37), spareStored(38), spareStored(39), spareStored(40), spareStored(41),
        spareZero(42),
        {43, R::VuIntegration,  " VU Integr ",  " ms ",      numberText(0),                     false, P::Continuous},
        {44, R::VuReference,    " VU Refer ",   " dBFS ",    numberText(1),                     false, P::Continuous},
        {45, R::PpmIntegration, " PPM Integr ", " ms ",      numberText(0),                     false, P::Continuous},
        {46, R::PpmReturn,      " PPM Return ", " ms ",      numberText(0),                     false, P::Continuous},
        {47, R::OverIndicator,  " OverIndic ",  " samples ", overCountText(),                   false, P::Continuous},
        {48, R::KnobMode,       " Knob Mode ",  " ",         switchText(" Circular ", " Linear "), false, P::Continuous},
        spareZero(49), spareZero(50), spareZero(51), spareZero(52), spareZero(53), spareZero(54), spareZero(55),
        spareZero(56),
        {57, R::ChannelMode,    "-",            "-",         emptyText(),                       false, P::Continuous},
    }};
}();
// clang-format on

static_assert(rowsAreIndexed(kAmbermill2Parameters), "each row sits at its own index");

}  // namespace qel
