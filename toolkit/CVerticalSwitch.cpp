/*
 * Turns a press or drag into one of `positionCount` evenly spaced values and shows the value's
 * nearest film-strip frame. A left press opens an edit with beginEdit and then reuses
 * onMouseMoved, so a press and each drag step pick a position the same way; onMouseUp closes the
 * edit. Position and frame are both clamped, so points outside the rectangle or out-of-range
 * values still map to the first or last one.
 */
#include "toolkit/CVerticalSwitch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/CBitmap.h"
#include "toolkit/CControlListener.h"

namespace VSTGUI {

CVerticalSwitch::CVerticalSwitch(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                                 int32_t frameCount, CCoord frameHeight, int32_t positions, CBitmap* bitmap,
                                 const CPoint& offset)
    : CControl(rect, controlListener, controlTag, bitmap), positionCount(std::max(positions, 1))
{
    setBackOffset(offset);
    setNumSubPixmaps(frameCount);
    setHeightOfOneImage(frameHeight);
}

void CVerticalSwitch::draw(CDrawContext* context)
{
    if (background != nullptr && subPixmaps > 0) {
        const float range = maxValue - minValue;
        const double normalized = range != 0.0f ? (getValue() - minValue) / range : 0.0;
        // Rounds to the nearest frame: with 5 frames and a value halfway between min and max, 0.5
        // * 4 + 0.5 = 2.5, floor 2, so frame 2 is drawn; a zero range draws frame 0.
        const auto frame = std::clamp(static_cast<int32_t>(std::floor(normalized * (subPixmaps - 1) + 0.5)),
                                      0, subPixmaps - 1);
        background->draw(context, size, backOffset + CPoint(0, frame * heightOfOneImage));
    }
    setDirty(false);
}

CMouseEventResult CVerticalSwitch::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CVerticalSwitch::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton() || !isEditing())
        return kMouseEventNotHandled;
    // Splits the height into equal bands, top to bottom: height 90 with 3 positions gives bands of
    // 30, a point 45 below the top lands in band floor(1.5) = 1, step 1 / 2 = 0.5, value min + 0.5
    // * (max - min).
    const double bandHeight = size.height() / positionCount;
    const int32_t position =
        bandHeight > 0 ? std::clamp(static_cast<int32_t>(std::floor((where.v - size.top) / bandHeight)), 0,
                                    positionCount - 1)
                       : 0;
    const float step =
        positionCount > 1 ? static_cast<float>(position) / static_cast<float>(positionCount - 1) : 0;
    setValue(minValue + step * (maxValue - minValue));
    // invalid() clears the dirty flag, so the listener hears once per change and not again for
    // further moves inside the same band.
    if (isDirty()) {
        invalid();
        if (listener != nullptr)
            listener->valueChanged(this);
    }
    return kMouseEventHandled;
}

CMouseEventResult CVerticalSwitch::onMouseUp(CPoint&, const CButtonState&)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    endEdit();
    return kMouseEventHandled;
}

bool CVerticalSwitch::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CVerticalSwitch") == 0) || CControl::isTypeOf(name);
}

}  // namespace VSTGUI
