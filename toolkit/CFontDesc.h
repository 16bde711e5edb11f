// A font as the views ask for it: a name, a pixel size and a style. Every
// name draws with the DejaVu Sans built into the library, so text looks the
// same on every machine; the name only keeps what the layout asked for.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/CBaseObject.h"
#include "toolkit/CPoint.h"

namespace VSTGUI {

enum CTxtFace : int32_t {
    kNormalFace = 0,
    kBoldFace = 1 << 0,
    kItalicFace = 1 << 1,
    kUnderlineFace = 1 << 2,
};

class CFontDesc : public CBaseObject {
public:
    CFontDesc(const char* fontName = "", CCoord pixelSize = 12.0, int32_t fontStyle = kNormalFace)
        : name(fontName != nullptr ? fontName : ""), size(pixelSize), style(fontStyle)
    {
    }

    const char* getName() const { return name.c_str(); }
    CCoord getSize() const { return size; }
    int32_t getStyle() const { return style; }
    void setSize(CCoord newSize) { size = newSize; }
    void setStyle(int32_t newStyle) { style = newStyle; }

private:
    std::string name;
    CCoord size;
    int32_t style;
};

using CFontRef = CFontDesc*;

// The predefined fonts, shared by every view and never deleted.
extern const CFontRef kSystemFont;           // 12
extern const CFontRef kNormalFontVeryBig;    // 18
extern const CFontRef kNormalFontBig;        // 14
extern const CFontRef kNormalFont;           // 12
extern const CFontRef kNormalFontSmall;      // 11
extern const CFontRef kNormalFontSmaller;    // 10
extern const CFontRef kNormalFontVerySmall;  // 9
extern const CFontRef kSymbolFont;           // 12

}  // namespace VSTGUI
