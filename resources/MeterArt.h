// Meter pictures: a frame of the film-strip VU meter (face, scale, needle,
// glass), the face of the live needle meter and its glass cowl, and the
// hover readout's glyphs. Build-time tool.
#pragma once

#include "resources/MeterScale.h"
#include "resources/Style.h"

namespace qel::art {

// One frame of a 136 x 70 film-strip meter at (0, 0), needle at frame.
void drawFilmMeterFrame(cairo_t* cr, MeterFace face, int frame, int frameCount, const Style& style);

// The needle meter's face (145 x 78), without a needle: it is drawn live.
void drawNeedleFace(cairo_t* cr, double width, double height, const std::string& channel, const Style& style);

// The glass over the needle meter (146 x 41, with alpha): a faint reflection
// over the face and an opaque cowl that hides the pivot, with a seat for the
// over lamp at (lampX, lampY) (its centre, in glass coordinates).
void drawNeedleGlass(cairo_t* cr, double width, double height, double lampX, double lampY,
                     const Style& style);

// One glyph of the readout in a w x h cell at (0, 0): 0-9 digits, 10 point,
// 11 k, 12 plus, 13 minus, 14 percent, 15 dB, 16 Hz, 17 blank.
void drawGlyph(cairo_t* cr, int glyph, double w, double h, const Style& style);

}  // namespace qel::art
