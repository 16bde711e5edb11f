/*
 * Adds the stops to a caller-made pattern in the given order, fills the current path with it, then
 * drops the caller's reference to the pattern.
 */
#include "resources/Gradient.h"

namespace qel::art {

void fillWithGradient(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<GradientStop> stops)
{
    for (const GradientStop& stop : stops)
        cairo_pattern_add_color_stop_rgba(pattern, stop.offset, stop.colour.r, stop.colour.g, stop.colour.b,
                                          stop.colour.a);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

}  // namespace qel::art
