/*
 * Turns mouse, wheel and key input into knob values and draws the knob from its value. onMouseDown
 * picks the drag style once per drag and stores the starting state in the drag fields.
 * onMouseMoved then derives the value either from pointer travel (linear) or from the pointer's
 * angle through valueFromPoint (circular). draw places the handle with valueToPoint, the inverse
 * mapping. Every input path tells the listener only when setValue left the control dirty, and
 * wheel and key steps get their own beginEdit/endEdit pair.
 */
#include "toolkit/CKnob.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "toolkit/CBitmap.h"
#include "toolkit/CControlListener.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CFrame.h"

namespace VSTGUI {

namespace {

// The travel starts at the lower left (225 degrees counter-clockwise from
// the positive x axis) and runs clockwise through 270 degrees.
constexpr double kStartAngle = 1.25 * std::numbers::pi;
constexpr double kRangeAngle = 1.5 * std::numbers::pi;

}  // namespace

CKnob::CKnob(const CRect& rect, CControlListener* controlListener, int32_t controlTag, CBitmap* bitmap,
             CBitmap* handleBitmap, const CPoint& offset)
    : CControl(rect, controlListener, controlTag, bitmap), handle(handleBitmap)
{
    setBackOffset(offset);
    setWantsFocus(true);
    // The knob holds its own reference to the handle bitmap and releases it in the destructor.
    if (handle != nullptr)
        handle->remember();
}

CKnob::~CKnob()
{
    if (handle != nullptr)
        handle->forget();
}

float CKnob::valueFromPoint(CPoint& where) const
{
    const double dx = where.h - size.width() / 2.0;
    const double dy = size.height() / 2.0 - where.v;  // upwards
    // atan2 measures counter-clockwise, so subtracting it from the start angle gives the clockwise
    // travel. Example: a point straight above the centre has angle 0.5pi, so the travel is 1.25pi
    // - 0.5pi = 0.75pi and normalized is 0.5, the middle of the range.
    double travelled = kStartAngle - std::atan2(dy, dx);
    // atan2 lies in -pi..pi, so the travel lies in 0.25pi..2.25pi. Adding 2pi keeps it positive,
    // and fmod folds it into 0..2pi.
    travelled = std::fmod(travelled + 2.0 * std::numbers::pi, 2.0 * std::numbers::pi);
    double normalized = travelled / kRangeAngle;
    if (normalized > 1.0) {
        // In the gap: the nearer end.
        const double gap = (2.0 * std::numbers::pi - kRangeAngle) / kRangeAngle;
        // The gap is 0.5pi, a third of the range in normalized units. Points just right of
        // straight down give max (the lower-right end), and points just left of it give min.
        normalized = normalized < 1.0 + gap / 2.0 ? 1.0 : 0.0;
    }
    return static_cast<float>(minValue + normalized * (maxValue - minValue));
}

void CKnob::valueToPoint(CPoint& point) const
{
    const double range = maxValue - minValue;
    // A zero range puts the handle at the start instead of dividing by zero.
    const double normalized = range != 0.0 ? (getValue() - minValue) / range : 0.0;
    const double angle = kStartAngle - normalized * kRangeAngle;
    // The handle stops insetValue short of the inscribed circle. A 40x30 knob with inset 3 gets
    // radius 12.
    const double radius = std::min(size.width(), size.height()) / 2.0 - insetValue;
    // Screen y grows downward, so the sine is subtracted.
    point =
        CPoint(size.width() / 2.0 + radius * std::cos(angle), size.height() / 2.0 - radius * std::sin(angle));
}

void CKnob::draw(CDrawContext* context)
{
    if (background != nullptr)
        background->draw(context, size, backOffset);
    CPoint end;
    valueToPoint(end);
    if (handle != nullptr) {
        const CCoord w = handle->getWidth();
        const CCoord h = handle->getHeight();
        // end is relative to the knob, so it is moved by the knob's top-left corner, and the
        // handle bitmap is centred on that point.
        const CPoint at = size.getTopLeft() + end;
        handle->draw(context, CRect(at.h - w / 2.0, at.v - h / 2.0, at.h + w / 2.0, at.v + h / 2.0));
    } else {
        // The old draw mode is restored after the line, so later drawing is unaffected.
        const CDrawMode mode = context->getDrawMode();
        context->setDrawMode(kAntiAliasing);
        context->setFrameColor(handleColor);
        context->setLineWidth(1.5);
        context->drawLine(size.getTopLeft() + CPoint(size.width() / 2.0, size.height() / 2.0),
                          size.getTopLeft() + end);
        context->setDrawMode(mode);
    }
    setDirty(false);
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // Control-click sets the default in a complete edit of its own and asks for no further events
    // for this press.
    if ((buttons & kControl) != 0) {
        beginEdit();
        setValue(getDefaultValue());
        if (isDirty()) {
            invalid();
            if (listener != nullptr)
                listener->valueChanged(this);
        }
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    beginEdit();
    const bool linearMode = getFrame() != nullptr && getFrame()->getKnobMode() == kLinearMode;
    // Alt inverts the frame's mode: a linear frame with Alt drags circularly, and a circular frame
    // with Alt drags linearly.
    linearDrag = linearMode != ((buttons & kAlt) != 0);
    dragStart = where;
    dragStartValue = getValue();
    dragModifiers = buttons & kShift;
    // Example: a range of 0..1 gives 1/200 per pixel, or 1/2000 with Shift.
    valuePerPixel = (maxValue - minValue) / (kLinearDragRange * (dragModifiers != 0 ? kFineDragFactor : 1.0));
    CPoint local = where - size.getTopLeft();
    // Circular drags remember the value under the pointer, so the first move can be tested for a
    // jump across the gap.
    lastCircularValue = linearDrag ? getValue() : valueFromPoint(local);
    // The press counts as the first move, so a circular knob jumps at once to the pressed angle.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton() || !isEditing())
        return kMouseEventNotHandled;
    const float range = maxValue - minValue;
    if (linearDrag) {
        // Up and right both count as positive travel: moving 10 right and 5 up gives 15 pixels.
        const double travel = (dragStart.v - where.v) + (where.h - dragStart.h);
        const int32_t modifiers = buttons & kShift;
        if (modifiers != dragModifiers) {
            // Shift pressed or released: the value stays where the old rate
            // puts it at this point and moves at the new rate from here on.
            const double newRate = range / (kLinearDragRange * (modifiers != 0 ? kFineDragFactor : 1.0));
            // Rebasing keeps start + travel*old equal to newStart + travel*new. Example: start
            // 0.2, travel 50, old rate 0.005 and new rate 0.0005 give a new start of 0.425, and
            // 0.425 + 50*0.0005 = 0.45, the same as 0.2 + 50*0.005.
            dragStartValue = static_cast<float>(dragStartValue + travel * (valuePerPixel - newRate));
            valuePerPixel = newRate;
            dragModifiers = modifiers;
        }
        setValue(static_cast<float>(dragStartValue + travel * valuePerPixel));
        bounceValue();
    } else {
        CPoint local = where - size.getTopLeft();
        const float pointed = valueFromPoint(local);
        // Crossing the gap at the bottom keeps the end the drag came from.
        if (lastCircularValue - pointed > range / 2.0f)
            setValue(maxValue);
        else if (pointed - lastCircularValue > range / 2.0f)
            setValue(minValue);
        else {
            // Only values reached without a jump update lastCircularValue. After pinning at an
            // end, the knob stays there until the pointer comes back within half a range of the
            // last value.
            setValue(pointed);
            lastCircularValue = pointed;
        }
    }
    if (isDirty()) {
        invalid();
        if (listener != nullptr)
            listener->valueChanged(this);
    }
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const CButtonState&)
{
    // A release always counts as handled, even when no drag was running.
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint&, const float& distance, const CButtonState& buttons)
{
    // Example: an increment of 0.1 steps 0.01 per wheel unit with Shift, and a distance of -2
    // without Shift steps -0.2.
    const float step = (buttons & kShift) != 0 ? wheelIncrement / 10.0f : wheelIncrement;
    setValue(getValue() + distance * step);
    bounceValue();
    if (isDirty()) {
        invalid();
        // The edit brackets only the notification, so each wheel step reaches the listener as one
        // short edit of its own.
        beginEdit();
        if (listener != nullptr)
            listener->valueChanged(this);
        endEdit();
    }
    return true;
}

int32_t CKnob::onKeyDown(VstKeyCode& keyCode)
{
    float direction = 0.0f;
    switch (keyCode.virt) {
    case qel::vst::VKEY_UP:
    case qel::vst::VKEY_RIGHT:
        direction = 1.0f;
        break;
    case qel::vst::VKEY_DOWN:
    case qel::vst::VKEY_LEFT:
        direction = -1.0f;
        break;
    default:
        // Non-arrow keys answer -1, unused, so the frame can pass them on to the view under the
        // mouse.
        return -1;
    }
    const bool fine = (keyCode.modifier & qel::vst::MODIFIER_SHIFT) != 0;
    setValue(getValue() + direction * (fine ? wheelIncrement / 10.0f : wheelIncrement));
    bounceValue();
    if (isDirty()) {
        invalid();
        beginEdit();
        if (listener != nullptr)
            listener->valueChanged(this);
        endEdit();
    }
    // Arrow keys count as used even at an end of the range, where nothing changes.
    return 1;
}

bool CKnob::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CKnob") == 0) || CControl::isTypeOf(name);
}

}  // namespace VSTGUI
