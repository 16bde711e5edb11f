// The one function each product library supplies to the entry point.
#pragma once

#include "host/AudioEffect.h"

namespace qel {

// Creates the product's effect object, or answers null when the host is not
// usable or the object cannot be built. Defined once per product library.
AudioEffect* createEffectInstance(vst::HostCallback hostCallback);

// The shared part of every product's creation function: ask the host's
// version once more, then build the object (from the host callback and any
// further constructor arguments, such as an edition) without letting an
// exception or a failed allocation cross into the host.
template <typename Effect, typename... Arguments>
AudioEffect* createEffectFor(vst::HostCallback hostCallback, const Arguments&... arguments)
{
    if (hostCallback == nullptr || hostCallback(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    try {
        return new Effect(hostCallback, arguments...);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace qel
