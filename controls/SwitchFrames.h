// How the bitmap switches pick their picture from their value, and the four
// zones of the up/left/right/down button. Pure; UI thread.
#pragma once

#include <cstdint>

namespace qel {

// Two states stacked, off on top: the on state from 0.5 on.
int32_t onOffSourceY(float value, int32_t bitmapHeightPx);

// Four images stacked (up, left, right, down for 0, 0.33, 0.67, 1): the image
// index for a value, and its source y in a bitmap of the given height.
int32_t fourWayImage(float value);
int32_t fourWaySourceY(float value, int32_t bitmapHeightPx);

// The values the four-way button sets.
inline constexpr float kFourWayUp = 0.0f;
inline constexpr float kFourWayLeft = 0.33f;
inline constexpr float kFourWayRight = 0.67f;
inline constexpr float kFourWayDown = 1.0f;

struct ZoneRect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// The value under the mouse at (x, y): the left and right quarters of the
// middle half choose left and right, the centre column's lower half down
// and its upper half up (down wins on the middle line); the corners and
// outside keep valueAtPress. All bounds inclusive.
float fourWayZoneValue(const ZoneRect& rect, double x, double y, float valueAtPress);

// The frame of a vertical switch of positionCount positions: equal shares of
// the value range, the last position from (count - 1) / count on, and never
// past the third frame, the last one of the strips this switch shows.
int32_t verticalSwitchFrame(float value, int32_t positionCount);

}  // namespace qel
