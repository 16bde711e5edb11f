// Knobs: a bakelite body with a knurled edge that turns, a cap lit from the
// upper left, an ivory pointer, a shadow that stays put; and the scale of
// ticks and numbers printed on the panel around them. Build-time tool.
#pragma once

#include "resources/Style.h"

#include <string>
#include <vector>

namespace qel::art {

// Knobs turn through 270 degrees, from lower left to lower right.
double knobAngleRadians(int frame, int frameCount);

struct KnobLook {
    double radius = 14.0;  // body
    bool hero = false;     // the large drive knob: a machined skirt around the body
};

// Draws the knob turned to `angle` with its centre at (cx, cy).
void drawKnob(cairo_t* cr, double cx, double cy, double angle, const KnobLook& look, const Style& style);

struct ScaleTick {
    double position = 0.0;  // 0..1 of the knob's travel
    std::string text;       // empty: a tick without a number
};

struct KnobScale {
    std::vector<ScaleTick> ticks;
    double tickRadius = 17.0;  // inner end of the ticks
    double tickLength = 3.0;
    double numberRadius = 24.0;
    double numberSize = 7.5;
};

// The scale around a knob of frameCount frames: each tick drawn where the
// pointer of the frame that shows its position points.
void drawKnobScale(cairo_t* cr, double cx, double cy, const KnobScale& scale, int frameCount,
                   const Colour& ink, const Colour& edge);

}  // namespace qel::art
