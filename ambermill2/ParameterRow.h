// The engine roles of the Ambermill engine's parameters and the row type of
// an edition's parameter table: the shared row shape with these roles. Both
// editions share the roles and the engine; their tables differ in which
// index carries which role and in a few ranges.
#pragma once

#include <cstdint>

#include "host/ParameterTableRow.h"

namespace qel {

// What a parameter does in the engine. The numbers are Ambermill2's
// parameter indices, so that edition's table maps each index to itself.
enum class ParameterRole : int32_t {
    Process = 0,
    Mode = 1,
    MonoStereo = 2,
    Link = 3,
    Drive = 4,
    Knee = 5,
    Speed = 6,
    Release = 7,
    HighAdjust = 8,
    LowAdjust = 9,
    HighFreq = 10,
    LowFreq = 11,
    Mix = 12,
    Ceiling = 13,
    Output = 14,
    LowSat = 15,
    MidSat = 16,
    HighSat = 17,
    LowRelease = 18,
    MidRelease = 19,
    HighRelease = 20,
    Meters = 21,
    MeterType = 22,
    Delay = 23,  // reserved look-ahead delay; kept, shown, read by nothing
    FineTune = 24,
    MeterScale = 25,
    Fat = 26,
    LongRelease = 27,
    AutoRelease = 28,
    BrickWall = 29,
    MonoSource = 30,
    VuIntegration = 43,
    VuReference = 44,
    PpmIntegration = 45,
    PpmReturn = 46,
    OverIndicator = 47,
    KnobMode = 48,
    ChannelMode = 57,  // the editor's combined Mono Stereo / L R selector
    // Roles without a kept value of their own.
    SpareStored = 100,     // get-parameter answers the current preset's stored value
    SpareZero = 101,       // get-parameter answers 0
    FatUnavailable = 102,  // the " FAT " slot of an edition without oversampling
};

// Roles up to ChannelMode keep their value in a slot numbered like the role.
inline constexpr int32_t kKeptValueCount = static_cast<int32_t>(ParameterRole::ChannelMode) + 1;

using ParameterRow = ParameterTableRow<ParameterRole>;

}  // namespace qel
