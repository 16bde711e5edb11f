// Everything `qelhost info` reports about a plug-in, read through the
// dispatcher of a running instance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class PluginHost;

struct ParameterInfo {
    int32_t index = 0;
    std::string name;
    std::string label;
    std::string display;
    float value = 0.0f;
    // From effGetParameterProperties: a switch, an integer range, or neither.
    bool isSwitch = false;
    bool isInteger = false;
    int32_t minInteger = 0;
    int32_t maxInteger = 0;

    // "switch", "int 0..2" or "continuous".
    std::string kindText() const;
};

struct PluginInfo {
    std::string path;
    std::string effectName;
    std::string productString;
    std::string vendorString;
    int32_t vendorVersion = 0;
    int32_t uniqueId = 0;
    int32_t version = 0;
    int32_t category = 0;
    int32_t vstVersion = 0;
    int32_t inputs = 0;
    int32_t outputs = 0;
    int32_t flags = 0;
    int32_t programs = 0;
    int32_t initialDelay = 0;
    float sampleRate = 0.0f;
    std::vector<ParameterInfo> parameters;
    std::vector<std::string> presets;

    // Reads everything from a started instance.
    static PluginInfo collect(PluginHost& host);

    // The four characters of the unique ID, or its hex form when one of them
    // is not printable.
    std::string uniqueIdText() const;
    std::string categoryText() const;
    // Names of the set flags; unknown bits as hex numbers.
    std::vector<std::string> flagNames() const;
    double latencyMs() const;
};

}  // namespace qel
