/*
 * Drives the over lamp. setValue records the newest level but keeps a pending rise until it has
 * been drawn. draw asks lampRedraw for the frame and the level now shown, and that level becomes
 * the base of the next decay. A click or resetHold darkens the lamp and clears any pending rise.
 */
#include "controls/CMovieLED.h"

#include <cstring>

#include "controls/LampDecay.h"
#include "toolkit/CBitmap.h"

namespace qel {

using namespace VSTGUI;

CMovieLED::CMovieLED(const CRect& rect, CControlListener* controlListener, int32_t controlTag, int32_t frames,
                     int32_t frameHeightPx, CBitmap* bitmap, const CPoint& offset)
    : CControl(rect, controlListener, controlTag, bitmap), frameCount(frames), frameHeight(frameHeightPx),
      stripOffset(offset)
{
    setValue(0.0f);
    setOldValue(0.0f);
    setMouseEnabled(true);
}

void CMovieLED::resetHold()
{
    levelShown = 0.0f;
    flashPending = false;
    setOldValue(0.0f);
    CControl::setValue(0.0f);
    setDirty();
}

void CMovieLED::setValue(float level)
{
    // While a higher level waits for its redraw, only a still higher one replaces it: with 0.8
    // pending, a 0.3 from the next look is ignored.
    if (flashPending && !(level > getValue()))
        return;
    CControl::setValue(level);
    // A rise is pending only when the new level is above what was last drawn.
    flashPending = level > levelShown;
}

void CMovieLED::draw(CDrawContext* context)
{
    const LampStep step = lampRedraw(getValue(), levelShown, frameCount);
    levelShown = step.shownLevel;
    flashPending = false;
    // Writing the shown level back as the value means a redraw with no new input continues the
    // decay from what was drawn.
    CControl::setValue(step.shownLevel);
    if (background != nullptr)
        background->draw(context, size, stripOffset + CPoint(0, step.frame * frameHeight));
    setDirty(false);
}

CMouseEventResult CMovieLED::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // The hold is cleared first, then invalid() asks for the dark frame to be drawn.
    resetHold();
    invalid();
    return kMouseEventHandled;
}

bool CMovieLED::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CMovieLED") == 0) || CControl::isTypeOf(name);
}

CMovieLED* CMovieLED::newCopy() const
{
    auto* copy = new CMovieLED(size, listener, tag, frameCount, frameHeight, background, stripOffset);
    // levelShown is set before setValue, so the copy judges its pending flag against the same
    // shown level.
    copy->levelShown = levelShown;
    copy->setValue(getValue());
    copy->setOldValue(getOldValue());
    return copy;
}

}  // namespace qel
