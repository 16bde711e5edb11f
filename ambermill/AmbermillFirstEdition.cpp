/*
 * The first edition as the host sees it: the parameters are answered from a 48-row table, each
 * value is kept clamped to 0..1 in an atomic array, and audio is copied from input to output
 * unchanged at both sample widths. The constructor sets the two-in, two-out layout and the
 * identity, attaches the preset-system editor, loads the stored defaults, selects preset 0 and
 * ends suspended. Rate changes go through suspend and resume, which keep the rate within 22050 to
 * 192000 Hz and report a latency of ring size minus one. Every method that takes an index checks
 * it through rowOf first.
 */
#include "ambermill/AmbermillFirstEdition.h"

#include <cmath>
#include <cstring>

#include "ambermill/AmbermillFirstEditionParameterTable.h"
#include "host/ParameterKind.h"
#include "presets/CPresetSystemEditor.h"

namespace qel {

namespace {

// The same texts that kAmbermillFirstEditionIdentity holds, measured with their terminating zero
// against the host's buffer sizes, so a name that would be cut short fails the build.
static_assert(sizeof("Qel Ambermill") <= vst::kVstMaxEffectNameLen);
static_assert(sizeof("Qel Ambermill - analog saturation & compression emulator") <= vst::kVstMaxProductStrLen);

// Suspend clamps the rate into this range, so 16000 Hz becomes 22050 and 250000 Hz becomes 192000;
// resume replaces anything still outside it with the fallback.
constexpr float kLowestRate = 22050.0f;
constexpr float kHighestRate = 192000.0f;
constexpr float kFallbackRate = 44100.0f;

const PresetSystemProduct kPresetSystem{
    kAmbermillPresetCount,
    kAmbermillParameterCount,
    ambermillGlobalParameters,
    ambermillFactoryPresets(),
};

// Null for any index outside 0..47. Row i can be returned for parameter i because the table header
// asserts that the rows are in index order.
const AmbermillFirstEditionParameterRow* rowOf(int32_t index)
{
    if (index < 0 || index >= kAmbermillParameterCount)
        return nullptr;
    return &ambermillFirstEditionParameterTable[static_cast<std::size_t>(index)];
}

// A normalised value as the plug-in keeps it: 0..1, a NaN as 0.
float normalised(float value)
{
    // A NaN fails both comparisons below and would be kept as it is, so it is mapped to 0 first.
    if (std::isnan(value))
        return 0.0f;
    // For example, -0.2 becomes 0, 1.5 becomes 1 and 0.3 stays 0.3.
    return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
}

// Both channels from input to output; null inputs give silence, null
// outputs are skipped, and the same buffer in and out is left alone.
template <typename Sample>
void passThrough(Sample** inputs, Sample** outputs, int32_t sampleFrames)
{
    if (outputs == nullptr || sampleFrames <= 0)
        return;
    // Bytes per channel; sampleFrames is positive here, so 512 float frames give 2048 bytes.
    const std::size_t bytes = static_cast<std::size_t>(sampleFrames) * sizeof(Sample);
    for (int channel = 0; channel < 2; ++channel) {
        Sample* output = outputs[channel];
        if (output == nullptr)
            continue;
        const Sample* input = inputs != nullptr ? inputs[channel] : nullptr;
        // memmove is used because it also handles input and output that overlap without being the
        // same pointer.
        if (input == nullptr)
            std::memset(output, 0, bytes);
        else if (input != output)
            std::memmove(output, input, bytes);
    }
}

}  // namespace

// Order matters: the editor is attached before loadStoredDefaults and selectPreset, and suspend
// comes last so the rate is clamped and the delay reported again for it.
AmbermillFirstEdition::AmbermillFirstEdition(vst::HostCallback callback)
    : CPresetSystemEffect(callback, kPresetSystem)
{
    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing(true);
    canDoubleReplacing(true);
    setUniqueID(kAmbermillFirstEditionIdentity.uniqueId);
    // Uses whatever rate the base holds at this point; the closing suspend reports the delay again
    // once the rate is in range.
    setInitialDelay(getLatencySamples());
    // The editor object carries the stored defaults, memories and folders;
    // it registers itself, which sets the has-editor flag.
    new CPresetSystemEditor(this, "Ambermill10");
    loadStoredDefaults();
    selectPreset(0);
    suspend();
}

// An unknown index is ignored. Otherwise the clamped value is stored, and the same value is handed
// to writeThrough.
void AmbermillFirstEdition::setParameter(int32_t index, float value)
{
    if (rowOf(index) == nullptr)
        return;
    const float kept = normalised(value);
    // Relaxed ordering is enough because each value stands alone; no other data is published with
    // it.
    parameterValues[static_cast<std::size_t>(index)].store(kept, std::memory_order_relaxed);
    writeThrough(index, kept);
}

float AmbermillFirstEdition::getParameter(int32_t index)
{
    // Unknown indices read as 0, the same value a NaN is stored as.
    if (rowOf(index) == nullptr)
        return 0.0f;
    return parameterValues[static_cast<std::size_t>(index)].load(std::memory_order_relaxed);
}

void AmbermillFirstEdition::getParameterName(int32_t index, char* text)
{
    const AmbermillFirstEditionParameterRow* row = rowOf(index);
    // An unknown index is named "-", as the spare rows are.
    copyText(text, row != nullptr ? row->name : "-", kParameterTextCapacity);
}

void AmbermillFirstEdition::getParameterLabel(int32_t index, char* text)
{
    const AmbermillFirstEditionParameterRow* row = rowOf(index);
    copyText(text, row != nullptr ? row->label : "-", kParameterTextCapacity);
}

void AmbermillFirstEdition::getParameterDisplay(int32_t index, char* text)
{
    if (text == nullptr)
        return;
    // An unknown index gets an empty display rather than a number.
    if (rowOf(index) == nullptr) {
        copyText(text, "", kParameterTextCapacity);
        return;
    }
    // Shows the stored normalised value as it is, not converted into the unit of the row's label.
    floatToText(getParameter(index), text, static_cast<int32_t>(kParameterTextCapacity) - 1);
}

bool AmbermillFirstEdition::getParameterProperties(int32_t index, vst::VstParameterProperties* properties)
{
    const AmbermillFirstEditionParameterRow* row = rowOf(index);
    // Returns false for an unknown index without touching properties; otherwise
    // describeParameterKind fills them in from the row's kind.
    return row != nullptr && describeParameterKind(row->kind, properties);
}

bool AmbermillFirstEdition::getEffectName(char* text)
{
    copyText(text, kAmbermillFirstEditionIdentity.effectName, vst::kVstMaxEffectNameLen);
    return true;
}

bool AmbermillFirstEdition::getVendorString(char* text)
{
    copyText(text, kVendorString, vst::kVstMaxVendorStrLen);
    return true;
}

bool AmbermillFirstEdition::getProductString(char* text)
{
    copyText(text, kAmbermillFirstEditionIdentity.productString, vst::kVstMaxProductStrLen);
    return true;
}

void AmbermillFirstEdition::setSampleRate(float rate)
{
    // The raw rate is stored first and suspend then clamps it: 250000 Hz becomes 192000, giving
    // ring 512 and latency 511.
    AudioEffect::setSampleRate(rate);
    suspend();
    resume();
}

void AmbermillFirstEdition::suspend()
{
    // The engine never sees a rate outside the range its coefficients are
    // designed for; a rate that is not a number is no rate at all.
    if (std::isnan(sampleRate))
        sampleRate = kFallbackRate;
    // For example, 16000 Hz becomes 22050, so the ring is 128 and the latency 127 samples.
    sampleRate = sampleRate < kLowestRate ? kLowestRate : sampleRate > kHighestRate ? kHighestRate : sampleRate;
    setInitialDelay(getLatencySamples());
}

void AmbermillFirstEdition::resume()
{
    // After a suspend this test always passes. It matters when resume runs on a rate that never
    // went through suspend: such a rate, or a NaN, becomes 44100 rather than the nearest bound.
    if (!(sampleRate >= kLowestRate && sampleRate <= kHighestRate))
        sampleRate = kFallbackRate;
    setInitialDelay(getLatencySamples());
}

double AmbermillFirstEdition::getLatencyMs() const
{
    double rate = sampleRate;
    // A separate guard keeps the divisor sane; at 44100 Hz the result is 127 * 1000 / 44100, about
    // 2.88 ms, and at 96000 Hz it is 255 / 96, about 2.66 ms.
    if (!(rate >= 20000.0 && rate <= 200000.0))
        rate = kFallbackRate;
    return getLatencySamples() * 1000.0 / rate;
}

void AmbermillFirstEdition::processReplacing(float** inputs, float** outputs, int32_t sampleFrames)
{
    // Both sample widths share the same copying.
    passThrough(inputs, outputs, sampleFrames);
}

void AmbermillFirstEdition::processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames)
{
    passThrough(inputs, outputs, sampleFrames);
}

}  // namespace qel
