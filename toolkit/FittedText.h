// A one-line text fitted into a width, as a professional name field shows a
// long name: at the field's own size when it fits, else at the largest size
// down to a legible minimum at which it fits, and only at that minimum cut at
// the right end with an ellipsis, never inside a UTF-8 character. Measured on
// the context the text is drawn with, on the thread that draws (the
// editor's loop, under the editor's lock).
#pragma once

#include <string>

#include "toolkit/CDrawContext.h"

namespace VSTGUI {

struct FittedText {
    std::string text;  // valid UTF-8, possibly ending in U+2026
    CCoord fontSize;
};

FittedText fitText(CDrawContext* context, CFontRef font, const char* text, CCoord width, CCoord minimumSize);

}  // namespace VSTGUI
