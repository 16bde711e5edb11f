#include "pebblemill/Pebblemill.h"

#include <cmath>
#include <cstring>

#include "host/ParameterKind.h"
#include "presets/CPresetSystemEditor.h"
#include "pebblemill/PebblemillParameterTable.h"

namespace qel {

namespace {

static_assert(sizeof("Qel Pebblemill") <= vst::kVstMaxEffectNameLen);
static_assert(sizeof("Qel Pebblemill - analog track saturation & compression emulator") <=
              vst::kVstMaxProductStrLen);

const PresetSystemProduct kPresetSystem{
    kPebblemillPresetCount,
    kPebblemillParameterCount,
    pebblemillGlobalParameters,
    pebblemillFactoryPresets(),
};

const PebblemillParameterRow* rowOf(int32_t index)
{
    if (index < 0 || index >= kPebblemillParameterCount)
        return nullptr;
    return &pebblemillParameterTable[static_cast<std::size_t>(index)];
}

// A normalised value as the plug-in keeps it: 0..1, a NaN as 0.
float normalised(float value)
{
    if (std::isnan(value))
        return 0.0f;
    return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
}

// Both channels from input to output; null inputs give silence, null
// outputs are skipped, and the same buffer in and out is left alone.
template <typename Sample>
void passThrough(Sample** inputs, Sample** outputs, int32_t sampleFrames)
{
    if (outputs == nullptr || sampleFrames <= 0)
        return;
    const std::size_t bytes = static_cast<std::size_t>(sampleFrames) * sizeof(Sample);
    for (int channel = 0; channel < 2; ++channel) {
        Sample* output = outputs[channel];
        if (output == nullptr)
            continue;
        const Sample* input = inputs != nullptr ? inputs[channel] : nullptr;
        if (input == nullptr)
            std::memset(output, 0, bytes);
        else if (input != output)
            std::memmove(output, input, bytes);
    }
}

}  // namespace

Pebblemill::Pebblemill(vst::HostCallback callback)
    : CPresetSystemEffect(callback, kPresetSystem)
{
    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing(true);
    canDoubleReplacing(true);
    setUniqueID(kPebblemillIdentity.uniqueId);
    reportLatency();
    // The editor object carries the stored defaults, memories and folders;
    // it registers itself, which sets the has-editor flag.
    new CPresetSystemEditor(this, "Pebblemill10");
    loadStoredDefaults();
    selectPreset(0);
    suspend();
}

void Pebblemill::setParameter(int32_t index, float value)
{
    if (rowOf(index) == nullptr)
        return;
    const float kept = normalised(value);
    parameterValues[static_cast<std::size_t>(index)].store(kept, std::memory_order_relaxed);
    writeThrough(index, kept);
}

float Pebblemill::getParameter(int32_t index)
{
    if (rowOf(index) == nullptr)
        return 0.0f;
    return parameterValues[static_cast<std::size_t>(index)].load(std::memory_order_relaxed);
}

void Pebblemill::getParameterName(int32_t index, char* text)
{
    const PebblemillParameterRow* row = rowOf(index);
    copyText(text, row != nullptr ? row->name : "", kParameterTextCapacity);
}

void Pebblemill::getParameterLabel(int32_t index, char* text)
{
    const PebblemillParameterRow* row = rowOf(index);
    copyText(text, row != nullptr ? row->label : "", kParameterTextCapacity);
}

void Pebblemill::getParameterDisplay(int32_t index, char* text)
{
    if (text == nullptr)
        return;
    if (rowOf(index) == nullptr) {
        copyText(text, "", kParameterTextCapacity);
        return;
    }
    floatToText(getParameter(index), text, static_cast<int32_t>(kParameterTextCapacity) - 1);
}

bool Pebblemill::getParameterProperties(int32_t index, vst::VstParameterProperties* properties)
{
    const PebblemillParameterRow* row = rowOf(index);
    return row != nullptr && describeParameterKind(row->kind, properties);
}

bool Pebblemill::getEffectName(char* text)
{
    copyText(text, kPebblemillIdentity.effectName, vst::kVstMaxEffectNameLen);
    return true;
}

bool Pebblemill::getVendorString(char* text)
{
    copyText(text, kVendorString, vst::kVstMaxVendorStrLen);
    return true;
}

bool Pebblemill::getProductString(char* text)
{
    copyText(text, kPebblemillIdentity.productString, vst::kVstMaxProductStrLen);
    return true;
}

void Pebblemill::suspend() { reportLatency(); }

void Pebblemill::resume() { reportLatency(); }

double Pebblemill::latencyMs() const
{
    double rate = sampleRate;
    if (!(rate >= 20000.0 && rate <= 200000.0))
        rate = 44100.0;
    return latencySamples() * 1000.0 / rate;
}

void Pebblemill::processReplacing(float** inputs, float** outputs, int32_t sampleFrames)
{
    passThrough(inputs, outputs, sampleFrames);
}

void Pebblemill::processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames)
{
    passThrough(inputs, outputs, sampleFrames);
}

}  // namespace qel
