/*
 * Maps each meter and knob setting to the value name and default it is stored under, and reads or
 * writes those settings through a SettingsKey. Reading opens the key without creating it. If the
 * key is closed or a value doesn't read, the setting falls back to its default. A value that reads
 * is clamped into 0..1. Writing opens the key, creating it if needed, and stores only the settings
 * asked for.
 */
#include "platform/MeterKnobSettings.h"

#include "platform/SettingsKey.h"

namespace qel {

namespace {

struct StoredValue {
    const char* valueName;
    float defaultValue;
};

// By MeterKnobSetting.
constexpr std::array<StoredValue, kMeterKnobSettingCount> kStoredValues{{
    {"vuintegration", 0.5f},  // 300 ms
    {"vureference", 0.41f},   // about -14.3 dBFS
    {"ppmintegration", 0.5f},
    {"ppmreturn", 0.5f},          // 1000 ms
    {"overcounter", 0.2222222f},  // three samples
    {"knobmode", 1.0f},           // linear
}};

const StoredValue& storedValue(MeterKnobSetting setting)
{
    // The enum's values 0..5 index the table directly, so its rows must stay in MeterKnobSetting
    // order.
    return kStoredValues[static_cast<std::size_t>(setting)];
}

float withinRange(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

}  // namespace

const char* meterKnobValueName(MeterKnobSetting setting) { return storedValue(setting).valueName; }

float meterKnobDefault(MeterKnobSetting setting) { return storedValue(setting).defaultValue; }

MeterKnobValues readMeterKnobSettings(const char* subKey)
{
    const SettingsKey key = SettingsKey::open(subKey, false);
    MeterKnobValues values{};
    for (MeterKnobSetting setting : kMeterKnobReadOrder) {
        // queryFloat assigns only on success, so the default set here survives a failed read.
        float value = meterKnobDefault(setting);
        if (key.isOpen() && key.queryFloat(meterKnobValueName(setting), value))
            value = withinRange(value);
        values[static_cast<std::size_t>(setting)] = value;
    }
    return values;
}

void writeMeterKnobSettings(const char* subKey, std::span<const MeterKnobSetting> written,
                            const MeterKnobValues& values)
{
    SettingsKey key = SettingsKey::open(subKey, true);
    if (!key.isOpen())
        return;
    for (MeterKnobSetting setting : written)
        key.setFloat(meterKnobValueName(setting), values[static_cast<std::size_t>(setting)]);
}

}  // namespace qel
