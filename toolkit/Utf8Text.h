// Texts for cairo, which takes UTF-8 only and stops drawing on a context
// that was once handed anything else. Names from preset files and chunks
// may be in any 8-bit encoding: bytes that do not form UTF-8 are read as
// Latin-1.
#pragma once

#include <string>

namespace VSTGUI {

std::string validUtf8(const char* text);

}  // namespace VSTGUI
