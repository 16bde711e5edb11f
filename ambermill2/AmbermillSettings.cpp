// The six meter and knob settings under the edition's settings key: read at
// construction through set-parameter (so they reach every preset like any
// session setting), written at destruction. Control thread only.
#include "ambermill2/Ambermill.h"

#include <array>
#include <span>

#include "platform/MeterKnobSettings.h"

namespace qel {

namespace {

ParameterRole roleOf(MeterKnobSetting setting)
{
    switch (setting) {
    case MeterKnobSetting::VuIntegration:
        return ParameterRole::VuIntegration;
    case MeterKnobSetting::VuReference:
        return ParameterRole::VuReference;
    case MeterKnobSetting::PpmIntegration:
        return ParameterRole::PpmIntegration;
    case MeterKnobSetting::PpmReturn:
        return ParameterRole::PpmReturn;
    case MeterKnobSetting::OverIndicator:
        return ParameterRole::OverIndicator;
    case MeterKnobSetting::KnobMode:
        return ParameterRole::KnobMode;
    }
    return ParameterRole::KnobMode;
}

// Ambermill writes all six, the knob mode before the over indicator.
constexpr std::array<MeterKnobSetting, kMeterKnobSettingCount> kWriteOrder{
    MeterKnobSetting::VuIntegration, MeterKnobSetting::VuReference, MeterKnobSetting::PpmIntegration,
    MeterKnobSetting::PpmReturn,     MeterKnobSetting::KnobMode,    MeterKnobSetting::OverIndicator};

}  // namespace

void Ambermill::readSettings()
{
    const MeterKnobValues values = readMeterKnobSettings(editionInUse.settingsSubKey);
    for (MeterKnobSetting setting : kMeterKnobReadOrder) {
        const int32_t index = editionInUse.indexOf(roleOf(setting));
        if (index >= 0)
            setParameter(index, values[static_cast<std::size_t>(setting)]);
    }
}

void Ambermill::writeSettings()
{
    // Only what the edition has a parameter for.
    std::array<MeterKnobSetting, kMeterKnobSettingCount> written{};
    std::size_t count = 0;
    MeterKnobValues values{};
    for (MeterKnobSetting setting : kWriteOrder) {
        const int32_t index = editionInUse.indexOf(roleOf(setting));
        if (index < 0)
            continue;
        written[count++] = setting;
        values[static_cast<std::size_t>(setting)] = getParameter(index);
    }
    writeMeterKnobSettings(editionInUse.settingsSubKey, std::span(written.data(), count), values);
}

}  // namespace qel
