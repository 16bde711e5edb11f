/*
 * Draws the strip's five-frame step switch: a press sends its side to the listener, while release
 * and hovering only change which frame is drawn.
 */
#include "presets/CPSRockerSwitch.h"

#include "toolkit/CBitmap.h"
#include "toolkit/CControlListener.h"

namespace qel {

using namespace VSTGUI;

CPSRockerSwitch::CPSRockerSwitch(const CRect& rect, CControlListener* controlListener, int32_t controlTag, CCoord frameHeight,
                                 CBitmap* bitmap)
    : CRockerSwitch(rect, controlListener, controlTag, frameHeight, bitmap, CPoint(), kHorizontal)
{
    setNumSubPixmaps(5);
}

int32_t CPSRockerSwitch::frameShown() const
{
    const float current = getValue();
    // A held press outranks hovering, so the pressed frames 3 and 4 show whichever half the
    // pointer is over.
    if (current < 0.0f)
        return 3;
    if (current > 0.0f)
        return 4;
    return hoverSide < 0 ? 1 : hoverSide > 0 ? 2 : 0;
}

void CPSRockerSwitch::draw(CDrawContext* context)
{
    if (background != nullptr)
        background->draw(context, size, backOffset + CPoint(0, frameShown() * heightOfOneImage));
    setDirty(false);
}

CMouseEventResult CPSRockerSwitch::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // The value is set before the listener is called, so the listener reads the side through
    // getValue.
    setValue(sideOf(where));
    invalid();
    if (listener != nullptr)
        listener->valueChanged(this);
    return kMouseEventHandled;
}

CMouseEventResult CPSRockerSwitch::onMouseUp(CPoint&, const CButtonState&)
{
    // Back to 0 without calling the listener.
    setValue(0.0f);
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CPSRockerSwitch::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // Held down, the press keeps its side; hovering follows the pointer.
    if (buttons.isLeftButton())
        return kMouseEventHandled;
    return onMouseEntered(where, buttons);
}

CMouseEventResult CPSRockerSwitch::onMouseEntered(CPoint& where, const CButtonState&)
{
    // Any point that sideOf does not put below zero counts as the right half, so only leaving the
    // control resets hoverSide to 0.
    hoverSide = sideOf(where) < 0.0f ? -1 : 1;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CPSRockerSwitch::onMouseExited(CPoint&, const CButtonState&)
{
    hoverSide = 0;
    invalid();
    return kMouseEventHandled;
}

}  // namespace qel
