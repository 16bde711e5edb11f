// Construction, the reset behind suspend and resume, identity and channel
// layout. Control thread.
#include "pebblemill/Pebblemill.h"

#include "presets/EditorFactory.h"

namespace qel {

namespace {

static_assert(sizeof("Qel Pebblemill") <= vst::kVstMaxEffectNameLen);
static_assert(sizeof("Qel Pebblemill - analog track saturation & compression emulator") <=
              vst::kVstMaxProductStrLen);

const PresetSystemProduct kPresetSystem{
    kPebblemillPresetCount,
    kPebblemillParameterCount,
    kPebblemillGlobalParameters,
    pebblemillFactoryPresets(),
};

// The rates the coefficients are designed for, Hz; any other host rate
// (or one that is not a number) runs the coefficients of 44100 Hz.
constexpr float kLowestRate = 22050.0f;
constexpr float kHighestRate = 192000.0f;
constexpr float kDefaultRate = 44100.0f;

// The filter sections take a slightly wider band of host rates.
constexpr float kLowestFilterRate = 22000.0f;
constexpr float kHighestFilterRate = 200000.0f;

float rateWithin(float hostRate, float lowest, float highest)
{
    return hostRate >= lowest && hostRate <= highest ? hostRate : kDefaultRate;
}

int32_t channelCount(const vst::VstSpeakerArrangement* arrangement)
{
    return arrangement != nullptr ? arrangement->numChannels : -1;
}

}  // namespace

Pebblemill::Pebblemill(vst::HostCallback callback, EditorFactory editorFactory)
    : CPresetSystemEffect(callback, kPresetSystem)
{
    readSettings();

    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing(true);
    canDoubleReplacing(true);
    setUniqueID(kPebblemillIdentity.uniqueId);
    resetEngine();

    // The editor object carries the stored defaults, memories and folders;
    // it registers itself, which sets the has-editor flag.
    createEditor(editorFactory, *this, *this, "Pebblemill10");
    loadStoredDefaults();
    selectPreset(0);

    // At rest, as a host expects of a new plug-in.
    suspend();
}

Pebblemill::~Pebblemill() { writeSettings(); }

void Pebblemill::suspend() { resetEngine(); }

void Pebblemill::resume() { resetEngine(); }

void Pebblemill::resetEngine()
{
    // What another thread asked for while the host processed (a VU time
    // change, say) must not be lost with the rest of the reset.
    serviceResetRequests();

    // The ring follows the host rate itself; the coefficients use a rate
    // they are designed for.
    const float hostRate = sampleRate;
    const int32_t ringSize = ringSizeForRate(hostRate);
    controls.sampleRate = rateWithin(hostRate, kLowestRate, kHighestRate);
    controls.filterRate = rateWithin(hostRate, kLowestFilterRate, kHighestFilterRate);
    controls.ringSize = ringSize;
    signalPath.setRingSize(ringSize);
    setInitialDelay(ringSize - 1);

    designFilters();
    updateTimeConstants();
    serviceResetRequests();

    signalPath.clearRings();
    signalPath.resetStates();
    signalPath.resetIndices(controls.lookAheadSamples);
    signalPath.resetMeters();

    if (EditorNotifications* notifications = getEditorNotifications())
        notifications->engineReset();
}

float Pebblemill::getLatencyMs()
{
    double rate = sampleRate;
    if (!(rate >= 20000.0 && rate <= 200000.0))
        rate = kDefaultRate;
    return static_cast<float>(getLatencySamples() * 1000.0 / rate);
}

bool Pebblemill::setSpeakerArrangement(vst::VstSpeakerArrangement* input, vst::VstSpeakerArrangement* output)
{
    const int32_t inputs = channelCount(input);
    const int32_t outputs = channelCount(output);
    bool stereoIn = true;
    bool stereoOut = true;
    bool accepted = true;
    if (inputs == 1 && outputs == 1)
        stereoIn = stereoOut = false;
    else if (inputs == 1 && outputs == 2)
        stereoIn = false;
    else if (!(inputs == 2 && outputs == 2))
        accepted = false;
    controls.stereoInput = stereoIn;
    controls.stereoOutput = stereoOut;
    return accepted;
}

bool Pebblemill::getParameterProperties(int32_t index, vst::VstParameterProperties* properties)
{
    if (index < 0 || index >= kPebblemillParameterCount)
        return false;
    return describeParameterKind(pebblemillRow(index).kind, properties);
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

}  // namespace qel
