// The six meter and knob settings that belong to the user rather than to a
// project: read once at construction, written once at destruction, each a
// 4-byte float under the edition's settings key. Control thread only.
#include "ambermill2/Ambermill.h"

#include <array>

#include "platform/SettingsKey.h"

namespace qel {

namespace {

struct StoredSetting {
    const char* valueName;
    ParameterRole role;
    float defaultValue;
};

// In reading order.
constexpr std::array<StoredSetting, 6> kStoredSettings{{
    {"vuintegration", ParameterRole::VuIntegration, 0.5f},  // 300 ms
    {"vureference", ParameterRole::VuReference, 0.41f},     // about -14.3 dBFS
    {"ppmintegration", ParameterRole::PpmIntegration, 0.5f},
    {"ppmreturn", ParameterRole::PpmReturn, 0.5f},              // 1000 ms
    {"overcounter", ParameterRole::OverIndicator, 0.2222222f},  // three samples
    {"knobmode", ParameterRole::KnobMode, 1.0f},                // linear
}};

// The order they are written in at destruction.
constexpr std::array<ParameterRole, 6> kWriteOrder{
    ParameterRole::VuIntegration, ParameterRole::VuReference, ParameterRole::PpmIntegration,
    ParameterRole::PpmReturn,     ParameterRole::KnobMode,    ParameterRole::OverIndicator};

const StoredSetting& settingFor(ParameterRole role)
{
    for (const StoredSetting& setting : kStoredSettings) {
        if (setting.role == role)
            return setting;
    }
    return kStoredSettings.front();
}

}  // namespace

void Ambermill::readSettings()
{
    const SettingsKey key = SettingsKey::open(editionInUse.settingsSubKey, false);
    for (const StoredSetting& setting : kStoredSettings) {
        float value = setting.defaultValue;
        // Missing, unreadable, of another size than 4 bytes, or not a number:
        // the default stands.
        if (key.isOpen())
            key.queryFloat(setting.valueName, value);
        const int32_t index = editionInUse.indexOf(setting.role);
        if (index >= 0)
            setParameter(index, value);
    }
}

void Ambermill::writeSettings()
{
    SettingsKey key = SettingsKey::open(editionInUse.settingsSubKey, true);
    if (!key.isOpen())
        return;
    for (ParameterRole role : kWriteOrder) {
        const int32_t index = editionInUse.indexOf(role);
        if (index >= 0)
            key.setFloat(settingFor(role).valueName, getParameter(index));
    }
}

}  // namespace qel
