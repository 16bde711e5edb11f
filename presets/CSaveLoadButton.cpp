/*
 * Implements the strip's file button: draw picks one of three stacked frames from the value and
 * the hover flag, and a mouse-down reports to the listener during the press, then resets the value
 * to 0.
 */
#include "presets/CSaveLoadButton.h"

#include "toolkit/CBitmap.h"
#include "toolkit/CControlListener.h"

namespace qel {

using namespace VSTGUI;

CSaveLoadButton::CSaveLoadButton(const CRect& rect, CControlListener* controlListener, int32_t controlTag, CCoord frameHeight,
                                 CBitmap* bitmap)
    : CKickButton(rect, controlListener, controlTag, frameHeight, bitmap)
{
    // The frames lie stacked vertically in the bitmap, heightOfOneImage apart, as draw's offset
    // assumes.
    setNumSubPixmaps(3);
}

void CSaveLoadButton::draw(CDrawContext* context)
{
    // For example, a hovered button has frameShown 1, so the source moves down one image height.
    if (background != nullptr)
        background->draw(context, size, backOffset + CPoint(0, frameShown() * heightOfOneImage));
    setDirty(false);
}

CMouseEventResult CSaveLoadButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    // A press with neither the left nor the right button, or with no listener, is left unhandled.
    if ((!buttons.isLeftButton() && !buttons.isRightButton()) || listener == nullptr)
        return kMouseEventNotHandled;
    // Only the right button alone: Shift, Control or a second button make it
    // an ordinary click.
    setValue(buttons.getButtonState() == kRButton ? 0.5f : 1.0f);
    listener->valueChanged(this);
    // Resetting after the listener returns means the acting frame is never drawn on a later
    // repaint.
    setValue(0.0f);
    invalid();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CSaveLoadButton::onMouseEntered(CPoint&, const CButtonState&)
{
    hover = true;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CSaveLoadButton::onMouseExited(CPoint&, const CButtonState&)
{
    hover = false;
    invalid();
    return kMouseEventHandled;
}

}  // namespace qel
