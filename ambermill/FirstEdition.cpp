#include "ambermill/FirstEdition.h"

#include <algorithm>

#include "ambermill/AmbermillFactoryPresets.h"
#include "ambermill/FirstEditionParameters.h"
#include "host/ProductIdentity.h"
#include "host/VstAbi.h"

namespace qel {

namespace {

constexpr auto kGlobalParameters = globalIndicesOf<kFirstEditionParameters>();

constexpr Edition kFirstEdition{
    .uniqueId = vst::fourCharCode('Q', 'l', 'A', '1'),
    .effectName = "Qel Ambermill",
    .productString = "Qel Ambermill - analog saturation & compression emulator",
    .vendorString = kVendorString,
    .vendorVersion = kVendorVersion,
    .parameters = kFirstEditionParameters,
    .presets = PresetSystemProduct{kAmbermillPresetCount, kAmbermillParameterCount, kGlobalParameters,
                                   ambermillFactoryPresets()},
    .ringSizeBelow50kHz = 128,
    // Without oversampling every path is the kernel's ring less one sample.
    .latencyBeyondRing = -1,
    .hasOversampling = false,
    .passedChannelTakesOutputGain = false,
    // The meter and knob settings are the user's, shared by both editions;
    // the stored default bank and memories are this edition's own.
    .settingsSubKey = "Ambermill20",
    .presetStateSubKey = "Ambermill10",
};

static_assert(kFirstEdition.latencySamples(44100.0) == 127);
static_assert(kFirstEdition.latencySamples(96000.0) == 255);
static_assert(kFirstEdition.latencySamples(192000.0) == 511);
static_assert(kFirstEdition.largestRingSize() == 512);
static_assert(kFirstEdition.hostParameterCount() == 48);

}  // namespace

const Edition& firstEdition() { return kFirstEdition; }

}  // namespace qel
