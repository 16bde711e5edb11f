// The over lamp's flash, decay and hold: a level above 0.45 falls by one
// frame per redraw, a level at or below it is held until the lamp is reset,
// and a new level above the shown one lights it again. Pure; UI thread.
#pragma once

#include <cstdint>

namespace qel {

struct LampStep {
    float shownLevel = 0.0f;  // becomes the lamp's value and its old value
    int32_t frame = 0;        // frame of the strip to draw, 0 the dark one
};

// One redraw: `level` is the value set since the last redraw, `shownLevel`
// the level shown then (the control's old value).
LampStep lampRedraw(float level, float shownLevel, int32_t frameCount);

}  // namespace qel
