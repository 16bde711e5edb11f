/*
 * Pure helpers that pick the source row of a switch bitmap from a control value and map a click
 * inside the four-way button to the value it sets.
 */
#include "controls/SwitchFrames.h"

namespace qel {

namespace {

constexpr int32_t kLastSwitchFrame = 2;

}  // namespace

int32_t onOffSourceY(float value, int32_t bitmapHeightPx) { return value >= 0.5f ? bitmapHeightPx / 2 : 0; }

int32_t fourWayImage(float value)
{
    // The thresholds sit between the set values, so 0.33 maps to image 1 and 0.67 to image 2.
    if (value >= 0.75f)
        return 3;
    if (value >= 0.5f)
        return 2;
    if (value >= 0.25f)
        return 1;
    return 0;
}

int32_t fourWaySourceY(float value, int32_t bitmapHeightPx)
{
    // Multiplying before dividing keeps the row exact for heights not divisible by 4: image 3 of a
    // 202 px bitmap starts at 606 / 4 = 151.
    return fourWayImage(value) * bitmapHeightPx / 4;
}

float fourWayZoneValue(const ZoneRect& rect, double x, double y, float valueAtPress)
{
    const double quarterWidth = (rect.right - rect.left) / 4.0;
    const double quarterHeight = (rect.bottom - rect.top) / 4.0;
    const double halfHeight = (rect.bottom - rect.top) / 2.0;
    const bool middleRows = y >= rect.top + quarterHeight && y <= rect.bottom - quarterHeight;
    const bool centreColumn = x >= rect.left + quarterWidth && x <= rect.right - quarterWidth;
    if (middleRows && x >= rect.left && x <= rect.left + quarterWidth)
        return kFourWayLeft;
    if (middleRows && x >= rect.right - quarterWidth && x <= rect.right)
        return kFourWayRight;
    if (centreColumn && y >= rect.bottom - halfHeight && y <= rect.bottom)
        return kFourWayDown;
    if (centreColumn && y >= rect.top && y <= rect.top + halfHeight)
        return kFourWayUp;
    return valueAtPress;
}

int32_t verticalSwitchFrame(float value, int32_t positionCount)
{
    const float scaled = static_cast<float>(positionCount) * value;
    // Not a number, or below the range, shows the first frame.
    if (!(scaled >= 1.0f))
        return 0;
    // Large values are capped before the cast to stay within int32. With three positions, 0.5
    // scales to 1.5 and shows frame 1; 1.0 scales to 3 and is cut to frame 2.
    int32_t frame = scaled < 1000.0f ? static_cast<int32_t>(scaled) : kLastSwitchFrame;
    if (frame > kLastSwitchFrame)
        frame = kLastSwitchFrame;
    if (frame > positionCount - 1)
        frame = positionCount > 0 ? positionCount - 1 : 0;
    return frame;
}

}  // namespace qel
