// Gradient fills from a list of colour stops. Build-time tool.
#pragma once

#include "resources/Canvas.h"

#include <initializer_list>

namespace qel::art {

struct GradientStop {
    double offset;  // 0 at the gradient's start, 1 at its end
    Colour colour;  // with its alpha
};

// Fills the current path with `pattern` carrying `stops`, then releases the
// pattern (the caller hands it over fresh from cairo_pattern_create_*).
void fillWithGradient(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<GradientStop> stops);

}  // namespace qel::art
