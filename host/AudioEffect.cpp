#include "host/AudioEffect.h"

#include <cstring>
#include <limits>

#include "host/AEffEditor.h"

namespace qel {

namespace {

AudioEffect* effectOf(vst::AEffect* record)
{
    return record != nullptr ? static_cast<AudioEffect*>(record->object) : nullptr;
}

intptr_t dispatchEntry(vst::AEffect* record, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                       float opt)
{
    AudioEffect* effect = effectOf(record);
    if (effect == nullptr)
        return 0;
    intptr_t answer = effect->dispatcher(opcode, index, value, ptr, opt);
    if (opcode == vst::effClose) {
        delete effect;
        return 1;
    }
    return answer;
}

void processEntry(vst::AEffect* record, float** inputs, float** outputs, int32_t sampleFrames)
{
    if (AudioEffect* effect = effectOf(record))
        effect->process(inputs, outputs, sampleFrames);
}

void processReplacingEntry(vst::AEffect* record, float** inputs, float** outputs, int32_t sampleFrames)
{
    if (AudioEffect* effect = effectOf(record))
        effect->processReplacing(inputs, outputs, sampleFrames);
}

void processDoubleReplacingEntry(vst::AEffect* record, double** inputs, double** outputs,
                                 int32_t sampleFrames)
{
    if (AudioEffect* effect = effectOf(record))
        effect->processDoubleReplacing(inputs, outputs, sampleFrames);
}

void setParameterEntry(vst::AEffect* record, int32_t index, float value)
{
    if (AudioEffect* effect = effectOf(record))
        effect->setParameter(index, value);
}

float getParameterEntry(vst::AEffect* record, int32_t index)
{
    AudioEffect* effect = effectOf(record);
    return effect != nullptr ? effect->getParameter(index) : 0.0f;
}

}  // namespace

void copyText(char* dest, const char* src, std::size_t capacity)
{
    if (dest == nullptr || capacity == 0)
        return;
    std::size_t length = src != nullptr ? strnlen(src, capacity - 1) : 0;
    if (length > 0)
        std::memcpy(dest, src, length);
    dest[length] = '\0';
}

AudioEffect::AudioEffect(vst::HostCallback callback, int32_t programs, int32_t params)
    : hostCallback(callback), numPrograms(programs), numParams(params)
{
    std::memset(&effectRecord, 0, sizeof(effectRecord));
    effectRecord.magic = vst::kEffectMagic;
    effectRecord.dispatcher = dispatchEntry;
    effectRecord.process = processEntry;
    effectRecord.setParameter = setParameterEntry;
    effectRecord.getParameter = getParameterEntry;
    effectRecord.numPrograms = programs;
    effectRecord.numParams = params;
    effectRecord.numInputs = 1;
    effectRecord.numOutputs = 2;
    effectRecord.flags = vst::effFlagsCanReplacing;
    effectRecord.ioRatio = 1.0f;
    effectRecord.object = this;
    effectRecord.uniqueID = vst::fourCharCode('N', 'o', 'E', 'f');
    effectRecord.version = 1;
    effectRecord.processReplacing = processReplacingEntry;
    effectRecord.processDoubleReplacing = processDoubleReplacingEntry;
}

AudioEffect::~AudioEffect()
{
    delete editor;
    editor = nullptr;
}

void AudioEffect::setFlag(int32_t flag, bool state)
{
    if (state)
        effectRecord.flags |= flag;
    else
        effectRecord.flags &= ~flag;
}

void AudioEffect::setEditor(AEffEditor* newEditor)
{
    editor = newEditor;
    setFlag(vst::effFlagsHasEditor, editor != nullptr);
}

intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case vst::effOpen:
        open();
        return 0;
    case vst::effClose:
        close();
        return 0;
    case vst::effSetProgram:
        // Negative program numbers are as foreign as too large ones.
        if (value >= 0 && value < numPrograms)
            setProgram(static_cast<int32_t>(value));
        return 0;
    case vst::effGetProgram:
        return getProgram();
    case vst::effSetProgramName:
        if (text != nullptr)
            setProgramName(text);
        return 0;
    case vst::effGetProgramName:
        if (text != nullptr)
            getProgramName(text);
        return 0;
    case vst::effGetParamLabel:
        if (text != nullptr)
            getParameterLabel(index, text);
        return 0;
    case vst::effGetParamDisplay:
        if (text != nullptr)
            getParameterDisplay(index, text);
        return 0;
    case vst::effGetParamName:
        if (text != nullptr)
            getParameterName(index, text);
        return 0;
    case vst::effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case vst::effSetBlockSize:
        if (value >= 0 && value <= std::numeric_limits<int32_t>::max())
            setBlockSize(static_cast<int32_t>(value));
        return 0;
    case vst::effMainsChanged:
        if (value == 0)
            suspend();
        else
            resume();
        return 0;
    case vst::effEditGetRect:
        if (editor != nullptr && ptr != nullptr)
            return editor->getRect(static_cast<vst::ERect**>(ptr)) ? 1 : 0;
        return 0;
    case vst::effEditOpen:
        return editor != nullptr && editor->open(ptr) ? 1 : 0;
    case vst::effEditClose:
        if (editor != nullptr)
            editor->close();
        return 0;
    case vst::effEditIdle:
        if (editor != nullptr)
            editor->idle();
        return 0;
    case vst::effIdentify:
        return vst::fourCharCode('N', 'v', 'E', 'f');
    case vst::effGetChunk:
        if (ptr == nullptr)
            return 0;
        return getChunk(static_cast<void**>(ptr), index != 0);
    case vst::effSetChunk: {
        // A size that does not fit 32 bits must not wrap into a plausible one.
        int32_t size = value >= 0 && value <= std::numeric_limits<int32_t>::max()
                           ? static_cast<int32_t>(value)
                           : -1;
        return setChunk(ptr, size, index != 0);
    }
    default:
        return 0;
    }
}

void AudioEffect::process(float**, float**, int32_t) {}
void AudioEffect::processReplacing(float**, float**, int32_t) {}
void AudioEffect::processDoubleReplacing(double**, double**, int32_t) {}
void AudioEffect::setParameter(int32_t, float) {}
float AudioEffect::getParameter(int32_t) { return 0.0f; }

void AudioEffect::setParameterAutomated(int32_t index, float value)
{
    setParameter(index, value);
    if (hostCallback != nullptr)
        callHost(vst::audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::setProgramName(char*) {}
void AudioEffect::getProgramName(char* name) { copyText(name, "", 1); }
void AudioEffect::getParameterLabel(int32_t, char* label) { copyText(label, "", 1); }
void AudioEffect::getParameterDisplay(int32_t, char* text) { copyText(text, "", 1); }
void AudioEffect::getParameterName(int32_t, char* text) { copyText(text, "", 1); }
int32_t AudioEffect::getChunk(void**, bool) { return 0; }
int32_t AudioEffect::setChunk(void*, int32_t, bool) { return 0; }

intptr_t AudioEffect::callHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    return hostCallback != nullptr ? hostCallback(&effectRecord, opcode, index, value, ptr, opt) : 0;
}

int32_t AudioEffect::getMasterVersion()
{
    return static_cast<int32_t>(callHost(vst::audioMasterVersion));
}

bool AudioEffect::beginEdit(int32_t index) { return callHost(vst::audioMasterBeginEdit, index) != 0; }
bool AudioEffect::endEdit(int32_t index) { return callHost(vst::audioMasterEndEdit, index) != 0; }

// The host answers 0 for a connected pin; without a host every pin counts
// as connected.
bool AudioEffect::isInputConnected(int32_t input)
{
    return callHost(vst::audioMasterPinConnected, input, 0) == 0;
}

bool AudioEffect::isOutputConnected(int32_t output)
{
    return callHost(vst::audioMasterPinConnected, output, 1) == 0;
}

intptr_t AudioEffect::updateDisplay() { return callHost(vst::audioMasterUpdateDisplay); }

}  // namespace qel
