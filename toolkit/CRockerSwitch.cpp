/*
 * Implements the rocker. The constructor sets a -1..1 range with rest and default at 0, and three
 * frames stacked down the bitmap. A press starts an edit, and each move sets the side under the
 * pointer, or rest once the pointer leaves the control. Release returns it to rest and ends the
 * edit. Every change goes through changeTo, which redraws and tells the listener only when the
 * control is dirty after setValue.
 */
#include "toolkit/CRockerSwitch.h"

#include <cstring>

#include "toolkit/CBitmap.h"
#include "toolkit/CControlListener.h"

namespace VSTGUI {

CRockerSwitch::CRockerSwitch(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                             CCoord frameHeight, CBitmap* bitmap, const CPoint& offset,
                             int32_t rockerOrientation)
    : CControl(rect, controlListener, controlTag, bitmap), orientation(rockerOrientation)
{
    setBackOffset(offset);
    setHeightOfOneImage(frameHeight);
    setNumSubPixmaps(3);
    setMin(-1.0f);
    setMax(1.0f);
    setDefaultValue(0.0f);
    setValue(0.0f);
}

void CRockerSwitch::draw(CDrawContext* context)
{
    if (background != nullptr) {
        const float current = getValue();
        // Values at or beyond the ends pick frames 0 and 2; anything between, such as 0 or 0.3,
        // picks the middle frame 1.
        const int frame = current <= minValue ? 0 : current >= maxValue ? 2 : 1;
        // Frames lie one heightOfOneImage apart down the bitmap; frame 2 is at offset 2 ×
        // heightOfOneImage.
        background->draw(context, size, backOffset + CPoint(0, frame * heightOfOneImage));
    }
    setDirty(false);
}

float CRockerSwitch::sideOf(const CPoint& where) const
{
    if ((orientation & kVertical) != 0)
        return where.v < size.top + size.height() / 2.0 ? minValue : maxValue;
    return where.h < size.left + size.width() / 2.0 ? minValue : maxValue;
}

void CRockerSwitch::changeTo(float newValue)
{
    setValue(newValue);
    // An unchanged value, such as a second move over the same half, sends nothing.
    if (isDirty()) {
        invalid();
        if (listener != nullptr)
            listener->valueChanged(this);
    }
}

CMouseEventResult CRockerSwitch::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CRockerSwitch::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton() || !isEditing())
        return kMouseEventNotHandled;
    // Dragging outside the control springs it back to rest while the button is still held.
    changeTo(size.pointInside(where) ? sideOf(where) : 0.0f);
    return kMouseEventHandled;
}

CMouseEventResult CRockerSwitch::onMouseUp(CPoint&, const CButtonState&)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    changeTo(0.0f);
    endEdit();
    return kMouseEventHandled;
}

bool CRockerSwitch::onWheel(const CPoint&, const float& distance, const CButtonState&)
{
    if (distance == 0.0f)
        return false;
    // One notch is one press of the side it turns towards.
    beginEdit();
    // A positive distance presses the +1 side, and the listener hears both the press and the
    // return to rest.
    changeTo(distance > 0.0f ? maxValue : minValue);
    changeTo(0.0f);
    endEdit();
    return true;
}

bool CRockerSwitch::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CRockerSwitch") == 0) || CControl::isTypeOf(name);
}

}  // namespace VSTGUI
