/*
 * Implements a two-state button: a click flips the value across the midpoint of min and max. draw
 * shows the lower half of the bitmap when the value lies at or above that midpoint. The update
 * style decides only whether the redraw request comes before or after the listener call.
 */
#include "toolkit/COnOffButton.h"

#include <cstring>

#include "toolkit/CBitmap.h"
#include "toolkit/CControlListener.h"

namespace VSTGUI {

COnOffButton::COnOffButton(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                           CBitmap* bitmap, int32_t updateStyle)
    : CControl(rect, controlListener, controlTag, bitmap), style(updateStyle)
{
}

void COnOffButton::draw(CDrawContext* context)
{
    if (background != nullptr) {
        // Example: for a range of 0..1, values from 0.5 up count as on, and the picture is taken
        // from the bitmap's lower half.
        const bool on = getValue() >= (minValue + maxValue) / 2.0f;
        background->draw(context, size, backOffset + CPoint(0, on ? background->getHeight() / 2.0 : 0.0));
    }
    setDirty(false);
}

CMouseEventResult COnOffButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    beginEdit();
    setValue(getValue() >= (minValue + maxValue) / 2.0f ? minValue : maxValue);
    if (style == kPostListenerUpdate)
        invalid();
    if (listener != nullptr)
        listener->valueChanged(this);
    if (style != kPostListenerUpdate)
        invalid();
    endEdit();
    // One click is the whole edit, so no move or release events are asked for.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool COnOffButton::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "COnOffButton") == 0) || CControl::isTypeOf(name);
}

}  // namespace VSTGUI
