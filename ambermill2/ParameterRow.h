// The shape of one row of an edition's parameter table: what the host and
// the editor see of a parameter (name, label, display text, property) and
// which engine value it drives (its role). Both editions share the roles and
// the engine; their tables differ in which index carries which role.
#pragma once

#include <cstdint>
#include <span>

#include "host/ParameterKind.h"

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

enum class DisplayKind : uint8_t {
    Empty,        // no text
    Constant,     // lowText always
    Switch,       // lowText below 0.5, highText from 0.5
    ThreeWay,     // lowText below firstThreshold, midText below secondThreshold, else highText
    ChannelPair,  // the Mono Stereo text, read together with the L R value
    Number,       // the display number with a fixed count of decimals
    OverCount,    // the over threshold in samples, as the plain float-to-text shows it
};

struct DisplayRule {
    DisplayKind kind = DisplayKind::Empty;
    const char* lowText = "";
    const char* midText = "";
    const char* highText = "";
    float firstThreshold = 0.0f;
    float secondThreshold = 0.0f;
    int32_t decimals = 0;
};

constexpr DisplayRule emptyText() { return {}; }
constexpr DisplayRule constantText(const char* text)
{
    return {DisplayKind::Constant, text, "", "", 0.0f, 0.0f, 0};
}
constexpr DisplayRule switchText(const char* off, const char* on)
{
    return {DisplayKind::Switch, off, "", on, 0.5f, 0.5f, 0};
}
constexpr DisplayRule threeWayText(const char* low, float firstThreshold, const char* mid,
                                   float secondThreshold, const char* high)
{
    return {DisplayKind::ThreeWay, low, mid, high, firstThreshold, secondThreshold, 0};
}
constexpr DisplayRule channelPairText(const char* mono, const char* stereo, const char* split)
{
    return {DisplayKind::ChannelPair, mono, split, stereo, 0.5f, 0.333f, 0};
}
constexpr DisplayRule numberText(int32_t decimals)
{
    return {DisplayKind::Number, "", "", "", 0.0f, 0.0f, decimals};
}
constexpr DisplayRule overCountText() { return {DisplayKind::OverCount, "", "", "", 0.0f, 0.0f, 0}; }

struct ParameterRow {
    int32_t index;
    ParameterRole role;
    const char* name;
    const char* label;
    DisplayRule display;
    bool global;         // written into every preset when it changes
    ParameterKind kind;  // how a host steps it
};

// Row i of a table must describe parameter index i.
constexpr bool rowsAreIndexed(std::span<const ParameterRow> rows)
{
    for (std::size_t position = 0; position < rows.size(); ++position) {
        if (rows[position].index != static_cast<int32_t>(position))
            return false;
    }
    return true;
}

}  // namespace qel
