// Building blocks of the products' factory preset tables. A table is written
// as the few parameters that differ between presets (one row per preset,
// one column per such parameter) plus the parameters that hold one value in
// every preset; everything else is 0. It is expanded at compile time into
// one full row of values per preset, which the bank stores as floats.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "presets/CPresetSystemEffect.h"

namespace qel {

// A parameter that holds the same normalised value in every factory preset.
struct FactoryConstant {
    int32_t index;
    double value;
};

// One factory preset as the table shows it: its name and the values of the
// table's columns, in column order.
template <std::size_t ColumnCount> struct FactoryPresetColumns {
    const char* name;
    std::array<double, ColumnCount> values;
};

template <std::size_t ParameterCount, std::size_t PresetCount>
using FactoryValues = std::array<std::array<double, ParameterCount>, PresetCount>;

template <std::size_t ParameterCount, std::size_t PresetCount, std::size_t ColumnCount,
          std::size_t ConstantCount>
constexpr FactoryValues<ParameterCount, PresetCount>
expandFactoryPresets(const std::array<FactoryPresetColumns<ColumnCount>, PresetCount>& rows,
                     const std::array<int32_t, ColumnCount>& columns,
                     const std::array<FactoryConstant, ConstantCount>& constants)
{
    FactoryValues<ParameterCount, PresetCount> values{};
    for (std::size_t preset = 0; preset < PresetCount; ++preset) {
        for (const FactoryConstant& constant : constants)
            values[preset][static_cast<std::size_t>(constant.index)] = constant.value;
        for (std::size_t column = 0; column < ColumnCount; ++column)
            values[preset][static_cast<std::size_t>(columns[column])] = rows[preset].values[column];
    }
    return values;
}

// True when every column and constant names a distinct preset parameter,
// every name fits the 24-byte name field with room for its terminator and
// every value is a normalised value.
template <std::size_t ParameterCount, std::size_t PresetCount, std::size_t ColumnCount,
          std::size_t ConstantCount>
constexpr bool factoryTableIsValid(const std::array<FactoryPresetColumns<ColumnCount>, PresetCount>& rows,
                                   const std::array<int32_t, ColumnCount>& columns,
                                   const std::array<FactoryConstant, ConstantCount>& constants)
{
    std::array<int, ParameterCount> uses{};
    for (int32_t index : columns) {
        if (index < 0 || static_cast<std::size_t>(index) >= ParameterCount ||
            ++uses[static_cast<std::size_t>(index)] > 1)
            return false;
    }
    for (const FactoryConstant& constant : constants) {
        const int32_t index = constant.index;
        if (index < 0 || static_cast<std::size_t>(index) >= ParameterCount ||
            ++uses[static_cast<std::size_t>(index)] > 1)
            return false;
        if (!(constant.value >= 0.0 && constant.value <= 1.0))
            return false;
    }
    for (const auto& row : rows) {
        if (row.name == nullptr || std::string_view(row.name).size() >= CPresetSystemEffect::kNameLength)
            return false;
        for (double value : row.values) {
            if (!(value >= 0.0 && value <= 1.0))
                return false;
        }
    }
    return true;
}

// The rows the preset system reads: names from the table, values from the
// expanded arrays. values must have static storage, as the rows point into it.
template <std::size_t ParameterCount, std::size_t PresetCount, typename NamedRow>
constexpr std::array<FactoryPresetRow, PresetCount>
factoryPresetRows(const std::array<NamedRow, PresetCount>& rows,
                  const FactoryValues<ParameterCount, PresetCount>& values)
{
    std::array<FactoryPresetRow, PresetCount> result{};
    for (std::size_t preset = 0; preset < PresetCount; ++preset)
        result[preset] = FactoryPresetRow{rows[preset].name, values[preset].data()};
    return result;
}

}  // namespace qel
