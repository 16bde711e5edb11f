// Text for the artwork: DejaVu Sans through FreeType, drawn with cairo in
// capitals with letter spacing, optionally narrowed, and the engraved look
// of the panels. Build-time tool; single thread.
#pragma once

#include "resources/Canvas.h"

#include <string>

namespace qel::art {

enum class Weight { Book, Bold };
enum class Align { Left, Centre, Right };

struct TextStyle {
    double size = 8.0;  // em size in 1x pixels
    Weight weight = Weight::Bold;
    double tracking = 0.6;  // extra space after each letter, 1x pixels
    double narrow = 0.88;   // horizontal scale of the letters (condensed look)
};

// Loads the two faces once; false when a font file is missing.
bool loadTypefaces(const char* fontDirectory);

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);
// Height of the capitals for a style, 1x pixels.
double capHeight(const TextStyle& style);

// Draws text with the current source. y is the vertical centre of the
// capitals, x the left edge, centre or right edge by align.
void drawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style, Align align);

// Engraved lettering: ink with a one-pixel line of edge offset down and to
// the right (a light edge on a light plate, a dark one on a dark plate).
void engraveText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style,
                 Align align, const Colour& ink, const Colour& edge);

}  // namespace qel::art
