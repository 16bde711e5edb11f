// pugl's key events as the VstKeyCode the frame and the hosts use.
#pragma once

#include <cstdint>

#include "host/VstAbi.h"

namespace VSTGUI::window {

// `key` is pugl's unshifted key (a Unicode code point or one of its special
// keys), `modifiers` its modifier bits. A key with neither a virtual code
// nor a printable character answers false.
bool translateKey(uint32_t key, uint32_t modifiers, qel::vst::VstKeyCode& keyCode);

}  // namespace VSTGUI::window
