/*
 * Gives every control its shared behaviour: drawing the background bitmap, holding the value
 * within its range, passing the edit bracket to the listener and the frame, and tying dirtiness to
 * the gap between the current value and the value last drawn.
 */
#include "toolkit/CControl.h"

#include <cstring>

#include "toolkit/CBitmap.h"
#include "toolkit/CControlListener.h"
#include "toolkit/CFrame.h"

namespace VSTGUI {

CControl::CControl(const CRect& rect, CControlListener* controlListener, int32_t controlTag, CBitmap* bitmap)
    : CView(rect), listener(controlListener), tag(controlTag)
{
    setBackground(bitmap);
}

void CControl::draw(CDrawContext* context)
{
    // With no background nothing is drawn; backOffset picks where in the bitmap the control's
    // picture starts.
    if (background != nullptr)
        background->draw(context, size, backOffset);
    // Marking clean also records the current value as drawn, so the control stays clean until the
    // value changes.
    setDirty(false);
}

void CControl::bounceValue()
{
    // Read once, so both comparisons see the same value even if another thread sets it meanwhile.
    const float current = getValue();
    // Example: min 0, max 1, value 1.3 gives setValue(1.0).
    if (current > maxValue)
        setValue(maxValue);
    else if (current < minValue)
        setValue(minValue);
}

void CControl::beginEdit()
{
    // editDepth counts nested begins; isEditing stays true until as many endEdit calls have
    // followed.
    ++editDepth;
    if (listener != nullptr)
        listener->controlBeginEdit(this);
    if (CFrame* owner = getFrame())
        owner->beginEdit(tag);
}

void CControl::endEdit()
{
    // An extra endEdit keeps the depth at zero but still notifies, and it tells the frame before
    // the listener, the reverse of beginEdit's order.
    if (editDepth > 0)
        --editDepth;
    if (CFrame* owner = getFrame())
        owner->endEdit(tag);
    if (listener != nullptr)
        listener->controlEndEdit(this);
}

// value starts at 0 and oldValue at 1, so a new control is dirty until it is first drawn.
bool CControl::isDirty() const { return getValue() != getOldValue() || CView::isDirty(); }

void CControl::setDirty(bool state)
{
    CView::setDirty(state);
    if (!state)
        setOldValue(getValue());
}

bool CControl::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CControl") == 0) || CView::isTypeOf(name);
}

}  // namespace VSTGUI
