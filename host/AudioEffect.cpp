#include "host/AudioEffect.h"

#include <algorithm>
#include <cmath>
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

// A block skipped while a structural change is under way: the replacing
// calls owe the host their outputs, so they get silence.
template <typename Sample> void silence(const vst::AEffect& record, Sample** outputs, int32_t sampleFrames)
{
    if (outputs == nullptr || sampleFrames <= 0)
        return;
    for (int32_t channel = 0; channel < record.numOutputs; ++channel) {
        if (Sample* samples = outputs[channel])
            std::fill_n(samples, sampleFrames, Sample(0));
    }
}

void processEntry(vst::AEffect* record, float** inputs, float** outputs, int32_t sampleFrames)
{
    AudioEffect* effect = effectOf(record);
    if (effect == nullptr || !effect->structuralChanges().tryEnterProcessing())
        return;  // accumulating: adding nothing is silence
    effect->process(inputs, outputs, sampleFrames);
    effect->structuralChanges().leaveProcessing();
}

void processReplacingEntry(vst::AEffect* record, float** inputs, float** outputs, int32_t sampleFrames)
{
    AudioEffect* effect = effectOf(record);
    if (effect == nullptr)
        return;
    if (!effect->structuralChanges().tryEnterProcessing()) {
        silence(*record, outputs, sampleFrames);
        return;
    }
    effect->processReplacing(inputs, outputs, sampleFrames);
    effect->structuralChanges().leaveProcessing();
}

void processDoubleReplacingEntry(vst::AEffect* record, double** inputs, double** outputs,
                                 int32_t sampleFrames)
{
    AudioEffect* effect = effectOf(record);
    if (effect == nullptr)
        return;
    if (!effect->structuralChanges().tryEnterProcessing()) {
        silence(*record, outputs, sampleFrames);
        return;
    }
    effect->processDoubleReplacing(inputs, outputs, sampleFrames);
    effect->structuralChanges().leaveProcessing();
}

// Any thread. Every index reaches the product, whose parameter table answers
// each one (a spare row for indices it does not use), so editor-only indices
// above the host's count work through the same entry. A value that is not
// finite counts as 0, and the rest is held to the normalised range so no
// product sees more than 0..1.
void setParameterEntry(vst::AEffect* record, int32_t index, float value)
{
    AudioEffect* effect = effectOf(record);
    if (effect == nullptr)
        return;
    if (!std::isfinite(value))
        value = 0.0f;
    effect->setParameter(index, value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value));
}

float getParameterEntry(vst::AEffect* record, int32_t index)
{
    AudioEffect* effect = effectOf(record);
    return effect != nullptr ? effect->getParameter(index) : 0.0f;
}

bool fitsInt32(intptr_t value)
{
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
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
    // Cleared before the delete so the editor's destructor finds nothing to
    // unregister from.
    AEffEditor* ownedEditor = editor;
    setEditor(nullptr);
    delete ownedEditor;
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
        // An open editor closes before the product does.
        closeEditor();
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
    case vst::effGetParamDisplay:
    case vst::effGetParamName:
        // Every index goes to the product, which answers it from its table;
        // only a missing buffer is refused.
        if (text == nullptr)
            return 0;
        if (opcode == vst::effGetParamLabel)
            getParameterLabel(index, text);
        else if (opcode == vst::effGetParamDisplay)
            getParameterDisplay(index, text);
        else
            getParameterName(index, text);
        return 0;
    case vst::effSetSampleRate: {
        // Every rate goes to the product, which replaces one it cannot run
        // at (not-a-number included) by 44100 Hz. A host may send it while
        // its audio thread processes: the gate keeps the kernels out until
        // the engine is rebuilt for the rate.
        StructuralChangeGate::Change change(structuralChangeGate);
        setSampleRate(opt);
        return 0;
    }
    case vst::effSetBlockSize:
        // A maximum block of no samples or of a negative count is no size.
        if (value > 0 && value <= std::numeric_limits<int32_t>::max())
            setBlockSize(static_cast<int32_t>(value));
        return 0;
    case vst::effMainsChanged: {
        // Suspend and resume clear what the kernels own; see effSetSampleRate.
        StructuralChangeGate::Change change(structuralChangeGate);
        if (value == 0)
            suspend();
        else
            resume();
        return 0;
    }
    case vst::effEditGetRect:
        if (editor != nullptr && ptr != nullptr)
            return editor->getRect(static_cast<vst::ERect**>(ptr)) ? 1 : 0;
        return 0;
    case vst::effEditOpen: {
        // Without a parent window there is nothing to open into. An open
        // while open closes the first window.
        if (editor == nullptr || ptr == nullptr)
            return 0;
        closeEditor();
        const bool opened = editor->open(ptr);
        return editor->completeOpen(opened) ? 1 : 0;
    }
    case vst::effEditClose:
        // Closing twice, or without an open, changes nothing.
        closeEditor();
        return 0;
    case vst::effEditIdle:
        if (editor != nullptr)
            editor->hostIdle();
        return 0;
    case vst::effIdentify:
        return vst::fourCharCode('N', 'v', 'E', 'f');
    case vst::effGetChunk:
        if (ptr == nullptr)
            return 0;
        return getChunk(static_cast<void**>(ptr), index != 0);
    case vst::effSetChunk:
        // A size that does not fit 32 bits must not wrap into a plausible
        // one; a missing or negative-sized chunk is refused before any
        // product code reads it, with the answer of every refused chunk.
        if (ptr == nullptr || value < 0 || value > std::numeric_limits<int32_t>::max())
            return -1;
        return setChunk(ptr, static_cast<int32_t>(value), index != 0);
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
    if (editor != nullptr && editor->deferHostCall(vst::audioMasterAutomate, index, 0, value))
        return;
    if (hostCallback != nullptr)
        callHost(vst::audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::closeEditor()
{
    if (editor != nullptr && editor->isOpen()) {
        editor->prepareClose();
        editor->close();
    }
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
    // A wide answer must not truncate to 0, which would read as "no host".
    intptr_t version = callHost(vst::audioMasterVersion);
    if (!fitsInt32(version))
        return version > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(version);
}

bool AudioEffect::beginEdit(int32_t index)
{
    if (editor != nullptr && editor->deferHostCall(vst::audioMasterBeginEdit, index, 0, 0.0f))
        return true;
    return callHost(vst::audioMasterBeginEdit, index) != 0;
}

bool AudioEffect::endEdit(int32_t index)
{
    if (editor != nullptr && editor->deferHostCall(vst::audioMasterEndEdit, index, 0, 0.0f))
        return true;
    return callHost(vst::audioMasterEndEdit, index) != 0;
}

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
