// The host's questions about the plug-in itself: names, vendor, version and
// which parameters are switches or stepped choices. Any thread.
#include "ambermill2/Ambermill.h"
#include "host/ParameterKind.h"

namespace qel {

bool Ambermill::getParameterProperties(int32_t index, vst::VstParameterProperties* properties)
{
    if (properties == nullptr || index < 0 || index >= editionInUse.hostParameterCount())
        return false;
    return describeParameterKind(editionInUse.row(index).kind, properties);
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
