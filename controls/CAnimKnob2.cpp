/*
 * A film-strip knob whose mouse-down, drag and wheel events all go to its PanelKnobGestures
 * member, which is handed the knob itself, so drawing stays with CAnimKnob. isTypeOf answers for
 * its own name and otherwise defers to CAnimKnob.
 */
#include "controls/CAnimKnob2.h"

#include <cstring>

namespace qel {

using namespace VSTGUI;

CAnimKnob2::CAnimKnob2(const CRect& rect, CControlListener* editor, int32_t controlTag, int32_t frameCount,
                       int32_t frameHeight, CBitmap* bitmap, const CPoint& offset)
    : CAnimKnob(rect, editor, controlTag, frameCount, static_cast<CCoord>(frameHeight), bitmap, offset)
{
}

CMouseEventResult CAnimKnob2::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    return gestures.mouseDown(*this, where, buttons);
}

CMouseEventResult CAnimKnob2::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    return gestures.mouseMoved(*this, where, buttons);
}

bool CAnimKnob2::onWheel(const CPoint&, const float& distance, const CButtonState& buttons)
{
    return gestures.wheel(*this, distance, buttons);
}

bool CAnimKnob2::isTypeOf(const char* name) const
{
    // The null check comes before strcmp, so a null name skips straight to the base class's
    // answer.
    return (name != nullptr && std::strcmp(name, "CAnimKnob2") == 0) || CAnimKnob::isTypeOf(name);
}

}  // namespace qel
