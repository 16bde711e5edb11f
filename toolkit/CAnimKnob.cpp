/*
 * Draws a knob as one frame of a vertical film strip. The constructors fix the frame count and
 * frame height, currentFrame maps the value to a frame index, and draw shifts the bitmap up by
 * that index times the frame height.
 */
#include "toolkit/CAnimKnob.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/CBitmap.h"

namespace VSTGUI {

CAnimKnob::CAnimKnob(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                     int32_t frameCount, CCoord frameHeight, CBitmap* bitmap, const CPoint& offset)
    : CKnob(rect, controlListener, controlTag, bitmap, nullptr, offset)
{
    setNumSubPixmaps(frameCount);
    setHeightOfOneImage(frameHeight);
}

CAnimKnob::CAnimKnob(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                     CBitmap* bitmap, const CPoint& offset)
    : CKnob(rect, controlListener, controlTag, bitmap, nullptr, offset)
{
    setHeightOfOneImage(rect.height());
    const double height = bitmap != nullptr ? bitmap->getHeight() : 0.0;
    // Truncating division: a 3000-pixel bitmap with a 50-pixel control gives 60 frames, and a
    // zero-height control gives 0.
    setNumSubPixmaps(rect.height() > 0 ? static_cast<int32_t>(height / rect.height()) : 0);
}

int32_t CAnimKnob::currentFrame() const
{
    // With no strip, or a single frame, frame 0 is always drawn.
    if (subPixmaps <= 1)
        return 0;
    const float range = maxValue - minValue;
    // Single precision, so that 0.01 of 101 frames is frame 1.
    const float normalized = range != 0.0f ? (getValue() - minValue) / range : 0.0f;
    // Catches values at or below the minimum, and NaN.
    if (!(normalized > 0.0f))
        return 0;
    // A value at the maximum with 101 frames gives 1.0 × 100 = frame 100, the last; values above
    // it are clamped there.
    const auto frame = static_cast<int32_t>(std::floor(normalized * static_cast<float>(subPixmaps - 1)));
    return std::clamp(frame, 0, subPixmaps - 1);
}

void CAnimKnob::draw(CDrawContext* context)
{
    // Frame k starts k × heightOfOneImage pixels down the strip, on top of backOffset.
    if (background != nullptr)
        background->draw(context, size, backOffset + CPoint(0, currentFrame() * heightOfOneImage));
    setDirty(false);
}

bool CAnimKnob::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CAnimKnob") == 0) || CKnob::isTypeOf(name);
}

}  // namespace VSTGUI
