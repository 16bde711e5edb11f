// A control that shows its value as text: a background bitmap (or a back
// colour and a frame when it has none) and the value written by its string
// conversion, or with two decimals. Also the base of text fields and menus,
// whose style bits live here.
#pragma once

#include <string>

#include "toolkit/CColor.h"
#include "toolkit/CControl.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CFontDesc.h"

namespace VSTGUI {

enum CParamDisplayStyle : int32_t {
    kShadowText = 1 << 2,
    k3DIn = 1 << 3,
    k3DOut = 1 << 4,
    kMultipleCheckStyle = 1 << 5,
    kPopupStyle = 1 << 9,
    kCheckStyle = 1 << 10,
    kNoTextStyle = 1 << 11,  // no text drawn
    kNoDrawStyle = 1 << 12,  // nothing drawn at all
    kNoFrame = 1 << 13,
};

class CParamDisplay : public CControl {
public:
    // Longest text a conversion may write, terminator included.
    static constexpr size_t kTextCapacity = 256;
    using StringConvert = void (*)(float value, char* text);
    using StringConvertWithData = void (*)(float value, char* text, void* userData);

    explicit CParamDisplay(const CRect& rect, CBitmap* bitmap = nullptr, int32_t displayStyle = 0);

    void draw(CDrawContext* context) override;

    void setStringConvert(StringConvert convert);
    void setStringConvert(StringConvertWithData convert, void* userData);
    // The text shown for `value` (the conversion's, or two decimals).
    std::string textFor(float value) const;

    void setFont(CFontRef newFont);
    CFontRef getFont() const { return font; }
    void setFontColor(const CColor& color) { fontColor = color; }
    const CColor& getFontColor() const { return fontColor; }
    void setBackColor(const CColor& color) { backColor = color; }
    const CColor& getBackColor() const { return backColor; }
    void setFrameColor(const CColor& color) { frameColor = color; }
    const CColor& getFrameColor() const { return frameColor; }
    void setShadowColor(const CColor& color) { shadowColor = color; }
    void setHoriAlign(CHoriTxtAlign align) { horizontalAlign = align; }
    CHoriTxtAlign getHoriAlign() const { return horizontalAlign; }
    void setStyle(int32_t newStyle) { style = newStyle; }
    int32_t getStyle() const { return style; }
    void setTextTransparency(bool transparent) { textTransparent = transparent; }
    void setAntialias(bool state) { antialias = state; }
    bool isTypeOf(const char* name) const override;

protected:
    ~CParamDisplay() override;
    // The background (bitmap, or back colour and frame) and then `text`.
    void drawBackground(CDrawContext* context);
    void drawText(CDrawContext* context, const char* text);

    CFontRef font;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CColor shadowColor = kGreyCColor;
    CHoriTxtAlign horizontalAlign = kCenterText;
    int32_t style;
    bool textTransparent = false;
    bool antialias = true;

private:
    StringConvert convertPlain = nullptr;
    StringConvertWithData convertWithData = nullptr;
    void* convertData = nullptr;
};

}  // namespace VSTGUI
