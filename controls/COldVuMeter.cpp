/*
 * Draws the needle VU meter in layers: the face bitmap, a shadow line and then the needle line
 * from the pivot at the angle needleAngleRadians gives for the value, the glass overlay, and one
 * of three lamp frames picked from lampState. The idle feeds setLevelAndLamp, which clamps the
 * level and lets nextLampState update the lamp; setLamp and resetLamp overwrite the lamp state.
 * The three bitmaps are held by reference for the meter's lifetime.
 */
#include "controls/COldVuMeter.h"

#include <cmath>
#include <cstring>

#include "controls/NeedleMeterRules.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CControlListener.h"
#include "toolkit/CDrawContext.h"

namespace qel {

using namespace VSTGUI;

namespace {

// The level and lamp state of a meter at rest with a dark lamp.
constexpr float kRestLevel = 1e-8f;

// The shadow is half transparent and thinner than the needle, and it is drawn under it.
constexpr CColor kShadowColour{120, 120, 125, 70};
constexpr CColor kNeedleColour{100, 100, 105, 255};
constexpr CCoord kShadowWidth = 1.0;
constexpr CCoord kNeedleWidth = 2.0;

// Null bitmaps are allowed, so both reference helpers skip them.
void rememberBitmap(CBitmap* bitmap)
{
    if (bitmap != nullptr)
        bitmap->remember();
}

void forgetBitmap(CBitmap* bitmap)
{
    if (bitmap != nullptr)
        bitmap->forget();
}

// Width and colour are set for each line, since the needle and its shadow differ in both.
void drawLine(CDrawContext* context, const NeedleLine& line, CCoord width, const CColor& colour)
{
    context->setLineWidth(width);
    context->setFrameColor(colour);
    context->drawLine(CPoint(line.startX, line.startY), CPoint(line.endX, line.endY));
}

}  // namespace

COldVuMeter::COldVuMeter(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                         CBitmap* faceBitmap, CBitmap* glassBitmap, const CPoint& lampAt,
                         const CPoint& glassAt, CBitmap* lamps, const CPoint& needlePivot, float needleStart,
                         float needleEnd)
    : CControl(rect, controlListener, controlTag), face(faceBitmap), glass(glassBitmap),
      glassPosition(glassAt), pivot(needlePivot), startRadius(needleStart), endRadius(needleEnd),
      lampStrip(lamps), lampPosition(lampAt), lampState(kRestLevel)
{
    rememberBitmap(face);
    rememberBitmap(glass);
    rememberBitmap(lampStrip);
    // The face rectangle starts at the truncated control corner and takes the face bitmap's size;
    // without a face it is empty.
    const CCoord faceLeft = std::trunc(rect.left);
    const CCoord faceTop = std::trunc(rect.top);
    faceRect = face != nullptr
                   ? CRect(faceLeft, faceTop, faceLeft + face->getWidth(), faceTop + face->getHeight())
                   : CRect(faceLeft, faceTop, faceLeft, faceTop);
    // The lamp strip holds three equal frames stacked; a strip 30 pixels high gives 10-pixel
    // frames at source y 0, 10 and 20.
    const CCoord lampHeight = lampStrip != nullptr ? std::trunc(lampStrip->getHeight() / 3.0) : 0.0;
    const CCoord lampWidth = lampStrip != nullptr ? lampStrip->getWidth() : 0.0;
    for (int i = 0; i < 3; ++i)
        lampSources[i] = CPoint(0, i * lampHeight);
    const CCoord lampLeft = std::trunc(lampAt.h);
    const CCoord lampTop = std::trunc(lampAt.v);
    // The lamp is drawn at its truncated position, one frame in size.
    lampRect = CRect(lampLeft, lampTop, lampLeft + lampWidth, lampTop + lampHeight);
    // The needle starts at the rest level, matching the lamp's initial state.
    setValue(kRestLevel);
}

COldVuMeter::~COldVuMeter()
{
    forgetBitmap(face);
    forgetBitmap(glass);
    forgetBitmap(lampStrip);
}

void COldVuMeter::setLevelAndLamp(float level, float lamp)
{
    // The level is clamped before it is stored. The lamp flag goes through nextLampState together
    // with the current state, which decides whether an earlier over is kept.
    setValue(clampMeterInput(level));
    lampState = nextLampState(lampState, lamp);
    setDirty();
}

void COldVuMeter::setLamp(float lamp)
{
    // Unlike setLevelAndLamp, this replaces the lamp state directly after clamping, with no say
    // from the previous state.
    lampState = clampMeterInput(lamp);
    setDirty();
}

void COldVuMeter::resetLamp()
{
    // Sets the dark state outright, whatever was held.
    lampState = kLampDark;
    setDirty();
}

void COldVuMeter::draw(CDrawContext* context)
{
    if (face != nullptr)
        face->draw(context, faceRect);
    const double angle = needleAngleRadians(getValue());
    // The previous draw mode is saved and restored, so anti-aliasing applies to the two needle
    // lines only.
    const CDrawMode oldMode = context->getDrawMode();
    context->setDrawMode(kAntiAliasing);
    context->setLineStyle(kLineSolid);
    // The shadow goes first, so the needle is drawn on top of it.
    drawLine(context, needleShadowLine(pivot.h, pivot.v, startRadius, endRadius, angle), kShadowWidth,
             kShadowColour);
    drawLine(context, needleLine(pivot.h, pivot.v, startRadius, endRadius, angle), kNeedleWidth,
             kNeedleColour);
    context->setDrawMode(oldMode);
    // The glass is drawn after the needle, at its own position and bitmap size, so it covers it.
    if (glass != nullptr) {
        glass->draw(context, CRect(glassPosition.h, glassPosition.v, glassPosition.h + glass->getWidth(),
                                   glassPosition.v + glass->getHeight()));
    }
    if (lampStrip != nullptr)
        lampStrip->draw(context, lampRect, lampSources[static_cast<int32_t>(lampLook(lampState))]);
    setDirty(false);
}

CMouseEventResult COldVuMeter::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // The click only notifies; the level and the lamp stay as they are until the listener acts.
    if (listener != nullptr)
        listener->valueChanged(this);
    return kMouseEventHandled;
}

bool COldVuMeter::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "COldVuMeter") == 0) || CControl::isTypeOf(name);
}

COldVuMeter* COldVuMeter::newCopy() const
{
    auto* copy = new COldVuMeter(size, listener, tag, face, glass, lampPosition, glassPosition, lampStrip,
                                 pivot, startRadius, endRadius);
    copy->setMin(minValue);
    copy->setMax(maxValue);
    copy->setValue(getValue());
    // The lamp state is copied directly, bypassing nextLampState.
    copy->lampState = lampState;
    return copy;
}

}  // namespace qel
