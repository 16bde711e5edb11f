/*
 * Builds the Ambermill2 edition as one compile-time constant: identity strings, the 58-row
 * parameter table, the factory preset bank, ring size and latency figures. Its latency arithmetic
 * is checked at compile time, and the constant is handed out by reference.
 */
#include "ambermill2/Ambermill2Edition.h"

#include <algorithm>
#include <array>

#include "ambermill2/Ambermill2FactoryPresets.h"
#include "ambermill2/Ambermill2Parameters.h"
#include "dsp/Oversampler2x.h"
#include "host/ProductIdentity.h"
#include "host/VstAbi.h"

namespace qel {

namespace {

constexpr auto kGlobalParameters = globalIndicesOf<kAmbermill2Parameters>();

constexpr Edition kAmbermill2{
    .uniqueId = vst::fourCharCode('Q', 'l', 'A', '2'),
    .effectName = "Qel Ambermill2",
    .productString = "Qel Ambermill2 - analog saturation & compression emulator",
    .vendorString = kVendorString,
    .vendorVersion = kVendorVersion,
    .parameters = kAmbermill2Parameters,
    .presets = PresetSystemProduct{kAmbermill2PresetCount, kAmbermill2ParameterCount, kGlobalParameters,
                                   ambermill2FactoryPresets()},
    .ringSizeBelow50kHz = 512,
    // The oversampler's halfband pair plus the one sample that every path
    // adds beyond the ring (N + 127 samples in all).
    .latencyBeyondRing = Oversampler2x::latencySamples + 1,
    .hasOversampling = true,
    .passedChannelTakesOutputGain = true,
    .settingsSubKey = "Ambermill20",
    .presetStateSubKey = "Ambermill20",
};

// 639 is the 512-sample ring plus 127; the 96 kHz and 192 kHz checks work out as 1024 + 127 and
// 2048 + 127.
static_assert(kAmbermill2.latencySamples(44100.0) == 639);
static_assert(kAmbermill2.latencySamples(96000.0) == 1151);
static_assert(kAmbermill2.latencySamples(192000.0) == 2175);
static_assert(kAmbermill2.largestRingSize() == 2048);

}  // namespace

// Every caller gets the same static instance, which lives for the whole program.
const Edition& ambermill2Edition() { return kAmbermill2; }

}  // namespace qel
