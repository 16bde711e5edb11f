// The library's exported entry point, under the two names hosts look for.
// Compiled into each plug-in library; the symbol map exports nothing else.
#include "host/PluginEntry.h"

namespace {

using qel::vst::AEffect;
using qel::vst::HostCallback;

AEffect* createPlugin(HostCallback hostCallback)
{
    // Without a callback there is no host to ask for its version.
    if (hostCallback == nullptr)
        return nullptr;
    if (hostCallback(nullptr, qel::vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    qel::AudioEffect* effect = qel::createEffectInstance(hostCallback);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) AEffect* VSTPluginMain(HostCallback hostCallback)
{
    return createPlugin(hostCallback);
}

// Older hosts look the entry point up as "main"; C++ reserves that name, so
// the function carries it only as its symbol.
__attribute__((visibility("default"))) AEffect* legacyMainEntry(HostCallback hostCallback) __asm__("main");
AEffect* legacyMainEntry(HostCallback hostCallback) { return createPlugin(hostCallback); }
}
