/*
 * Picks a knob's frame from a film strip laid out over several bitmap columns. The strip's height
 * and frames per column are read once from the bitmap at construction. draw shifts the bitmap by
 * the offset of the current value's frame, and mouse and wheel go to PanelKnobGestures.
 */
#include "controls/CAnimKnob3.h"

#include <cstring>

#include "toolkit/CBitmap.h"

namespace qel {

using namespace VSTGUI;

CAnimKnob3::CAnimKnob3(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                       int32_t frameCount, int32_t columnWidthPx, int32_t frameHeightPx, CBitmap* bitmap,
                       const CPoint& offset)
    : CAnimKnob(rect, controlListener, controlTag, frameCount, static_cast<CCoord>(frameHeightPx), bitmap,
                offset),
      columnWidth(columnWidthPx),
      stripHeight(bitmap != nullptr ? static_cast<int32_t>(bitmap->getHeight()) : 0),
      framesPerColumn(frameHeightPx > 0 ? stripHeight / frameHeightPx : 0)
{
}

PixelOffset CAnimKnob3::currentSourceOffset() const
{
    const float range = maxValue - minValue;
    // A zero range maps to 0 instead of dividing by zero, and the value is capped at 1 before the
    // lookup.
    const float normalized = range != 0.0f ? (getValue() - minValue) / range : 0.0f;
    const MultiColumnStrip strip{subPixmaps, static_cast<int32_t>(heightOfOneImage), stripHeight,
                                 columnWidth};
    return multiColumnSourceOffset(strip, normalized > 1.0f ? 1.0f : normalized);
}

void CAnimKnob3::draw(CDrawContext* context)
{
    // Without a bitmap, strip or frame height of at least 1, nothing is drawn, but the dirty flag
    // is still cleared.
    if (background != nullptr && stripHeight > 0 && heightOfOneImage >= 1.0) {
        const PixelOffset source = currentSourceOffset();
        background->draw(context, size, backOffset + CPoint(source.x, source.y));
    }
    setDirty(false);
}

CMouseEventResult CAnimKnob3::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    return gestures.mouseDown(*this, where, buttons);
}

CMouseEventResult CAnimKnob3::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    return gestures.mouseMoved(*this, where, buttons);
}

bool CAnimKnob3::onWheel(const CPoint&, const float& distance, const CButtonState& buttons)
{
    return gestures.wheel(*this, distance, buttons);
}

bool CAnimKnob3::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CAnimKnob3") == 0) || CAnimKnob::isTypeOf(name);
}

}  // namespace qel
