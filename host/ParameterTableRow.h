// The shape of one row of a product's parameter table: what the host and the
// editor see of a parameter (name, label, display rule, host property), whether
// it is a session setting that every preset shares, and what its value means
// (range, curve, unit, decimals) for the engine, the texts and typed entry.
// Each product names the engine roles of its own parameters; the row type is
// otherwise the same for every product.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "host/ParameterKind.h"

namespace qel {

enum class DisplayKind : uint8_t {
    Empty,        // no text
    Constant,     // lowText always
    Switch,       // lowText below 0.5, highText from 0.5
    ThreeWay,     // lowText below firstThreshold, midText below secondThreshold, else highText
    ChannelPair,  // a stereo / mono text read together with a second value (the product decides)
    Number,       // the display value with the mapping's decimals, in the mapping's unit
    OverCount,    // the display value as the plain float-to-text shows it (3.000000)
};

struct DisplayRule {
    DisplayKind kind = DisplayKind::Empty;
    const char* lowText = "";
    const char* midText = "";
    const char* highText = "";
    float firstThreshold = 0.0f;
    float secondThreshold = 0.0f;
};

constexpr DisplayRule emptyText() { return {}; }
constexpr DisplayRule constantText(const char* text)
{
    return {DisplayKind::Constant, text, "", "", 0.0f, 0.0f};
}
constexpr DisplayRule switchText(const char* off, const char* on)
{
    return {DisplayKind::Switch, off, "", on, 0.5f, 0.5f};
}
constexpr DisplayRule threeWayText(const char* low, float firstThreshold, const char* mid,
                                   float secondThreshold, const char* high)
{
    return {DisplayKind::ThreeWay, low, mid, high, firstThreshold, secondThreshold};
}
constexpr DisplayRule channelPairText(const char* mono, const char* stereo, const char* split)
{
    return {DisplayKind::ChannelPair, mono, split, stereo, 0.5f, 0.333f};
}
constexpr DisplayRule numberText() { return {DisplayKind::Number, "", "", "", 0.0f, 0.0f}; }
constexpr DisplayRule overCountText() { return {DisplayKind::OverCount, "", "", "", 0.0f, 0.0f}; }

// How the display value follows the normalised value x, from `low` at 0 to
// `high` at 1. The engine derives its gains, frequencies and times from the
// same curve, so each range is written once, here.
enum class Curve : uint8_t {
    None,                 // no range: the product answers the display value itself
    Linear,               // low + (high - low) x
    Exponential,          // low (high / low)^x
    PowerOfLow,           // low^(1 - x), rising to 1 at the top (high is 1)
    ExponentialFromZero,  // (high + 1)^x - 1, from 0 (low is 0)
    Steps,                // low + round((high - low) x): whole steps
};

// The unit of the display value, and how its number text derives from it.
enum class Unit : uint8_t {
    None,
    Decibels,  // a level in dB; the engine's gain doubles every 6 dB
    Gain,      // a linear gain; its text shows it in dB (6 dB per doubling), "-oo" for none
    Percent,
    Fraction,  // 0..1; its text shows it in percent
    Hertz,
    Milliseconds,
    Factor,  // a multiplier of a time
    Samples,
};

// What widens or narrows a range: a product's fine-tune control scales some
// decibel ranges by its factor r, or by the square root of r.
enum class RangeScale : uint8_t { Fixed, FineTune, RootOfFineTune };

struct ValueMapping {
    Curve curve = Curve::None;
    double low = 0.0;
    double high = 0.0;
    Unit unit = Unit::None;
    // Digits behind the point in the number text.
    int8_t decimals = 0;
    RangeScale scale = RangeScale::Fixed;
    // Digits behind the point when the editor offers the value for typing;
    // negative when the parameter takes no typed value.
    int8_t entryDecimals = -1;
};

constexpr ValueMapping noRange() { return {}; }
constexpr ValueMapping linear(double low, double high, Unit unit, int8_t decimals)
{
    return {Curve::Linear, low, high, unit, decimals, RangeScale::Fixed, -1};
}
constexpr ValueMapping exponential(double low, double high, Unit unit, int8_t decimals)
{
    return {Curve::Exponential, low, high, unit, decimals, RangeScale::Fixed, -1};
}
constexpr ValueMapping powerOfLow(double low, Unit unit, int8_t decimals)
{
    return {Curve::PowerOfLow, low, 1.0, unit, decimals, RangeScale::Fixed, -1};
}
constexpr ValueMapping exponentialFromZero(double high, Unit unit, int8_t decimals)
{
    return {Curve::ExponentialFromZero, 0.0, high, unit, decimals, RangeScale::Fixed, -1};
}
constexpr ValueMapping steps(double low, double high, Unit unit, int8_t decimals)
{
    return {Curve::Steps, low, high, unit, decimals, RangeScale::Fixed, -1};
}
// Modifiers wrapped around a mapping: scaledBy(linear(-24, 24, ...), RangeScale::FineTune).
constexpr ValueMapping scaledBy(ValueMapping mapping, RangeScale scale)
{
    mapping.scale = scale;
    return mapping;
}
constexpr ValueMapping typedWith(ValueMapping mapping, int8_t entryDecimals)
{
    mapping.entryDecimals = entryDecimals;
    return mapping;
}

template <typename Role> struct ParameterTableRow {
    int32_t index;
    Role role;
    const char* name;
    const char* label;
    DisplayRule display;
    bool global;         // a session setting: written into every preset when it changes
    ParameterKind kind;  // how a host steps it
    ValueMapping mapping;
};

// Row i of a table must describe parameter index i.
template <typename Rows> constexpr bool rowsAreIndexed(const Rows& rows)
{
    for (std::size_t position = 0; position < rows.size(); ++position) {
        if (rows[position].index != static_cast<int32_t>(position))
            return false;
    }
    return true;
}

// The row of index, or `outside` for an index the table does not hold.
template <typename Row>
constexpr const Row& rowOf(std::span<const Row> rows, int32_t index, const Row& outside)
{
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size())
        return outside;
    return rows[static_cast<std::size_t>(index)];
}

// The index that carries role, or -1 when the table has none.
template <typename Row, typename Role> constexpr int32_t indexOfRole(std::span<const Row> rows, Role role)
{
    for (const Row& row : rows) {
        if (row.role == role)
            return row.index;
    }
    return -1;
}

// The indices a table marks global, in table order: the list the preset
// system spreads into every preset.
template <const auto& table> constexpr auto globalIndicesOf()
{
    constexpr auto count = static_cast<std::size_t>(
        std::count_if(table.begin(), table.end(), [](const auto& row) { return row.global; }));
    std::array<int32_t, count> indices{};
    std::size_t next = 0;
    for (const auto& row : table) {
        if (row.global)
            indices[next++] = row.index;
    }
    return indices;
}

}  // namespace qel
