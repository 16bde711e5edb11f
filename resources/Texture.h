// Faceplate finishes as pixel textures: brushed aluminium, hammertone paint
// and a plain painted finish, deterministic so every build draws the same
// pixels. Build-time tool.
#pragma once

#include "resources/Canvas.h"

namespace qel::art {

enum class Finish { BrushedAluminium, Hammertone, Painted };

// Fills the whole canvas with the finish around base; contrast is the
// strength of the grain (0.03 is a few percent).
void paintFinish(Canvas& canvas, Finish finish, const Colour& base, double contrast);

// Smooth noise in [0, 1) at (x, y) for a given seed; features one unit apart.
double valueNoise(double x, double y, unsigned seed);

}  // namespace qel::art
