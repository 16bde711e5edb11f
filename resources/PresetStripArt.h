// The preset strip's small flat buttons: idle, hovered (brighter) and
// pressed (darker, shifted one pixel), and the five states of the step
// rocker. Build-time tool.
#pragma once

#include "resources/Style.h"

namespace qel::art {

enum class StripIcon {
    SaveBank,
    LoadBank,
    SavePreset,
    LoadPreset,
    DefaultBank,
    DefaultPreset,
    StoreMemory,
    RecallMemory
};
enum class StripState { Idle = 0, Hover = 1, Pressed = 2 };

// A flat button of w x h at (0, 0) over the strip's background.
void drawStripButton(cairo_t* cr, double w, double h, StripIcon icon, StripState state, const Style& style);

// The step rocker: frame 0 idle, 1 hovering left, 2 hovering right,
// 3 pressed left, 4 pressed right.
void drawStripRocker(cairo_t* cr, double w, double h, int frame, const Style& style);

}  // namespace qel::art
