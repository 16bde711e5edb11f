/*
 * Pure knob arithmetic: press classification, wheel steps and the drag state. A drag calls begin,
 * then startLinear or startCircular, then moveLinear or moveCircular on each mouse move; begin
 * sets the range and the coarse rate that the later calls rely on.
 */
#include "controls/KnobDrag.h"

namespace qel {

namespace {

constexpr float kWheelStep = 0.01f;
constexpr float kFineWheelStep = 0.001f;
// Sideways travel counts half as much as vertical travel.
constexpr double kSidewaysWeight = 0.5;

float clampTo(float value, float minValue, float maxValue)
{
    // A value that is not a number fails both tests and comes back unchanged.
    if (value > maxValue)
        return maxValue;
    if (value < minValue)
        return minValue;
    return value;
}

}  // namespace

KnobPress classifyKnobPress(bool leftButton, bool hasListener, bool control, bool doubleClick)
{
    if (!leftButton || !hasListener)
        return KnobPress::NotHandled;
    if (control)
        return KnobPress::ResetToDefault;
    if (doubleClick)
        return KnobPress::OpenValueEntry;
    return KnobPress::Drag;
}

float knobWheelValue(float value, float distance, bool fine, float minValue, float maxValue)
{
    const float moved = value + distance * (fine ? kFineWheelStep : kWheelStep);
    // A distance that is not a number leaves the value alone.
    if (moved != moved)
        return clampTo(value, minValue, maxValue);
    return clampTo(moved, minValue, maxValue);
}

void KnobDrag::begin(float value, float oldValue, float minValue, float maxValue, uint32_t buttons)
{
    minimum = minValue;
    maximum = maxValue;
    linearDrag = false;
    startValue = oldValue;
    entryValue = value;
    dragRange = kDragRangePx;
    lastButtons = buttons;
    dragMode = kCircularMode;
    halfRange = (maxValue - minValue) * 0.5f;
    // For a 0..1 range this is 1/300 per pixel.
    valuePerPixel = (maxValue - minValue) / kDragRangePx;
}

void KnobDrag::startLinear(double x, double y, bool fine)
{
    if (fine)
        dragRange = kFineDragRangePx;
    valuePerPixel = (maximum - minimum) / dragRange;
    firstPointX = x;
    firstPointY = y;
    linearDrag = true;
    dragMode = kLinearMode;
}

void KnobDrag::startCircular(float valueAtPoint) { startValue = valueAtPoint; }

float KnobDrag::moveLinear(double x, double y, uint32_t buttons, bool fine)
{
    // Up raises the value, right raises it at half the rate.
    const auto travelPx = static_cast<float>((firstPointY - y) + kSidewaysWeight * (x - firstPointX));
    // The whole button word is compared, so any button or modifier change rebases the drag, but
    // only `fine` picks the new rate.
    if (buttons != lastButtons) {
        dragRange = fine ? kFineDragRangePx : kDragRangePx;
        // Range 0..1: after 150 px at 1/300 the drag has added 0.5; with Shift the rate becomes
        // 1/1500, entryValue grows by 150 × (1/300 − 1/1500) = 0.4, and 0.4 + 150/1500 still gives
        // 0.5.
        const float newValuePerPixel = (maximum - minimum) / dragRange;
        // The travel so far keeps the value it gave; only what follows
        // moves at the new rate.
        entryValue += travelPx * (valuePerPixel - newValuePerPixel);
        valuePerPixel = newValuePerPixel;
        lastButtons = buttons;
    }
    return bounce(entryValue + travelPx * valuePerPixel);
}

float KnobDrag::moveCircular(float valueAtPoint)
{
    // A jump of more than half the range means the dead zone was crossed: range 0..1, last 0.95,
    // now 0.05 pins the value at 1. startValue is not updated, so it stays pinned until the mouse
    // comes back within half the range.
    if (startValue - valueAtPoint > halfRange)
        return maximum;
    if (valueAtPoint - startValue > halfRange)
        return minimum;
    startValue = valueAtPoint;
    return valueAtPoint;
}

float KnobDrag::bounce(float value) const { return clampTo(value, minimum, maximum); }

}  // namespace qel
