/*
 * Implements the invisible click area. A left-button press only notifies the listener, which
 * decides what to do by the tag. The control's value and look stay unchanged.
 */
#include "controls/CClickRect.h"

#include <cstring>

#include "toolkit/CControlListener.h"

namespace qel {

using namespace VSTGUI;

CClickRect::CClickRect(const CRect& rect, CControlListener* controlListener, int32_t controlTag)
    : CControl(rect, controlListener, controlTag)
{
}

// Only clears the dirty flag, so the area counts as drawn though nothing is painted.
void CClickRect::draw(CDrawContext*) { setDirty(false); }

CMouseEventResult CClickRect::onMouseDown(CPoint&, const CButtonState& buttons)
{
    // Other buttons fall through as not handled, so the listener never hears them.
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (listener != nullptr)
        listener->valueChanged(this);
    return kMouseEventHandled;
}

bool CClickRect::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CClickRect") == 0) || CControl::isTypeOf(name);
}

// The copy shares the listener and the tag, so its clicks reach the same place.
CClickRect* CClickRect::newCopy() const { return new CClickRect(size, listener, tag); }

}  // namespace qel
