/*
 * Overrides only the drawing of the vertical switch. verticalSwitchFrame turns the value and the
 * position count into a frame, and that frame times one image's height gives the source row. Mouse
 * handling stays with the base switch.
 */
#include "controls/CMyVerticalSwitch.h"

#include <cstring>

#include "controls/SwitchFrames.h"
#include "toolkit/CBitmap.h"

namespace qel {

using namespace VSTGUI;

CMyVerticalSwitch::CMyVerticalSwitch(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                                     int32_t frameCount, int32_t frameHeight, int32_t positions,
                                     CBitmap* bitmap, const CPoint& offset)
    : CVerticalSwitch(rect, controlListener, controlTag, frameCount, static_cast<CCoord>(frameHeight),
                      positions, bitmap, offset)
{
}

void CMyVerticalSwitch::draw(CDrawContext* context)
{
    if (background != nullptr) {
        // For example, with three positions a value of 0.5 gives frame 1, read from y =
        // heightOfOneImage.
        const int32_t frame = verticalSwitchFrame(getValue(), positionCount);
        background->draw(context, size, backOffset + CPoint(0, frame * heightOfOneImage));
    }
    setDirty(false);
}

bool CMyVerticalSwitch::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CMyVerticalSwitch") == 0) ||
           CVerticalSwitch::isTypeOf(name);
}

}  // namespace qel
