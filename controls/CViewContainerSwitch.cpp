/*
 * Provides an invisible toggle. Each left click flips the value between 0 and 1 and passes the
 * control to the listener, which reads the new value. Nothing is drawn.
 */
#include "controls/CViewContainerSwitch.h"

#include <cstring>

#include "toolkit/CControlListener.h"

namespace qel {

using namespace VSTGUI;

CViewContainerSwitch::CViewContainerSwitch(const CRect& rect, CControlListener* controlListener,
                                           int32_t controlTag)
    : CControl(rect, controlListener, controlTag)
{
}

// Marks itself clean without painting, so whatever lies behind stays visible.
void CViewContainerSwitch::draw(CDrawContext*) { setDirty(false); }

CMouseEventResult CViewContainerSwitch::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // Any value other than exactly 0 flips to 0: 0.5 becomes 0, and 0 becomes 1.
    setValue(getValue() == 0.0f ? 1.0f : 0.0f);
    // Without a listener the click only flips the value (nobody could
    // switch a page).
    if (listener != nullptr)
        listener->valueChanged(this);
    return kMouseEventHandled;
}

bool CViewContainerSwitch::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CViewContainerSwitch") == 0) || CControl::isTypeOf(name);
}

CViewContainerSwitch* CViewContainerSwitch::newCopy() const
{
    auto* copy = new CViewContainerSwitch(size, listener, tag);
    // The copy takes the current toggle state, so its next click flips the same way.
    copy->setValue(getValue());
    return copy;
}

}  // namespace qel
