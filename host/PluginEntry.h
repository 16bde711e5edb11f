// The one function each product library supplies to the entry point.
#pragma once

#include "host/AudioEffect.h"

namespace qel {

// Creates the product's effect object, or answers null when the host is not
// usable or the object cannot be built. Defined once per product library.
AudioEffect* createEffectInstance(vst::HostCallback hostCallback);

// The shared part of every product's creation function: ask the host's
// version once more, then build the object without letting an exception or
// a failed allocation cross into the host.
template <typename Effect>
AudioEffect* createEffectFor(vst::HostCallback hostCallback)
{
    if (hostCallback == nullptr || hostCallback(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    try {
        return new Effect(hostCallback);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace qel
