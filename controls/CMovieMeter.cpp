/*
 * Draws the film-strip meter. meterStripFrame maps the value to a frame for the face chosen by
 * meterScale. draw takes that frame from the plain strip when the scale is 0, and from the
 * alternate strip otherwise. The meter holds a reference to the alternate strip for its lifetime.
 * A click flips the face and reports it through the value.
 */
#include "controls/CMovieMeter.h"

#include <cstring>

#include "controls/MeterStripFrames.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CControlListener.h"

namespace qel {

using namespace VSTGUI;

CMovieMeter::CMovieMeter(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                         int32_t frames, int32_t frameHeightPx, CBitmap* bitmap, CBitmap* alternateStrip,
                         const CPoint& offset, int32_t scale)
    : CControl(rect, controlListener, controlTag, bitmap), frameCount(frames), frameHeight(frameHeightPx),
      altStrip(alternateStrip), stripOffset(offset), meterScale(scale)
{
    // Takes the meter's own reference to the alternate strip; the destructor releases it.
    if (altStrip != nullptr)
        altStrip->remember();
}

CMovieMeter::~CMovieMeter()
{
    if (altStrip != nullptr)
        altStrip->forget();
}

int32_t CMovieMeter::setMeterScale(int32_t scale)
{
    meterScale = scale;
    setDirty();
    return meterScale;
}

// Any nonzero scale counts as the wide face.
int32_t CMovieMeter::currentFrame() const { return meterStripFrame(getValue(), meterScale != 0, frameCount); }

void CMovieMeter::draw(CDrawContext* context)
{
    // A negative level is stored back as 0 before the frame is picked.
    if (getValue() < 0.0f)
        setValue(0.0f);
    // If the chosen strip is null (no background for scale 0, or no alternate strip otherwise),
    // nothing is drawn but the meter is still marked clean.
    CBitmap* strip = meterScale == 0 ? background : altStrip;
    if (strip != nullptr)
        strip->draw(context, size, stripOffset + CPoint(0, currentFrame() * frameHeight));
    setDirty(false);
}

CMouseEventResult CMovieMeter::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // Zero or negative becomes 1 and anything positive becomes 0, so a face flag of 2 turns into
    // 0.
    meterScale = meterScale <= 0 ? 1 : 0;
    // The listener reads the chosen face from the value; the next level
    // update overwrites it.
    setValue(static_cast<float>(meterScale));
    invalid();
    if (listener != nullptr)
        listener->valueChanged(this);
    return kMouseEventHandled;
}

bool CMovieMeter::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CMovieMeter") == 0) || CControl::isTypeOf(name);
}

CMovieMeter* CMovieMeter::newCopy() const
{
    auto* copy = new CMovieMeter(size, listener, tag, frameCount, frameHeight, background, altStrip,
                                 stripOffset, meterScale);
    // The range is copied before the value, so the copy has the same min and max.
    copy->setMin(minValue);
    copy->setMax(maxValue);
    copy->setValue(getValue());
    return copy;
}

}  // namespace qel
