// The VST 1 half of the host layer: the record handed to the host, the
// dispatcher for the original opcodes, the calls back into the host and the
// setters the products use. Knows nothing of any product.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/StructuralChangeGate.h"
#include "host/VstAbi.h"

namespace qel {

class AEffEditor;

// Bytes a host provides for a parameter's name, label or display text. The
// original interface promised only 8; every host in use passes at least 32,
// and our texts (" MeterScale ") need more than 8.
constexpr std::size_t kParameterTextCapacity = 32;

// Copies src into dest, never more than capacity bytes including the
// terminator. Null pointers or a zero capacity write nothing.
void copyText(char* dest, const char* src, std::size_t capacity);

class AudioEffect {
public:
    AudioEffect(vst::HostCallback hostCallback, int32_t numPrograms, int32_t numParams);
    virtual ~AudioEffect();

    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    vst::AEffect* getAeffect() { return &effectRecord; }
    // The record's process entries pass it on the audio thread, the
    // dispatcher's rate change, suspend and resume on the control thread.
    StructuralChangeGate& structuralChanges() { return structuralChangeGate; }

    // Host requests, on the host's control thread unless noted.
    virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(int32_t size) { blockSize = size; }

    // Audio thread.
    virtual void process(float** inputs, float** outputs, int32_t sampleFrames);
    virtual void processReplacing(float** inputs, float** outputs, int32_t sampleFrames);
    virtual void processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames);

    // Any thread. The index is whatever the host or the editor sent, also
    // negative or far beyond getNumParams(): the product answers every one
    // and never reads or writes outside its tables for it.
    virtual void setParameter(int32_t index, float value);
    virtual float getParameter(int32_t index);
    // Sets the parameter, then lets the host record the change as automation.
    virtual void setParameterAutomated(int32_t index, float value);

    virtual void setProgram(int32_t program) { currentProgram = program; }
    virtual int32_t getProgram() { return currentProgram; }
    virtual void setProgramName(char* name);
    virtual void getProgramName(char* name);

    // Texts into buffers of kParameterTextCapacity bytes, for any index.
    virtual void getParameterLabel(int32_t index, char* label);
    virtual void getParameterDisplay(int32_t index, char* text);
    virtual void getParameterName(int32_t index, char* text);

    virtual int32_t getChunk(void** data, bool isPreset);
    virtual int32_t setChunk(void* data, int32_t byteSize, bool isPreset);

    // Calls back into the host; each answers a neutral value without a host.
    virtual int32_t getMasterVersion();
    virtual bool beginEdit(int32_t index);
    virtual bool endEdit(int32_t index);
    virtual bool isInputConnected(int32_t input);
    virtual bool isOutputConnected(int32_t output);
    virtual intptr_t updateDisplay();

    // Setters the products call while constructing.
    void setUniqueID(int32_t id) { effectRecord.uniqueID = id; }
    void setNumInputs(int32_t inputs) { effectRecord.numInputs = inputs; }
    void setNumOutputs(int32_t outputs) { effectRecord.numOutputs = outputs; }
    void canProcessReplacing(bool state) { setFlag(vst::effFlagsCanReplacing, state); }
    void canDoubleReplacing(bool state) { setFlag(vst::effFlagsCanDoubleReplacing, state); }
    void programsAreChunks(bool state) { setFlag(vst::effFlagsProgramChunks, state); }
    void setInitialDelay(int32_t delaySamples) { effectRecord.initialDelay = delaySamples; }
    // Takes ownership; a null editor clears the has-editor flag.
    void setEditor(AEffEditor* newEditor);

    AEffEditor* getEditor() const { return editor; }
    float getSampleRate() const { return sampleRate; }
    int32_t getBlockSize() const { return blockSize; }
    int32_t getNumPrograms() const { return numPrograms; }
    int32_t getNumParams() const { return numParams; }
    vst::HostCallback getHostCallback() const { return hostCallback; }

    // At most eight characters of sign, digits and point, truncated rather
    // than rounded; text must hold maxLength + 1 bytes.
    static void floatToText(float value, char* text, int32_t maxLength);

protected:
    // Host thread: prepares and closes the editor when it is open.
    void closeEditor();
    intptr_t callHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f);

    vst::HostCallback hostCallback;
    AEffEditor* editor = nullptr;
    float sampleRate = 44100.0f;
    int32_t blockSize = 1024;
    int32_t numPrograms;
    int32_t numParams;
    int32_t currentProgram = 0;
    vst::AEffect effectRecord{};

private:
    StructuralChangeGate structuralChangeGate;
    void setFlag(int32_t flag, bool state);
};

}  // namespace qel
