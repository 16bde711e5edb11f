/*
 * Draws the strip's three-frame kick button and turns a press into one listener call; release and
 * hovering only change which frame is drawn.
 */
#include "presets/CPSKickButton.h"

#include "toolkit/CBitmap.h"
#include "toolkit/CControlListener.h"

namespace qel {

using namespace VSTGUI;

CPSKickButton::CPSKickButton(const CRect& rect, CControlListener* controlListener, int32_t controlTag, CCoord frameHeight,
                             CBitmap* bitmap, bool onlyOnDoubleClick)
    : CKickButton(rect, controlListener, controlTag, frameHeight, bitmap), doubleClickOnly(onlyOnDoubleClick)
{
    setNumSubPixmaps(3);
}

void CPSKickButton::draw(CDrawContext* context)
{
    if (background != nullptr)
        background->draw(context, size, backOffset + CPoint(0, frameShown() * heightOfOneImage));
    setDirty(false);
}

CMouseEventResult CPSKickButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (doubleClickOnly && !buttons.isDoubleClick())
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    pressed = true;
    // Control with a double click asks the listener to clear instead of store.
    setValue(doubleClickOnly && (buttons & kControl) != 0 ? 0.5f : 1.0f);
    if (listener != nullptr)
        listener->valueChanged(this);
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CPSKickButton::onMouseUp(CPoint&, const CButtonState&)
{
    // Springing back never calls the listener, so it only ever sees the press value.
    setValue(0.0f);
    pressed = false;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CPSKickButton::onMouseMoved(CPoint&, const CButtonState&)
{
    // Held down, the button stays pressed wherever the pointer goes: it acted
    // at the press already.
    return pressed ? kMouseEventHandled : kMouseEventNotHandled;
}

CMouseEventResult CPSKickButton::onMouseEntered(CPoint&, const CButtonState&)
{
    hover = true;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CPSKickButton::onMouseExited(CPoint&, const CButtonState&)
{
    hover = false;
    invalid();
    return kMouseEventHandled;
}

}  // namespace qel
