/*
 * Paints the meter pictures with cairo: frames of the film-strip meter, the fixed face and glass
 * overlay of the live needle meter, and the readout's seven-segment glyphs. The private helpers
 * paint a backlit face, a scale placed by markAngleRadians and a needle with a cast shadow.
 * drawFilmMeterFrame layers face, scale, legend, needle, reflection and edge shadows in that
 * order, so each later layer covers the earlier ones. drawNeedleFace reuses the face and scale but
 * draws no needle, and drawNeedleGlass paints what lies over it. Each public function wraps its
 * drawing in cairo_save and cairo_restore, so source, line settings and clip are not left changed
 * for the caller.
 */
#include "resources/MeterArt.h"

#include "resources/ButtonArt.h"
#include "resources/Polar.h"
#include "resources/Typeface.h"

#include <cmath>
#include <numbers>

namespace qel::art {

namespace {

constexpr double kPi = std::numbers::pi;

// Backlit face: brightest low in the middle where the lamps sit.
void paintFace(cairo_t* cr, double w, double h, double glowX, double glowY, const Style& style)
{
    // The gradient runs from a circle of radius 4 at the glow point out to 0.85 of the width. For
    // a film frame, w = 136 gives an outer radius of 115.6 about (68, 64). The farthest corner,
    // (0, 0), is about 93 away, which is about 0.8 along the gradient. So the frame's corners fall
    // between the plain face stop and the edge colour, and never reach the edge colour itself.
    cairo_pattern_t* light = cairo_pattern_create_radial(glowX, glowY, 4.0, glowX, glowY, w * 0.85);
    const Colour bright = mix(style.meterFace, rgb(255, 250, 230), 0.5);
    const Colour edge = mix(style.meterFace, rgb(120, 80, 30), 0.35);
    cairo_pattern_add_color_stop_rgb(light, 0.0, bright.r, bright.g, bright.b);
    cairo_pattern_add_color_stop_rgb(light, 0.55, style.meterFace.r, style.meterFace.g, style.meterFace.b);
    cairo_pattern_add_color_stop_rgb(light, 1.0, edge.r, edge.g, edge.b);
    cairo_set_source(cr, light);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

// Every tick and number goes at markAngleRadians for its level, which is the same mapping that
// places the needle. This lets a mark sit where the needle points at that level. Nothing here is
// saved or restored, so the caller's cairo_save covers the line cap and width this sets.
void drawScale(cairo_t* cr, double px, double py, double radius, double labelRadius, MeterFace face,
               int frameCount, double numberSize)
{
    // meterMarks lists marks from lowest to highest level and returns a non-empty list for every
    // face, which front() and back() need.
    const auto marks = meterMarks(face);
    const double zero = markAngleRadians(0.0, face, frameCount);
    const double first = markAngleRadians(marks.front().decibels, face, frameCount);
    const double last = markAngleRadians(marks.back().decibels, face, frameCount);
    const Colour black = rgb(26, 22, 18);
    const Colour red = rgb(196, 26, 20);
    // The arc: thin and black up to 0, a red band above.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    setColour(cr, black);
    cairo_set_line_width(cr, 0.8);
    // cairo measures angles with y pointing down, so the marks' angles are negated. cairo_arc
    // always sweeps toward increasing angle. The arc therefore runs from the lowest mark to 0 only
    // while the angles fall as the level rises; otherwise it would take the long way round.
    cairo_arc(cr, px, py, radius, -first, -zero);
    cairo_stroke(cr);
    setColour(cr, red);
    cairo_set_line_width(cr, 2.6);
    // The band is 2.6 wide and centred 1.3 outside the arc, so it covers radius to radius + 2.6
    // and sits on the outer side of the line.
    cairo_arc(cr, px, py, radius + 1.3, -zero, -last);
    cairo_stroke(cr);
    TextStyle numbers;
    numbers.size = numberSize;
    numbers.tracking = 0.1;
    numbers.narrow = 0.85;
    for (const MeterMark& mark : marks) {
        const double a = markAngleRadians(mark.decibels, face, frameCount);
        // A mark with text is major: it gets a longer, thicker tick and a number. For the film
        // face, ticks run from 79 to 84.5 and numbers are centred at 90.
        const bool major = !mark.text.empty();
        double x0, y0, x1, y1;
        polar(px, py, a, radius, x0, y0);
        polar(px, py, a, radius + (major ? 5.5 : 3.5), x1, y1);
        setColour(cr, mark.red ? red : black);
        cairo_set_line_width(cr, major ? 1.1 : 0.8);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
        if (major) {
            double tx, ty;
            polar(px, py, a, labelRadius, tx, ty);
            drawText(cr, mark.text, tx, ty, numbers, Align::Centre);
        }
    }
}

// Draws a stroke from 12 units out to length along angle. A darker line is drawn after a
// translucent copy offset by (2, 1.6), so the shadow shows only below and to the right.
void drawNeedle(cairo_t* cr, double px, double py, double angle, double length)
{
    double tx, ty, bx, by;
    polar(px, py, angle, length, tx, ty);
    polar(px, py, angle, 12.0, bx, by);
    // Shadow cast on the face, down and to the right.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.0, 0.22);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, bx + 2.0, by + 1.6);
    cairo_line_to(cr, tx + 2.0, ty + 1.6);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.08, 0.07, 0.07);
    cairo_set_line_width(cr, 1.25);
    cairo_move_to(cr, bx, by);
    cairo_line_to(cr, tx, ty);
    cairo_stroke(cr);
}

}  // namespace

void drawFilmMeterFrame(cairo_t* cr, MeterFace face, int frame, int frameCount, const Style& style)
{
    using G = FilmMeterGeometry;
    // The window size is fixed to match the strip frame cell; the clip keeps the face fill and the
    // full-window reflection paint inside it.
    const double w = 136.0, h = 70.0;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    // The glow sits 6 above the bottom edge, under the centre of the scale.
    paintFace(cr, w, h, G::pivotX, h - 6.0, style);
    drawScale(cr, G::pivotX, G::pivotY, G::scaleRadius, G::labelRadius, face, frameCount, 7.5);
    TextStyle legend;
    legend.size = 10.0;
    legend.tracking = 1.0;
    cairo_set_source_rgba(cr, 0.1, 0.08, 0.06, 0.85);
    // The wide face carries dB and the standard face VU.
    drawText(cr, face == MeterFace::Wide ? "dB" : "VU", G::pivotX, 52.0, legend, Align::Centre);
    // The frame index goes through filmMeterAngleRadians, the same call markAngleRadians makes
    // through markFrame. At the frame chosen for a mark's level, the needle lands on that tick.
    drawNeedle(cr, G::pivotX, G::pivotY, filmMeterAngleRadians(frame, frameCount), G::needleRadius);
    // Faint glass reflection from the upper left.
    cairo_pattern_t* reflection = cairo_pattern_create_linear(0, 0, w * 0.6, h);
    cairo_pattern_add_color_stop_rgba(reflection, 0.0, 1, 1, 1, 0.20);
    cairo_pattern_add_color_stop_rgba(reflection, 0.45, 1, 1, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(reflection, 0.46, 1, 1, 1, 0.0);
    cairo_set_source(cr, reflection);
    cairo_paint(cr);
    cairo_pattern_destroy(reflection);
    // The window is recessed: shadow along the top and left edges.
    cairo_pattern_t* top = cairo_pattern_create_linear(0, 0, 0, 4);
    cairo_pattern_add_color_stop_rgba(top, 0.0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(top, 1.0, 0, 0, 0, 0.0);
    cairo_set_source(cr, top);
    cairo_rectangle(cr, 0, 0, w, 4);
    cairo_fill(cr);
    cairo_pattern_destroy(top);
    cairo_pattern_t* left = cairo_pattern_create_linear(0, 0, 3, 0);
    cairo_pattern_add_color_stop_rgba(left, 0.0, 0, 0, 0, 0.45);
    cairo_pattern_add_color_stop_rgba(left, 1.0, 0, 0, 0, 0.0);
    cairo_set_source(cr, left);
    cairo_rectangle(cr, 0, 0, 3, h);
    cairo_fill(cr);
    cairo_pattern_destroy(left);
    cairo_restore(cr);
}

// The pivot is offset by half a pixel, which puts it at the centre of pixel (72, 85) rather than
// on a pixel corner. The face is static and the needle is drawn live on top.
void drawNeedleFace(cairo_t* cr, double width, double height, const std::string& channel, const Style& style)
{
    using G = NeedleFaceGeometry;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    paintFace(cr, width, height, G::pivotX + 0.5, height, style);
    // frameCount 0 is harmless here: for the Needle face, markAngleRadians returns through
    // needleAngleRadians before frameCount is used.
    drawScale(cr, G::pivotX + 0.5, G::pivotY + 0.5, G::scaleRadius, G::labelRadius, MeterFace::Needle, 0,
              7.5);
    TextStyle legend;
    legend.size = 10.0;
    legend.tracking = 1.0;
    cairo_set_source_rgba(cr, 0.1, 0.08, 0.06, 0.85);
    drawText(cr, "VU", G::pivotX + 0.5, 40.0, legend, Align::Centre);
    TextStyle small;
    small.size = 8.0;
    cairo_set_source_rgba(cr, 0.1, 0.08, 0.06, 0.7);
    // The channel letter goes at the top left, fainter than the VU legend.
    drawText(cr, channel, 9.0, 9.0, small, Align::Left);
    // Only the top edge is shadowed here, unlike the film frame, which also shadows its left edge.
    cairo_pattern_t* top = cairo_pattern_create_linear(0, 0, 0, 4);
    cairo_pattern_add_color_stop_rgba(top, 0.0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(top, 1.0, 0, 0, 0, 0.0);
    cairo_set_source(cr, top);
    cairo_rectangle(cr, 0, 0, width, 4);
    cairo_fill(cr);
    cairo_pattern_destroy(top);
    cairo_restore(cr);
}

// Unlike the other public functions, this sets no clip, so the reflection rectangle is what limits
// the drawing to the glass area.
void drawNeedleGlass(cairo_t* cr, double width, double height, double lampX, double lampY, const Style& style)
{
    cairo_save(cr);
    // Reflection over the lower face.
    cairo_pattern_t* reflection = cairo_pattern_create_linear(0, 0, width, height);
    cairo_pattern_add_color_stop_rgba(reflection, 0.0, 1, 1, 1, 0.18);
    cairo_pattern_add_color_stop_rgba(reflection, 0.5, 1, 1, 1, 0.04);
    cairo_pattern_add_color_stop_rgba(reflection, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, reflection);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_pattern_destroy(reflection);
    // The cowl: a dark arched bridge over the pivot, opaque.
    const double top = 17.0;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, height);
    cairo_line_to(cr, 0, top + 8.0);
    cairo_curve_to(cr, width * 0.3, top - 2.0, width * 0.7, top - 2.0, width, top + 8.0);
    cairo_line_to(cr, width, height);
    cairo_close_path(cr);
    cairo_pattern_t* cowl = cairo_pattern_create_linear(0, top, 0, height);
    const Colour lit = mix(style.plate, rgb(255, 255, 255), 0.12);
    const Colour dark = mix(style.plate, rgb(0, 0, 0), 0.45);
    cairo_pattern_add_color_stop_rgb(cowl, 0.0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(cowl, 1.0, dark.r, dark.g, dark.b);
    cairo_set_source(cr, cowl);
    // The path is kept after the fill so the same outline can be stroked with the faint light rim.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(cowl);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Seat of the over lamp.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    // A dark disc of radius 8.5 at the lamp centre, wider than the radius-5 lamp the lamp frames
    // draw.
    cairo_arc(cr, lampX, lampY, 8.5, 0, 2 * kPi);
    cairo_fill(cr);
    TextStyle text;
    text.size = 8.0;
    text.narrow = 0.84;
    // The word is right-aligned 12 left of the lamp centre, which leaves 3.5 of clear space beyond
    // the seat's edge.
    engraveText(cr, "OVER", lampX - 12.0, lampY, text, Align::Right, style.ink, style.inkEdge);
    cairo_restore(cr);
}

// The cell is filled with dark first, so every glyph frame is opaque. Glyph 17, and any value
// outside 0 to 16, matches no branch below and leaves that dark cell blank.
void drawGlyph(cairo_t* cr, int glyph, double w, double h, const Style& style)
{
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0.08, 0.07, 0.06);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    const Colour on = mix(style.accent, rgb(255, 240, 200), 0.15);
    // Seven segments in a 7 x 13 box with a slight slant: a, b, c, d, e, f, g.
    static const unsigned char digits[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    // For the 9 × 17 cell: left 1.2, right 7.4, top 2, bottom 15, mid 8.5.
    const double left = 1.2, right = w - 1.6, topY = 2.0, bottom = h - 2.0, mid = (topY + bottom) / 2.0;
    const double t = 1.45;  // segment thickness
    auto segment = [&](double x0, double y0, double x1, double y1) {
        const double slant = 0.09;
        // x is shifted by (mid − y) × 0.09. The top row moves 0.585 right and the bottom row 0.585
        // left, which gives the italic lean.
        cairo_move_to(cr, x0 + (mid - y0) * slant, y0);
        cairo_line_to(cr, x1 + (mid - y1) * slant, y1);
    };
    auto strokeSegments = [&](unsigned mask, const Colour& c) {
        setColour(cr, c);
        cairo_set_line_width(cr, t);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Segment ends stop 1.0 or 0.8 short of the corners and the middle line, so neighbouring
        // round caps do not merge. All the chosen segments go into one path and are stroked once.
        if (mask & 0x01)
            segment(left + 1.0, topY, right - 1.0, topY);
        if (mask & 0x02)
            segment(right, topY + 1.0, right, mid - 0.8);
        if (mask & 0x04)
            segment(right, mid + 0.8, right, bottom - 1.0);
        if (mask & 0x08)
            segment(left + 1.0, bottom, right - 1.0, bottom);
        if (mask & 0x10)
            segment(left, mid + 0.8, left, bottom - 1.0);
        if (mask & 0x20)
            segment(left, topY + 1.0, left, mid - 0.8);
        if (mask & 0x40)
            segment(left + 1.0, mid, right - 1.0, mid);
        cairo_stroke(cr);
    };
    if (glyph >= 0 && glyph <= 9) {
        // All seven segments are painted first at 7% alpha as unlit ghosts, then the lit ones over
        // them.
        strokeSegments(0x7f, withAlpha(on, 0.07));
        strokeSegments(digits[glyph], on);
    } else if (glyph == 10) {
        setColour(cr, on);
        cairo_arc(cr, w / 2.0, bottom - 0.3, 1.1, 0, 2 * kPi);
        cairo_fill(cr);
    } else if (glyph == 13 || glyph == 12) {
        setColour(cr, on);
        cairo_set_line_width(cr, t);
        cairo_move_to(cr, left + 0.5, mid);
        cairo_line_to(cr, right - 0.5, mid);
        if (glyph == 12) {
            cairo_move_to(cr, (left + right) / 2.0, mid - 3.0);
            cairo_line_to(cr, (left + right) / 2.0, mid + 3.0);
        }
        cairo_stroke(cr);
    } else if (glyph == 11 || glyph == 14 || glyph == 15 || glyph == 16) {
        TextStyle text;
        text.weight = Weight::Bold;
        text.tracking = 0.0;
        setColour(cr, on);
        if (glyph == 11) {
            text.size = 10.0;
            text.narrow = 0.9;
            drawText(cr, "k", w / 2.0, mid + 1.5, text, Align::Centre);
        } else if (glyph == 14) {
            text.size = 9.0;
            text.narrow = 0.72;
            drawText(cr, "%", w / 2.0, mid + 0.5, text, Align::Centre);
        } else {
            // Two letters stacked: the unit reads top to bottom.
            text.size = 7.2;
            text.narrow = 0.95;
            drawText(cr, glyph == 15 ? "d" : "H", w / 2.0, 5.2, text, Align::Centre);
            drawText(cr, glyph == 15 ? "B" : "z", w / 2.0, 12.6, text, Align::Centre);
        }
    }
    cairo_restore(cr);
}

}  // namespace qel::art
