// The VST 2.x half of the host layer: the later opcodes and their defaults.
// Unknown and deprecated requests fall through to AudioEffect.
#pragma once

#include "host/AudioEffect.h"

namespace qel {

class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(vst::HostCallback hostCallback, int32_t numPrograms, int32_t numParams);

    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;

    virtual bool canParameterBeAutomated(int32_t) { return true; }
    virtual bool string2parameter(int32_t, char*) { return false; }
    // Writes the name (kVstMaxProgNameLen + 1 bytes) of program index.
    virtual bool getProgramNameIndexed(int32_t category, int32_t index, char* text);
    // One stereo input pair and one stereo output pair: pins 1 and 2.
    virtual bool getInputProperties(int32_t index, vst::VstPinProperties* properties);
    virtual bool getOutputProperties(int32_t index, vst::VstPinProperties* properties);
    virtual vst::PlugCategory getPlugCategory() { return vst::kPlugCategMastering; }
    virtual bool setSpeakerArrangement(vst::VstSpeakerArrangement*, vst::VstSpeakerArrangement*)
    {
        return false;
    }
    virtual bool getSpeakerArrangement(vst::VstSpeakerArrangement** input,
                                       vst::VstSpeakerArrangement** output);
    virtual bool setBypass(bool) { return false; }
    virtual bool getEffectName(char*) { return false; }
    virtual bool getVendorString(char*) { return false; }
    virtual bool getProductString(char*) { return false; }
    virtual int32_t getVendorVersion() { return 0; }
    virtual intptr_t vendorSpecific(int32_t, intptr_t, void*, float) { return 0; }
    virtual int32_t canDo(char*) { return 0; }
    virtual int32_t getTailSize() { return 0; }
    virtual bool getParameterProperties(int32_t, vst::VstParameterProperties*) { return false; }
    virtual int32_t getVstVersion() { return vst::kVstVersion; }
    virtual bool setProcessPrecision(int32_t) { return true; }

private:
    static bool pinProperties(int32_t index, vst::VstPinProperties* properties, const char* format);
};

}  // namespace qel
