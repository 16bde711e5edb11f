/*
 * Draws a knob turned to an angle, and the printed scale around it. knobAngleRadians is the shared
 * map from frame to angle, so the scale's ticks line up with the frames. drawKnob paints from back
 * to front: a fixed soft shadow, the optional hero skirt, the body, the knurled ridges and rim,
 * the spun cap, then the pointer. Every part that turns is offset by the angle, while the
 * highlights keep to a fixed light direction. Both drawing functions bracket their work in save
 * and restore, so line width, cap and source never leak to the caller.
 */
#include "resources/KnobArt.h"

#include "resources/Polar.h"
#include "resources/Typeface.h"

#include <cmath>
#include <numbers>

namespace qel::art {

namespace {

constexpr double kPi = std::numbers::pi;

void softShadow(cairo_t* cr, double cx, double cy, double radius, double reach, double alpha)
{
    // The radial fade starts at 0.7 of the radius, under the body, and reaches zero at radius +
    // reach, which blurs the edge.
    cairo_pattern_t* shadow = cairo_pattern_create_radial(cx, cy, radius * 0.7, cx, cy, radius + reach);
    cairo_pattern_add_color_stop_rgba(shadow, 0.0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(shadow, 0.45, 0, 0, 0, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(shadow, 1.0, 0, 0, 0, 0.0);
    cairo_set_source(cr, shadow);
    cairo_arc(cr, cx, cy, radius + reach, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
}

}  // namespace

double knobAngleRadians(int frame, int frameCount)
{
    // t runs from 0 to 1 over the frames; a frameCount of 1 or less pins it to 0 rather than
    // dividing by zero.
    const double t = frameCount > 1 ? static_cast<double>(frame) / (frameCount - 1) : 0.0;
    // Frame 0 maps to 225 degrees, the middle of 101 frames to 90 and the last to -45.
    return (225.0 - 270.0 * t) * kPi / 180.0;
}

void drawKnob(cairo_t* cr, double cx, double cy, double angle, const KnobLook& look, const Style& style)
{
    const double r = look.radius;
    cairo_save(cr);
    // Shadow first; it does not turn with the knob.
    softShadow(cr, cx + r * 0.1 + 1.0, cy + r * 0.14 + 1.4, r, 2.5 + r * 0.06, 0.55);

    if (look.hero) {
        // A machined skirt: brushed metal ring with a fine graduation that
        // turns with the knob.
        const double skirt = r * 1.16;
        cairo_pattern_t* metal = cairo_pattern_create_linear(cx - skirt, cy - skirt, cx + skirt, cy + skirt);
        cairo_pattern_add_color_stop_rgb(metal, 0.0, 0.86, 0.87, 0.88);
        cairo_pattern_add_color_stop_rgb(metal, 0.5, 0.58, 0.59, 0.61);
        cairo_pattern_add_color_stop_rgb(metal, 1.0, 0.30, 0.31, 0.33);
        cairo_set_source(cr, metal);
        cairo_arc(cr, cx, cy, skirt, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(metal);
        cairo_set_line_width(cr, 0.6);
        // 72 graduations every 5 degrees; every sixth one, 12 in all, reaches 2.6 units inward
        // instead of 1.4.
        for (int i = 0; i < 72; ++i) {
            const double a = angle + i * 2 * kPi / 72;
            double x0, y0, x1, y1;
            polar(cx, cy, a, skirt - (i % 6 == 0 ? 2.6 : 1.4), x0, y0);
            polar(cx, cy, a, skirt - 0.3, x1, y1);
            cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, 0.55);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
            cairo_stroke(cr);
        }
        // Pointer mark on the skirt.
        double sx0, sy0, sx1, sy1;
        // The mark starts just outside the body's radius, so the body filled next does not cover
        // it.
        polar(cx, cy, angle, r + 0.5, sx0, sy0);
        polar(cx, cy, angle, skirt - 0.4, sx1, sy1);
        cairo_set_source_rgb(cr, 0.95, 0.55, 0.08);
        cairo_set_line_width(cr, 2.0);
        cairo_move_to(cr, sx0, sy0);
        cairo_line_to(cr, sx1, sy1);
        cairo_stroke(cr);
    }

    // Body: dark bakelite, lit from the upper left.
    cairo_pattern_t* body = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    // The diagonal runs from a tone whitened 22% at the upper left to one darkened 55% at the
    // lower right.
    const Colour lit = mix(style.knobBody, rgb(255, 255, 255), 0.22);
    const Colour dark = mix(style.knobBody, rgb(0, 0, 0), 0.55);
    cairo_pattern_add_color_stop_rgb(body, 0.0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(body, 0.55, style.knobBody.r, style.knobBody.g, style.knobBody.b);
    cairo_pattern_add_color_stop_rgb(body, 1.0, dark.r, dark.g, dark.b);
    cairo_set_source(cr, body);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(body);

    // Knurled edge: ridges turn with the knob, their light stays with the
    // light source (bright where they face the upper left).
    const int ridges = look.hero ? 48 : 30;
    // At the default radius 14, r * 0.05 is 0.7, the same as the floor.
    cairo_set_line_width(cr, std::max(0.7, r * 0.05));
    for (int i = 0; i < ridges; ++i) {
        const double a = angle + i * 2 * kPi / ridges;
        // Highest when a is 135 degrees.
        const double facing = std::cos(a - 0.75 * kPi);  // 1 towards the upper left
        double x0, y0, x1, y1;
        polar(cx, cy, a, r * 0.80, x0, y0);
        polar(cx, cy, a, r - 0.4, x1, y1);
        const double v = 0.5 + 0.5 * facing;
        // Squaring narrows the highlight: alpha is 0.05 facing away, about 0.105 side-on and 0.27
        // facing the light.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.05 + 0.22 * v * v);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
    }
    // Rim line.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_set_line_width(cr, 0.8);
    cairo_arc(cr, cx, cy, r - 0.4, 0, 2 * kPi);
    cairo_stroke(cr);

    // Cap: spun metal lit from the upper left.
    const double capR = r * 0.66;
    // The inner circle of the radial sits up and left of centre, so the cap's brightest spot is
    // there.
    cairo_pattern_t* cap =
        cairo_pattern_create_radial(cx - capR * 0.35, cy - capR * 0.4, capR * 0.05, cx, cy, capR * 1.05);
    const Colour capLit = mix(style.knobCap, rgb(255, 255, 255), 0.6);
    const Colour capDark = mix(style.knobCap, rgb(0, 0, 0), 0.45);
    cairo_pattern_add_color_stop_rgb(cap, 0.0, capLit.r, capLit.g, capLit.b);
    cairo_pattern_add_color_stop_rgb(cap, 0.5, style.knobCap.r, style.knobCap.g, style.knobCap.b);
    cairo_pattern_add_color_stop_rgb(cap, 1.0, capDark.r, capDark.g, capDark.b);
    cairo_set_source(cr, cap);
    cairo_arc(cr, cx, cy, capR, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(cap);
    // Spun rings on the cap.
    cairo_set_line_width(cr, 0.35);
    // The step is at least 0.9 units; with r = 14, capR is 9.24, the step is 1.11 and the rings
    // start at 2.31, giving 7 rings.
    for (double ring = capR * 0.25; ring < capR; ring += std::max(0.9, capR * 0.12)) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.07);
        cairo_arc(cr, cx, cy, ring, 0, 2 * kPi);
        cairo_stroke(cr);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_set_line_width(cr, 0.7);
    cairo_arc(cr, cx, cy, capR, 0, 2 * kPi);
    cairo_stroke(cr);

    // Pointer: ivory line from the cap to the rim, with a dark edge so it
    // reads on the bright cap too.
    double px0, py0, px1, py1;
    polar(cx, cy, angle, capR * 0.28, px0, py0);
    polar(cx, cy, angle, r - 1.0, px1, py1);
    // At r = 14, r * 0.11 is 1.54, so the 1.7 floor applies.
    const double width = std::max(1.7, r * 0.11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A dark stroke 1.1 units wider goes down first, leaving a thin border around the pointer
    // colour drawn over it.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.75);
    cairo_set_line_width(cr, width + 1.1);
    cairo_move_to(cr, px0, py0);
    cairo_line_to(cr, px1, py1);
    cairo_stroke(cr);
    setColour(cr, style.pointer);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, px0, py0);
    cairo_line_to(cr, px1, py1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawKnobScale(cairo_t* cr, double cx, double cy, const KnobScale& scale, int frameCount,
                   const Colour& ink, const Colour& edge)
{
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    TextStyle numbers;
    numbers.size = scale.numberSize;
    numbers.tracking = 0.2;
    numbers.narrow = 0.86;
    for (const ScaleTick& tick : scale.ticks) {
        // Snapping to the nearest frame puts a tick where a shown frame's pointer points: 128
        // frames at position 0.5 gives frame 64, about 88.9 degrees.
        const int frame = static_cast<int>(std::lround(tick.position * (frameCount - 1)));
        const double a = knobAngleRadians(frame, frameCount);
        // A tick with text is major, drawn full length and 1.2 wide; the others are 0.6 of the
        // length and 0.9 wide.
        const bool major = !tick.text.empty();
        double x0, y0, x1, y1;
        polar(cx, cy, a, scale.tickRadius, x0, y0);
        polar(cx, cy, a, scale.tickRadius + (major ? scale.tickLength : scale.tickLength * 0.6), x1, y1);
        cairo_set_line_width(cr, major ? 1.2 : 0.9);
        setColour(cr, edge);
        // The edge stroke, shifted 0.6 down and right, lies under the ink as an engraved shadow.
        cairo_move_to(cr, x0 + 0.6, y0 + 0.6);
        cairo_line_to(cr, x1 + 0.6, y1 + 0.6);
        cairo_stroke(cr);
        setColour(cr, ink);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
        if (major) {
            double tx, ty;
            polar(cx, cy, a, scale.numberRadius, tx, ty);
            // Numbers low on the dial sit below their tick's outer end, so
            // they never touch the tick.
            if (std::sin(a) < -0.3) {
                polar(cx, cy, a, scale.tickRadius + scale.tickLength, tx, ty);
                ty += capHeight(numbers) / 2.0 + 2.2;
                tx += std::cos(a) * 1.5;
            }
            engraveText(cr, tick.text, tx, ty, numbers, Align::Centre, ink, edge);
        }
    }
    cairo_restore(cr);
}

}  // namespace qel::art
