// The meter settings Pebblemill shares with Ambermill2: read at construction
// from Ambermill2's key, so that what the user set in either product holds in
// the next instance of both, and written back at destruction. The knob mode
// is read but only Ambermill2 writes it. Control thread only.
#include "pebblemill/Pebblemill.h"

#include <array>

#include "platform/MeterKnobSettings.h"

namespace qel {

namespace {

constexpr const char* kSharedSettingsKey = "Ambermill20";

// By MeterKnobSetting.
constexpr std::array<int32_t, kMeterKnobSettingCount> kIndexOf{
    pebblemillIndexOf(PebblemillRole::VuIntegration), pebblemillIndexOf(PebblemillRole::VuReference),
    pebblemillIndexOf(PebblemillRole::PpmIntegration), pebblemillIndexOf(PebblemillRole::PpmReturn),
    pebblemillIndexOf(PebblemillRole::OverIndicator),  pebblemillIndexOf(PebblemillRole::KnobMode)};

constexpr std::array<MeterKnobSetting, 5> kWritten{
    MeterKnobSetting::VuIntegration, MeterKnobSetting::VuReference, MeterKnobSetting::PpmIntegration,
    MeterKnobSetting::PpmReturn, MeterKnobSetting::OverIndicator};

}  // namespace

void Pebblemill::readSettings()
{
    const MeterKnobValues values = readMeterKnobSettings(kSharedSettingsKey);
    // The mapping alone: a setting is no preset value and no editor exists yet.
    for (MeterKnobSetting setting : kMeterKnobReadOrder) {
        const auto slot = static_cast<std::size_t>(setting);
        applyParameter(pebblemillRow(kIndexOf[slot]), values[slot]);
    }
}

void Pebblemill::writeSettings()
{
    MeterKnobValues values{};
    for (MeterKnobSetting setting : kWritten) {
        const auto slot = static_cast<std::size_t>(setting);
        values[slot] = getParameter(kIndexOf[slot]);
    }
    writeMeterKnobSettings(kSharedSettingsKey, kWritten, values);
}

}  // namespace qel
