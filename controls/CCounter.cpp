/*
 * Builds the six-glyph readout. At every draw, counterGlyphs recomputes the glyph row from the
 * value and the display mode. Each glyph is then blitted from the vertical strip: its glyph index
 * times the glyph height gives the source row. The constructor holds the start value in range, and
 * setValueAndMode sets the value and the mode together and asks for a redraw.
 */
#include "controls/CCounter.h"

#include <cstring>

#include "toolkit/CBitmap.h"

namespace qel {

using namespace VSTGUI;

CCounter::CCounter(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                   float initialValue, int32_t mode, int32_t glyphOriginX, int32_t glyphOriginY,
                   int32_t glyphWidthPx, int32_t glyphHeightPx, CBitmap* glyphStrip)
    : CControl(rect, controlListener, controlTag, glyphStrip), displayMode(mode), originX(glyphOriginX),
      originY(glyphOriginY), glyphWidth(glyphWidthPx), glyphHeight(glyphHeightPx)
{
    // All positions start blank, so shownGlyphs reads blank until the first draw.
    glyphs.fill(kGlyphBlank);
    setValue(initialValue);
    // Clamps only the start value into the control's range; values from setValueAndMode are not
    // clamped.
    bounceValue();
}

void CCounter::setValueAndMode(float newValue, int32_t mode)
{
    setValue(newValue);
    displayMode = mode;
    setDirty();
}

void CCounter::draw(CDrawContext* context)
{
    // Glyphs come from the value at draw time, so when the value is set several times between
    // redraws only the last one shows.
    glyphs = counterGlyphs(getValue(), displayMode);
    if (background != nullptr) {
        for (int32_t i = 0; i < kCounterPositions; ++i) {
            // For example, with glyph width 10 and origin x 40, position 2 covers x 60 to 70, and
            // glyph index 3 reads the strip from y = 3 × glyphHeight.
            const CCoord left = originX + i * glyphWidth;
            background->draw(context, CRect(left, originY, left + glyphWidth, originY + glyphHeight),
                             CPoint(0, glyphs[i] * glyphHeight));
        }
    }
    setDirty(false);
}

bool CCounter::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CCounter") == 0) || CControl::isTypeOf(name);
}

CCounter* CCounter::newCopy() const
{
    auto* copy = new CCounter(size, listener, tag, 0.0f, displayMode, originX, originY, glyphWidth,
                              glyphHeight, background);
    copy->setValue(getValue());
    // The last drawn glyphs are copied too, so the copy's shownGlyphs matches before its first
    // draw.
    copy->glyphs = glyphs;
    return copy;
}

}  // namespace qel
