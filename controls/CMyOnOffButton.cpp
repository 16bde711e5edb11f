/*
 * Draws the two-state button by choosing the top or bottom half of its bitmap from the value with
 * onOffSourceY. Clicking stays with the base on/off button.
 */
#include "controls/CMyOnOffButton.h"

#include <cstring>

#include "controls/SwitchFrames.h"
#include "toolkit/CBitmap.h"

namespace qel {

using namespace VSTGUI;

CMyOnOffButton::CMyOnOffButton(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                               CBitmap* bitmap)
    : COnOffButton(rect, controlListener, controlTag, bitmap, kPreListenerUpdate)
{
}

void CMyOnOffButton::draw(CDrawContext* context)
{
    if (background != nullptr) {
        // Passing the full height lets onOffSourceY place the on image half the bitmap down.
        const int32_t sourceY = onOffSourceY(getValue(), static_cast<int32_t>(background->getHeight()));
        background->draw(context, size, backOffset + CPoint(0, sourceY));
    }
    setDirty(false);
}

bool CMyOnOffButton::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CMyOnOffButton") == 0) || COnOffButton::isTypeOf(name);
}

}  // namespace qel
