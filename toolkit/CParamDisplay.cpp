/*
 * Implements the text display. The constructor takes the small normal font and holds a reference
 * on it, which setFont swaps and the destructor drops. Drawing paints the background first: the
 * bitmap, or else a fill and a one-pixel frame unless a 3D or no-frame style bit is set. It then
 * writes the text from textFor, which tries the conversion with user data first, then the plain
 * one, then two decimals. Setting either conversion clears the other, so only the one set last is
 * used.
 */
#include "toolkit/CParamDisplay.h"

#include <cstdio>
#include <cstring>

#include "toolkit/CBitmap.h"

namespace VSTGUI {

CParamDisplay::CParamDisplay(const CRect& rect, CBitmap* bitmap, int32_t displayStyle)
    : CControl(rect, nullptr, 0, bitmap), font(kNormalFontSmall), style(displayStyle)
{
    // Balanced by the forget in the destructor; the display always keeps its own reference to the
    // font it holds.
    font->remember();
    setBackOffset(CPoint());
}

CParamDisplay::~CParamDisplay() { font->forget(); }

void CParamDisplay::setFont(CFontRef newFont)
{
    // A null font is ignored, so the display always has one; the new font is remembered before the
    // old one is forgotten.
    if (newFont == nullptr || newFont == font)
        return;
    newFont->remember();
    font->forget();
    font = newFont;
    setDirty(true);
}

void CParamDisplay::setStringConvert(StringConvert convert)
{
    convertPlain = convert;
    convertWithData = nullptr;
    convertData = nullptr;
    setDirty(true);
}

void CParamDisplay::setStringConvert(StringConvertWithData convert, void* userData)
{
    convertWithData = convert;
    convertData = userData;
    convertPlain = nullptr;
    setDirty(true);
}

std::string CParamDisplay::textFor(float shown) const
{
    // The conversion writes into a buffer of our own, zeroed and terminated
    // at its end, so a conversion that forgets the terminator cannot run on.
    char text[kTextCapacity] = {};
    // With no conversion the value gets two decimals; for example, 0.5 shows as "0.50".
    if (convertWithData != nullptr)
        convertWithData(shown, text, convertData);
    else if (convertPlain != nullptr)
        convertPlain(shown, text);
    else
        std::snprintf(text, sizeof text, "%2.2f", static_cast<double>(shown));
    text[kTextCapacity - 1] = '\0';
    return text;
}

void CParamDisplay::drawBackground(CDrawContext* context)
{
    // A bitmap replaces both fill and frame, and text transparency is not consulted in that case.
    if (background != nullptr) {
        background->draw(context, size, backOffset);
        return;
    }
    if (!textTransparent) {
        context->setFillColor(backColor);
        context->fillRect(size);
        // Any one of the three bits suppresses the frame; kNoFrame alone still fills the back
        // colour.
        if ((style & (k3DIn | k3DOut | kNoFrame)) == 0) {
            context->setFrameColor(frameColor);
            context->setLineWidth(1);
            context->drawRect(size);
        }
    }
}

void CParamDisplay::drawText(CDrawContext* context, const char* text)
{
    if ((style & kNoTextStyle) != 0 || text == nullptr)
        return;
    context->setFont(font);
    // The shadow is the same text one pixel right and down, drawn first so the main text lies over
    // it.
    if ((style & kShadowText) != 0) {
        CRect shadow = size;
        shadow.offset(1, 1);
        context->setFontColor(shadowColor);
        context->drawString(text, shadow, horizontalAlign, antialias);
    }
    context->setFontColor(fontColor);
    context->drawString(text, size, horizontalAlign, antialias);
}

void CParamDisplay::draw(CDrawContext* context)
{
    if ((style & kNoDrawStyle) == 0) {
        drawBackground(context);
        drawText(context, textFor(getValue()).c_str());
    }
    // Cleared even under kNoDrawStyle, so the display counts as drawn when nothing was painted.
    setDirty(false);
}

bool CParamDisplay::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CParamDisplay") == 0) || CControl::isTypeOf(name);
}

}  // namespace VSTGUI
