/*
 * Carries the VST 2.x requests through AudioEffectX::dispatcher. Each later opcode has its
 * pointers and values checked, goes to a virtual that the products override, and its bool answer
 * comes back to the host as 1 or 0. Requests for the editor (the host's scale, the DPI capability,
 * keys and knob mode) reach the editor only when one is set. Any opcode not listed here goes on to
 * AudioEffect::dispatcher. The default pins give one stereo pair each way.
 */
#include "host/AudioEffectX.h"

#include <cstdio>
#include <cstring>

#include "host/AEffEditor.h"

namespace qel {

AudioEffectX::AudioEffectX(vst::HostCallback callback, int32_t programs, int32_t params)
    : AudioEffect(callback, programs, params)
{
}

bool AudioEffectX::getProgramNameIndexed(int32_t, int32_t, char*) { return false; }

bool AudioEffectX::pinProperties(int32_t index, vst::VstPinProperties* properties, const char* format)
{
    // Only pins 0 and 1 exist. A null record or any other index answers false and writes nothing.
    if (properties == nullptr || index < 0 || index > 1)
        return false;
    // snprintf stays within the label and always ends it. index + 1 numbers the pins from 1, so
    // index 0 gives "My 1 In".
    std::snprintf(properties->label, sizeof(properties->label), format, index + 1);
    // Pin 0 carries the stereo flag as the first of the pair; pin 1 is only marked active.
    properties->flags = vst::kVstPinIsActive | (index == 0 ? vst::kVstPinIsStereo : 0);
    return true;
}

bool AudioEffectX::getInputProperties(int32_t index, vst::VstPinProperties* properties)
{
    return pinProperties(index, properties, "My %1d In");
}

bool AudioEffectX::getOutputProperties(int32_t index, vst::VstPinProperties* properties)
{
    return pinProperties(index, properties, "My %1d Out");
}

bool AudioEffectX::getSpeakerArrangement(vst::VstSpeakerArrangement** input,
                                         vst::VstSpeakerArrangement** output)
{
    // Both out pointers are cleared so that a host reading them after false finds null rather than
    // whatever it left there.
    if (input != nullptr)
        *input = nullptr;
    if (output != nullptr)
        *output = nullptr;
    return false;
}

intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    // The text opcodes pass their buffer in ptr; each case checks it for null itself.
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case vst::effProcessEvents:
        return 0;
    case vst::effCanBeAutomated:
        return canParameterBeAutomated(index) ? 1 : 0;
    case vst::effString2Parameter:
        return text != nullptr && string2parameter(index, text) ? 1 : 0;
    case vst::effGetProgramNameIndexed:
        // value holds the first argument as an intptr_t. The range check comes before narrowing so
        // that a 64-bit value cannot wrap into some other int32_t. value goes in as the category
        // and index as the program.
        if (text == nullptr || value < INT32_MIN || value > INT32_MAX)
            return 0;
        return getProgramNameIndexed(static_cast<int32_t>(value), index, text) ? 1 : 0;
    case vst::effGetInputProperties:
        return ptr != nullptr && getInputProperties(index, static_cast<vst::VstPinProperties*>(ptr)) ? 1 : 0;
    case vst::effGetOutputProperties:
        return ptr != nullptr && getOutputProperties(index, static_cast<vst::VstPinProperties*>(ptr)) ? 1 : 0;
    case vst::effGetPlugCategory:
        return getPlugCategory();
    case vst::effOfflineNotify:
    case vst::effOfflinePrepare:
    case vst::effOfflineRun:
    case vst::effProcessVarIo:
        return 0;
    case vst::effSetSpeakerArrangement:
        // Both arrangements are needed to judge the channel counts.
        if (value == 0 || ptr == nullptr)
            return 0;
        // value carries the input arrangement as an integer, ptr the output one.
        return setSpeakerArrangement(reinterpret_cast<vst::VstSpeakerArrangement*>(value),
                                     static_cast<vst::VstSpeakerArrangement*>(ptr))
                   ? 1
                   : 0;
    case vst::effGetSpeakerArrangement:
        // There is no null check here: the default getSpeakerArrangement checks each pointer
        // itself, so an override must do the same.
        return getSpeakerArrangement(reinterpret_cast<vst::VstSpeakerArrangement**>(value),
                                     static_cast<vst::VstSpeakerArrangement**>(ptr))
                   ? 1
                   : 0;
    case vst::effSetBypass:
        // Any nonzero value turns bypass on.
        return setBypass(value != 0) ? 1 : 0;
    case vst::effGetEffectName:
        return text != nullptr && getEffectName(text) ? 1 : 0;
    case vst::effGetVendorString:
        return text != nullptr && getVendorString(text) ? 1 : 0;
    case vst::effGetProductString:
        return text != nullptr && getProductString(text) ? 1 : 0;
    case vst::effGetVendorVersion:
        return getVendorVersion();
    case vst::effVendorSpecific:
        // The host's scale for the editor: index 'PreS', value 'AeCs', the
        // factor in opt.
        if (editor != nullptr && index == vst::fourCharCode('P', 'r', 'e', 'S') &&
            value == vst::fourCharCode('A', 'e', 'C', 's'))
            return editor->setScaleFactor(opt) ? 1 : 0;
        // Every other vendor request, and the scale request when there is no editor, goes to the
        // product.
        return vendorSpecific(index, value, ptr, opt);
    case vst::effCanDo:
        if (text == nullptr)
            return 0;
        // The DPI capability is claimed only for an editor that scales with the host; otherwise
        // the product's canDo decides.
        if (editor != nullptr && editor->scalesWithHost() && std::strcmp(text, "supportsViewDpiScaling") == 0)
            return 1;
        return canDo(text);
    case vst::effGetTailSize:
        return getTailSize();
    case vst::effGetParameterProperties:
        // The index is bounded by numParams before the product sees it, so an override can index
        // its table directly.
        if (ptr == nullptr || index < 0 || index >= numParams)
            return 0;
        return getParameterProperties(index, static_cast<vst::VstParameterProperties*>(ptr)) ? 1 : 0;
    case vst::effGetVstVersion:
        return getVstVersion();
    case vst::effEditKeyDown:
    case vst::effEditKeyUp: {
        // The virtual key and the modifier bits are one byte each; anything
        // else is no key this editor could have seen, and converting an
        // out-of-range float to a byte would be undefined.
        if (editor == nullptr || value < 0 || value > 255 || !(opt >= 0.0f && opt < 256.0f))
            return 0;
        vst::VstKeyCode keyCode{index, static_cast<unsigned char>(value), static_cast<unsigned char>(opt)};
        // Both key opcodes share the checks above; the opcode alone picks the editor's handler.
        bool handled = opcode == vst::effEditKeyDown ? editor->onKeyDown(keyCode) : editor->onKeyUp(keyCode);
        return handled ? 1 : 0;
    }
    case vst::effSetEditKnobMode:
        // The same range check before narrowing as for program names.
        if (editor == nullptr || value < INT32_MIN || value > INT32_MAX)
            return 0;
        return editor->setKnobMode(static_cast<int32_t>(value)) ? 1 : 0;
    case vst::effGetMidiProgramName:
    case vst::effGetMidiProgramCategory:
    case vst::effHasMidiProgramsChanged:
    case vst::effGetMidiKeyName:
    case vst::effBeginSetProgram:
    case vst::effEndSetProgram:
    case vst::effShellGetNextPlugin:
    case vst::effStartProcess:
    case vst::effStopProcess:
    case vst::effSetPanLaw:
    case vst::effBeginLoadBank:
    case vst::effBeginLoadProgram:
    case vst::effGetNumMidiInputChannels:
    case vst::effGetNumMidiOutputChannels:
        return 0;
    case vst::effGetCurrentMidiProgram:
        // Answers -1 rather than 0, since 0 would name a program.
        return -1;
    case vst::effSetTotalSampleToProcess:
        // Echoing value back accepts the host's total unchanged.
        return value;
    case vst::effSetProcessPrecision:
        // The product's answer, true by default, tells the host whether the precision is accepted.
        return setProcessPrecision(static_cast<int32_t>(value)) ? 1 : 0;
    default:
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

}  // namespace qel
