// The meter settings Pebblemill shares with Ambermill2: read at construction
// from Ambermill2's key, so that what the user set in either product holds in
// the next instance of both, and written back at destruction. The knob mode
// is read but only Ambermill2 writes it. Control thread only.
#include "pebblemill/Pebblemill.h"

#include <array>

#include "platform/SettingsKey.h"

namespace qel {

namespace {

constexpr const char* kSharedSettingsKey = "Ambermill20";

struct StoredSetting {
    const char* valueName;
    int32_t index;
    float defaultValue;
    bool written;
};

// In reading and writing order.
constexpr std::array<StoredSetting, 6> kStoredSettings{{
    {"vuintegration", pebblemill::kVuIntegration, 0.5f, true},  // 300 ms
    {"vureference", pebblemill::kVuReference, 0.41f, true},     // about -14.3 dBFS
    {"ppmintegration", pebblemill::kPpmIntegration, 0.5f, true},
    {"ppmreturn", pebblemill::kPpmReturn, 0.5f, true},              // 1000 ms
    {"overcounter", pebblemill::kOverIndicator, 0.2222222f, true},  // three samples
    {"knobmode", pebblemill::kKnobMode, 1.0f, false},               // linear
}};

float withinRange(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

}  // namespace

void Pebblemill::readSettings()
{
    const SettingsKey key = SettingsKey::open(kSharedSettingsKey, false);
    for (const StoredSetting& setting : kStoredSettings) {
        float value = setting.defaultValue;
        // Missing, unreadable, of another size than 4 bytes, or not a number:
        // the default stands.
        if (key.isOpen() && key.queryFloat(setting.valueName, value))
            value = withinRange(value);
        // The mapping alone: a setting is no preset value and no editor exists yet.
        applyParameter(setting.index, value);
    }
}

void Pebblemill::writeSettings()
{
    SettingsKey key = SettingsKey::open(kSharedSettingsKey, true);
    if (!key.isOpen())
        return;
    for (const StoredSetting& setting : kStoredSettings) {
        if (setting.written)
            key.setFloat(setting.valueName, getParameter(setting.index));
    }
}

}  // namespace qel
