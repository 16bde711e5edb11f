// The host's questions about the plug-in itself: names, vendor, version and
// which parameters are switches or stepped choices. Any thread.
#include "ambermill2/Ambermill.h"

namespace qel {

bool Ambermill::getParameterProperties(int32_t index, vst::VstParameterProperties* properties)
{
    if (properties == nullptr || index < 0 || index >= editionInUse.hostParameterCount())
        return false;
    int32_t flags = vst::kVstParameterUsesIntegerMinMax | vst::kVstParameterUsesIntStep;
    int32_t maximum = 0;
    switch (editionInUse.row(index).property) {
    case HostProperty::None:
        return false;
    case HostProperty::Switch:
        flags |= vst::kVstParameterIsSwitch;
        maximum = 1;
        break;
    case HostProperty::Choice0To2:
        maximum = 2;
        break;
    case HostProperty::Choice0To3:
        maximum = 3;
        break;
    }
    // Only these fields; the rest stays as the host passed it.
    properties->flags = flags;
    properties->minInteger = 0;
    properties->maxInteger = maximum;
    properties->stepInteger = 1;
    properties->largeStepInteger = 1;
    return true;
}

bool Ambermill::getEffectName(char* name)
{
    copyText(name, editionInUse.effectName, vst::kVstMaxEffectNameLen);
    return name != nullptr;
}

bool Ambermill::getVendorString(char* text)
{
    copyText(text, editionInUse.vendorString, vst::kVstMaxVendorStrLen);
    return text != nullptr;
}

bool Ambermill::getProductString(char* text)
{
    copyText(text, editionInUse.productString, vst::kVstMaxProductStrLen);
    return text != nullptr;
}

int32_t Ambermill::getVendorVersion() { return editionInUse.vendorVersion; }

}  // namespace qel
