/*
 * Implements a push button whose value is max only while the left button is held over it. A press
 * begins an edit and sets max, drags switch between max and min by whether the pointer is inside,
 * and the release sets min and ends the edit. Every change goes through changeTo, so the redraw
 * and the listener call happen only when setValue actually marked the control dirty. draw picks
 * the upper or lower picture from the value.
 */
#include "toolkit/CKickButton.h"

#include <cstring>

#include "toolkit/CBitmap.h"
#include "toolkit/CControlListener.h"

namespace VSTGUI {

// Uses the whole control height as the height of one picture.
CKickButton::CKickButton(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                         CBitmap* bitmap, const CPoint& offset)
    : CKickButton(rect, controlListener, controlTag, rect.height(), bitmap, offset)
{
}

CKickButton::CKickButton(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                         CCoord frameHeight, CBitmap* bitmap, const CPoint& offset)
    : CControl(rect, controlListener, controlTag, bitmap)
{
    setBackOffset(offset);
    setHeightOfOneImage(frameHeight);
    setNumSubPixmaps(2);
}

void CKickButton::draw(CDrawContext* context)
{
    if (background != nullptr) {
        const bool pushed = getValue() >= maxValue;
        // The pushed picture sits heightOfOneImage below the released one: for a 20-high button
        // with offset (0,0), the pushed picture is read from (0,20).
        background->draw(context, size, backOffset + CPoint(0, pushed ? heightOfOneImage : 0.0));
    }
    setDirty(false);
}

void CKickButton::changeTo(float newValue)
{
    setValue(newValue);
    // Setting max again while already held leaves the control clean, so repeated moves inside the
    // button cause neither a redraw nor a listener call.
    if (isDirty()) {
        invalid();
        if (listener != nullptr)
            listener->valueChanged(this);
    }
}

CMouseEventResult CKickButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    beginEdit();
    changeTo(maxValue);
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton() || !isEditing())
        return kMouseEventNotHandled;
    // Dragged off the button it lets go; back on it pushes again.
    changeTo(size.pointInside(where) ? maxValue : minValue);
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint&, const CButtonState&)
{
    // A release that follows no handled press, such as one after a right-button press, is left to
    // others.
    if (!isEditing())
        return kMouseEventNotHandled;
    changeTo(minValue);
    endEdit();
    return kMouseEventHandled;
}

bool CKickButton::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CKickButton") == 0) || CControl::isTypeOf(name);
}

}  // namespace VSTGUI
