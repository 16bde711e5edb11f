// The six meter and knob settings that belong to the user rather than to a
// project, as the whole family stores them: each a 4-byte float under a
// product's settings key, read once when an instance is made and written
// once when it goes. Pebblemill reads and writes Ambermill2's key, so what
// the user sets in either holds in the next instance of both. Control
// thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace qel {

enum class MeterKnobSetting : int32_t {
    VuIntegration,
    VuReference,
    PpmIntegration,
    PpmReturn,
    OverIndicator,
    KnobMode,
};

inline constexpr std::size_t kMeterKnobSettingCount = 6;

// Their normalised values, by MeterKnobSetting.
using MeterKnobValues = std::array<float, kMeterKnobSettingCount>;

// In the order they are read and applied.
inline constexpr std::array<MeterKnobSetting, kMeterKnobSettingCount> kMeterKnobReadOrder{
    MeterKnobSetting::VuIntegration, MeterKnobSetting::VuReference,   MeterKnobSetting::PpmIntegration,
    MeterKnobSetting::PpmReturn,     MeterKnobSetting::OverIndicator, MeterKnobSetting::KnobMode};

// The values stored under subKey, each held inside 0..1. A value that is
// missing, unreadable, of another size than 4 bytes or not a number reads
// as its default.
MeterKnobValues readMeterKnobSettings(const char* subKey);

// Writes the named settings under subKey, in the order given. Nothing is
// written when the key cannot be opened.
void writeMeterKnobSettings(const char* subKey, std::span<const MeterKnobSetting> written,
                            const MeterKnobValues& values);

// The value name a setting is stored under and its default.
const char* meterKnobValueName(MeterKnobSetting setting);
float meterKnobDefault(MeterKnobSetting setting);

}  // namespace qel
