// What each built plug-in must show a host, one row per product, and where
// its library was built. Ambermill2 is listed once its library is built.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ambermill/AmbermillFactoryPresets.h"
#include "ambermill2/Ambermill2FactoryPresets.h"
#include "pebblemill/PebblemillFactoryPresets.h"

namespace qel::integration {

struct ProductExpectation {
    std::string product;  // test-name friendly
    std::string libraryPath;
    std::string uniqueId;  // four characters
    std::string effectName;
    std::string productString;
    int32_t parameterCount;
    int32_t presetCount;
    std::span<const FactoryPresetRow> factoryPresets;
    std::vector<int32_t> switches;  // integer 0..1 with the switch flag
    std::vector<int32_t> choices0To2;
    std::vector<int32_t> choices0To3;
    // Reported latency after a start at 44100, 96000 and 192000 Hz.
    int32_t latency44100;
    int32_t latency96000;
    int32_t latency192000;
    std::string processName;  // the name of parameter 0, blanks included
    std::string settingsKey;  // the product's key in the per-user store
};

inline std::vector<ProductExpectation> allProducts()
{
    std::vector<ProductExpectation> products;
    // One product per statement, its fields in the record's order.
    // clang-format off
    products.push_back({"Ambermill2", QEL_AMBERMILL2_LIBRARY, "QlA2", "Qel Ambermill2",
                        "Qel Ambermill2 - analog saturation & compression emulator", 42, 30,
                        ambermill2FactoryPresets(), {0, 1, 2, 3, 22, 25, 26, 27, 28, 29}, {21}, {24},
                        639, 1151, 2175, " Process ", "Ambermill20"});
    products.push_back({"Ambermill", QEL_AMBERMILL_LIBRARY, "QlA1", "Qel Ambermill",
                        "Qel Ambermill - analog saturation & compression emulator", 48, 30,
                        ambermillFactoryPresets(), {0, 1, 2, 3, 22, 31, 32, 33, 34, 35}, {21}, {28},
                        127, 255, 511, " Process ", "Ambermill10"});
    products.push_back({"Pebblemill", QEL_PEBBLEMILL_LIBRARY, "QlB1", "Qel Pebblemill",
                        "Qel Pebblemill - analog track saturation & compression emulator", 22, 13,
                        pebblemillFactoryPresets(), {0, 1, 2, 3, 15, 17}, {14}, {}, 63, 127, 255, "Process", "Pebblemill10"});
    // clang-format on
    return products;
}

// Test names and messages show the product, not the bytes of the row.
inline void PrintTo(const ProductExpectation& expectation, std::ostream* stream)
{
    *stream << expectation.product;
}

inline std::string productName(const ::testing::TestParamInfo<ProductExpectation>& info)
{
    return info.param.product;
}

}  // namespace qel::integration
