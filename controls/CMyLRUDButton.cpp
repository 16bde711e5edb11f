/*
 * Runs the four-way button. The press saves the current choice and opens an edit bracket. Each
 * move inside that bracket maps the pointer to a zone value through fourWayZoneValue, and the
 * release closes the bracket. draw picks the matching quarter of the stacked bitmap with
 * fourWaySourceY.
 */
#include "controls/CMyLRUDButton.h"

#include <cstring>

#include "controls/SwitchFrames.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CControlListener.h"

namespace qel {

using namespace VSTGUI;

CMyLRUDButton::CMyLRUDButton(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                             CBitmap* bitmap)
    : COnOffButton(rect, controlListener, controlTag, bitmap, kPreListenerUpdate)
{
}

void CMyLRUDButton::draw(CDrawContext* context)
{
    if (background != nullptr) {
        // Passing the full bitmap height lets the source offset scale with the four stacked
        // images.
        const int32_t sourceY = fourWaySourceY(getValue(), static_cast<int32_t>(background->getHeight()));
        background->draw(context, size, backOffset + CPoint(0, sourceY));
    }
    setDirty(false);
}

CMouseEventResult CMyLRUDButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // Saved so that corners and points outside the button fall back to this choice during the
    // drag.
    valueAtPress = getValue();
    beginEdit();
    // The press point itself chooses, by the same path as a drag.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CMyLRUDButton::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // Only the moves of this button's own press choose.
    if (!buttons.isLeftButton() || !isEditing())
        return kMouseEventNotHandled;
    const float before = getValue();
    // The zone rectangle is the button's own bounds, in the same coordinates as the mouse point.
    setValue(fourWayZoneValue(ZoneRect{size.left, size.top, size.right, size.bottom}, where.h, where.v,
                              valueAtPress));
    // Told of real changes only: a value the editor set and the frame has
    // not drawn yet must not pass for the user's choice.
    if (getValue() != before && listener != nullptr) {
        invalid();
        listener->valueChanged(this);
    }
    return kMouseEventHandled;
}

CMouseEventResult CMyLRUDButton::onMouseUp(CPoint&, const CButtonState&)
{
    // The bracket is closed only if a left press opened one, so a stray release changes nothing.
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

bool CMyLRUDButton::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CMyLRUDButton") == 0) || COnOffButton::isTypeOf(name);
}

}  // namespace qel
