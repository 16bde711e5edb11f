/*
 * Draws the panel hardware in cairo: lit and unlit glass buttons, toggle switches, indicator
 * lamps, recessed wells and screws. Each draw routine saves the cairo state, builds its shapes
 * from the shared shadow, bezel, halo and rounded-rectangle helpers, and restores the state, so a
 * caller's source, line width and clip survive. Colours come from the Style passed in, chiefly its
 * accent and deep accent, which are mixed toward white or black to tell lit parts from unlit ones.
 * Legends are set at size 8 and centred on their spots, narrowed where room is short.
 */
#include "resources/ButtonArt.h"

#include "resources/Gradient.h"
#include "resources/Typeface.h"

#include <cmath>
#include <numbers>

namespace qel::art {

namespace {

constexpr double kPi = std::numbers::pi;

// Lit glass: a near-white core through the accent to its deep tone at the rim.
void fillLitGlass(cairo_t* cr, cairo_pattern_t* glass, const Style& style, double coreWhite, double accentAt)
{
    fillWithGradient(cr, glass,
                     {{0.0, mix(style.accent, rgb(255, 255, 235), coreWhite)},
                      {accentAt, style.accent},
                      {1.0, style.accentDeep}});
}

// A glow disc of radius outer whose radial gradient starts at inner, falling from alpha to 35% of
// it halfway out and to nothing at the rim.
void halo(cairo_t* cr, double cx, double cy, double inner, double outer, const Colour& c, double alpha)
{
    cairo_arc(cr, cx, cy, outer, 0, 2 * kPi);
    fillWithGradient(
        cr, cairo_pattern_create_radial(cx, cy, inner, cx, cy, outer),
        {{0.0, withAlpha(c, alpha)}, {0.5, withAlpha(c, alpha * 0.35)}, {1.0, withAlpha(c, 0.0)}});
}

void raisedShadow(cairo_t* cr, double x, double y, double w, double h, double r)
{
    for (int i = 3; i >= 1; --i) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.10);
        roundedRect(cr, x + 0.6 * i, y + 0.9 * i, w, h, r + 0.5 * i);
        cairo_fill(cr);
    }
}

// A metal frame: a diagonal light-to-dark gradient, with a dark outline stroked 0.3 inside the
// edge so that half of its 0.6 width stays within the shape.
void bezel(cairo_t* cr, double x, double y, double w, double h, double r)
{
    roundedRect(cr, x, y, w, h, r);
    fillWithGradient(cr, cairo_pattern_create_linear(x, y, x + w, y + h),
                     {{0.0, {0.90, 0.91, 0.92}}, {0.5, {0.55, 0.56, 0.58}}, {1.0, {0.22, 0.22, 0.24}}});
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_set_line_width(cr, 0.6);
    roundedRect(cr, x + 0.3, y + 0.3, w - 0.6, h - 0.6, r);
    cairo_stroke(cr);
}

}  // namespace

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Clamping the radius to half the shorter side keeps the corner arcs from overlapping; a
    // 10-by-4 rectangle with r 3 gets r 2 and ends as a pill.
    r = std::min(r, std::min(w, h) / 2.0);
    // A new sub-path keeps the first arc from being joined by a line to the path's current point,
    // so several shapes can share one path.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void drawPushButton(cairo_t* cr, double x, double y, double w, double h, bool on, const std::string& legend,
                    const Style& style)
{
    cairo_save(cr);
    const double cx = x + w / 2;
    const double cy = y + h / 2;
    if (on)
        halo(cr, cx, cy, std::min(w, h) * 0.3, std::max(w, h) * 0.75, style.accent, 0.45);
    raisedShadow(cr, x, y, w, h, 3.0);
    bezel(cr, x, y, w, h, 3.0);
    // The glass.
    const double inset = 2.6;
    const double gx = x + inset, gy = y + inset, gw = w - 2 * inset, gh = h - 2 * inset;
    cairo_pattern_t* glass =
        cairo_pattern_create_radial(cx - gw * 0.2, cy - gh * 0.25, 0.5, cx, cy, gw * 0.8);
    roundedRect(cr, gx, gy, gw, gh, 1.8);
    if (on) {
        fillLitGlass(cr, glass, style, 0.55, 0.6);
    } else {
        // Unlit glass is the deep accent darkened: the centre at 72% toward black and then
        // brightened by half, the rim at 88% toward black.
        const Colour deep = mix(style.accentDeep, rgb(0, 0, 0), 0.72);
        fillWithGradient(cr, glass,
                         {{0.0, {deep.r * 1.5, deep.g * 1.5, deep.b * 1.5}},
                          {1.0, mix(style.accentDeep, rgb(0, 0, 0), 0.88)}});
    }
    // A gloss on the upper half of the glass.
    roundedRect(cr, gx + 0.8, gy + 0.6, gw - 1.6, gh * 0.5, 1.4);
    fillWithGradient(cr, cairo_pattern_create_linear(0, gy, 0, gy + gh * 0.55),
                     {{0.0, {1, 1, 1, on ? 0.35 : 0.16}}, {1.0, {1, 1, 1, 0.0}}});
    if (!legend.empty()) {
        TextStyle text;
        text.size = 8.0;
        text.tracking = 0.3;
        text.narrow = 0.8;
        // A legend longer than the glass is wide is set narrower to fit it.
        const double room = gw - 2.0;
        const double width = textWidth(cr, legend, text);
        // Narrowing and tracking shrink by the same ratio; a legend 40 wide with 30 of room scales
        // both by 0.75.
        if (width > room) {
            text.narrow *= room / width;
            text.tracking *= room / width;
        }
        if (on)
            cairo_set_source_rgba(cr, 0.25, 0.1, 0.0, 0.85);
        else
            setColour(cr, withAlpha(mix(style.accent, rgb(0, 0, 0), 0.35), 0.75));
        drawText(cr, legend, cx, cy + 0.3, text, Align::Centre);
    }
    cairo_restore(cr);
}

void drawRoundButton(cairo_t* cr, double cx, double cy, double radius, bool on, const std::string& legend,
                     const Style& style)
{
    cairo_save(cr);
    if (on)
        halo(cr, cx, cy, radius * 0.6, radius * 1.7, style.accent, 0.5);
    for (int i = 3; i >= 1; --i) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.10);
        cairo_arc(cr, cx + 0.5 * i, cy + 0.7 * i, radius + 0.3 * i, 0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    fillWithGradient(cr, cairo_pattern_create_linear(cx - radius, cy - radius, cx + radius, cy + radius),
                     {{0.0, {0.92, 0.92, 0.93}}, {1.0, {0.25, 0.25, 0.27}}});
    const double lens = radius * 0.74;
    cairo_pattern_t* glass =
        cairo_pattern_create_radial(cx - lens * 0.3, cy - lens * 0.35, 0.3, cx, cy, lens);
    cairo_arc(cr, cx, cy, lens, 0, 2 * kPi);
    if (on) {
        fillLitGlass(cr, glass, style, 0.6, 0.7);
    } else {
        const Colour deep = mix(style.accentDeep, rgb(0, 0, 0), 0.6);
        fillWithGradient(cr, glass,
                         {{0.0, {deep.r * 1.4, deep.g * 1.4, deep.b * 1.4}}, {1.0, {0.05, 0.04, 0.03}}});
    }
    cairo_set_source_rgba(cr, 1, 1, 1, on ? 0.5 : 0.22);
    cairo_arc(cr, cx - lens * 0.3, cy - lens * 0.35, lens * 0.28, 0, 2 * kPi);
    cairo_fill(cr);
    if (!legend.empty()) {
        TextStyle text;
        text.size = 8.0;
        text.tracking = 0.0;
        text.narrow = 0.85;
        if (on)
            cairo_set_source_rgba(cr, 0.2, 0.08, 0.0, 0.9);
        else
            setColour(cr, withAlpha(mix(style.accent, rgb(0, 0, 0), 0.3), 0.8));
        drawText(cr, legend, cx, cy + 0.2, text, Align::Centre);
    }
    cairo_restore(cr);
}

void drawToggle(cairo_t* cr, double x, double y, double w, double h, int positions, int position,
                const std::vector<std::string>& legends, const Style& style)
{
    cairo_save(cr);
    const bool withLegends = !legends.empty();
    // The slot is at most 8 wide; with legends it sits 3 in from the right edge to leave the left
    // side for text, otherwise it is centred.
    const double slotW = std::min(8.0, w * 0.55);
    const double slotX = withLegends ? x + w - slotW - 3.0 : x + (w - slotW) / 2.0;
    const double margin = std::min(6.0, h * 0.12);
    const double slotY = y + margin;
    const double slotH = h - 2 * margin;
    drawWell(cr, slotX, slotY, slotW, slotH, slotW / 2, rgb(18, 18, 20));
    // Stops run from half a slot width below the slot's top to half above its bottom; with one
    // position step is 0 and every stop is at the top. E.g. slotH 40, slotW 8 and 3 positions give
    // step 16.
    const double step = positions > 1 ? (slotH - slotW) / (positions - 1) : 0.0;
    TextStyle text;
    text.size = 8.0;
    text.tracking = 0.2;
    text.narrow = 0.8;
    for (int i = 0; i < positions; ++i) {
        const double sy = slotY + slotW / 2 + i * step;
        // Positions beyond the supplied legends get no marking, and with no legends no stop is
        // marked at all.
        if (withLegends && i < static_cast<int>(legends.size())) {
            // The chosen stop: its legend in full ink with a lit dot beside it.
            const bool chosen = i == position;
            // Each legend is centred halfway between the left edge and a point 3 left of the slot,
            // then nudged 2 to the right.
            const double textX = (x + slotX - 3.0) / 2.0 + 2.0;
            setColour(cr, chosen ? style.ink : mix(style.ink, style.plate, 0.55));
            drawText(cr, legends[i], textX, sy, text, Align::Centre);
            const double dotX = slotX - 2.2;
            if (chosen) {
                halo(cr, dotX, sy, 0.5, 3.2, style.accent, 0.7);
                setColour(cr, mix(style.accent, rgb(255, 255, 255), 0.35));
            } else {
                cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
            }
            cairo_arc(cr, dotX, sy, 1.1, 0, 2 * kPi);
            cairo_fill(cr);
        }
    }
    // The lever: a chrome ball on a short bat.
    const double ly = slotY + slotW / 2 + position * step;
    const double cx = slotX + slotW / 2;
    const double ball = slotW * 0.62;
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_arc(cr, cx + 1.0, ly + 1.4, ball, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_arc(cr, cx, ly, ball, 0, 2 * kPi);
    fillWithGradient(cr, cairo_pattern_create_radial(cx - ball * 0.35, ly - ball * 0.4, 0.2, cx, ly, ball),
                     {{0.0, {1.0, 1.0, 1.0}}, {0.5, {0.72, 0.73, 0.75}}, {1.0, {0.28, 0.28, 0.30}}});
    cairo_restore(cr);
}

void drawTwoLegendButton(cairo_t* cr, double x, double y, double w, double h, int state,
                         const std::string& top, const std::string& bottom, const Style& style)
{
    cairo_save(cr);
    raisedShadow(cr, x, y, w, h, 3.0);
    bezel(cr, x, y, w, h, 3.0);
    const double inset = 2.4;
    const double gx = x + inset, gy = y + inset, gw = w - 2 * inset, gh = h - 2 * inset;
    cairo_set_source_rgb(cr, 0.07, 0.06, 0.05);
    roundedRect(cr, gx, gy, gw, gh, 1.8);
    cairo_fill(cr);
    TextStyle text;
    text.size = 8.0;
    text.tracking = 0.4;
    text.narrow = 0.84;
    // Legend rows sit at 28% and 72% of the glass height; the row whose index equals state gets a
    // glow band 44% of the height tall, so a state other than 0 or 1 lights neither row.
    const double rows[2] = {gy + gh * 0.28, gy + gh * 0.72};
    const std::string* legends[2] = {&top, &bottom};
    for (int i = 0; i < 2; ++i) {
        const bool lit = i == state;
        if (lit) {
            cairo_rectangle(cr, gx, rows[i] - gh * 0.22, gw, gh * 0.44);
            fillWithGradient(
                cr, cairo_pattern_create_radial(gx + gw / 2, rows[i], 1.0, gx + gw / 2, rows[i], gw * 0.6),
                {{0.0, withAlpha(style.accent, 0.45)}, {1.0, withAlpha(style.accent, 0.0)}});
            setColour(cr, mix(style.accent, rgb(255, 255, 230), 0.35));
        } else {
            setColour(cr, withAlpha(mix(style.accent, rgb(0, 0, 0), 0.55), 0.7));
        }
        drawText(cr, *legends[i], gx + gw / 2, rows[i], text, Align::Centre);
    }
    // A faint line splits the window between the two legends.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
    cairo_move_to(cr, gx + 2, gy + gh / 2);
    cairo_line_to(cr, gx + gw - 2, gy + gh / 2);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawFourWay(cairo_t* cr, double x, double y, double w, double h, int chosen,
                 const std::vector<std::string>& legends, const Style& style)
{
    // A dark window with the four choices where their zones are: top,
    // left, right, bottom. The chosen one glows.
    cairo_save(cr);
    raisedShadow(cr, x, y, w, h, 3.0);
    bezel(cr, x, y, w, h, 3.0);
    const double inset = 2.4;
    const double gx = x + inset, gy = y + inset, gw = w - 2 * inset, gh = h - 2 * inset;
    cairo_set_source_rgb(cr, 0.07, 0.06, 0.05);
    roundedRect(cr, gx, gy, gw, gh, 1.8);
    cairo_fill(cr);
    const double cx = gx + gw / 2, cy = gy + gh / 2;
    // Fixed offsets, 6.5 from top and bottom and 5 from the sides, set the legends in the order
    // top, left, right, bottom; legends past the fourth are not drawn.
    const double places[4][2] = {{cx, gy + 6.5}, {gx + 5.0, cy}, {gx + gw - 5.0, cy}, {cx, gy + gh - 6.5}};
    TextStyle text;
    text.size = 8.0;
    text.tracking = 0.3;
    text.narrow = 0.8;
    for (int i = 0; i < 4 && i < static_cast<int>(legends.size()); ++i) {
        const bool lit = i == chosen;
        if (lit) {
            halo(cr, places[i][0], places[i][1], 1.0, 9.0, style.accent, 0.5);
            setColour(cr, mix(style.accent, rgb(255, 255, 230), 0.35));
        } else {
            setColour(cr, withAlpha(mix(style.accent, rgb(0, 0, 0), 0.5), 0.75));
        }
        drawText(cr, legends[i], places[i][0], places[i][1], text, Align::Centre);
    }
    // A small cross marks the centre the zones are measured from.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_set_line_width(cr, 0.6);
    cairo_move_to(cr, cx - 2.5, cy);
    cairo_line_to(cr, cx + 2.5, cy);
    cairo_move_to(cr, cx, cy - 2.5);
    cairo_line_to(cr, cx, cy + 2.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawLamp(cairo_t* cr, double cx, double cy, double lensRadius, double glow)
{
    cairo_save(cr);
    // At glow 0 no halo is drawn and the lens uses the off tones; at 1 it uses the on tones;
    // values between blend each lens colour and move the middle stop from 0.45 toward 0.65.
    if (glow > 0.0)
        halo(cr, cx, cy, lensRadius * 0.8, lensRadius * 1.95, rgb(255, 60, 30), 0.6 * glow);
    // Chrome bezel.
    cairo_arc(cr, cx, cy, lensRadius + 1.4, 0, 2 * kPi);
    fillWithGradient(
        cr, cairo_pattern_create_linear(cx - lensRadius, cy - lensRadius, cx + lensRadius, cy + lensRadius),
        {{0.0, {0.95, 0.95, 0.96}}, {1.0, {0.2, 0.2, 0.22}}});
    // Lens: dark red when off; a bright core fading to red when lit.
    const Colour offCore = rgb(96, 14, 10);
    const Colour offEdge = rgb(34, 4, 4);
    const Colour onCore = rgb(255, 236, 200);
    const Colour onEdge = rgb(235, 40, 20);
    const Colour core = mix(offCore, onCore, glow);
    const Colour edge = mix(offEdge, onEdge, glow);
    cairo_arc(cr, cx, cy, lensRadius, 0, 2 * kPi);
    fillWithGradient(
        cr,
        cairo_pattern_create_radial(cx - lensRadius * 0.2, cy - lensRadius * 0.25, 0.2, cx, cy, lensRadius),
        {{0.0, core}, {0.45 + 0.2 * glow, mix(core, edge, 0.6)}, {1.0, edge}});
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_arc(cr, cx - lensRadius * 0.35, cy - lensRadius * 0.4, lensRadius * 0.3, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawWell(cairo_t* cr, double x, double y, double w, double h, double radius, const Colour& fill)
{
    cairo_save(cr);
    // Light lip at the lower right, then the fill, then an inner shadow
    // along the top and left.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    // The lip is one larger down and right and the dark edge 0.6 larger up and left, so once the
    // fill covers the middle only thin slivers of each remain.
    roundedRect(cr, x, y, w + 1.0, h + 1.0, radius);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    roundedRect(cr, x - 0.6, y - 0.6, w + 0.6, h + 0.6, radius);
    cairo_fill(cr);
    setColour(cr, fill);
    roundedRect(cr, x, y, w, h, radius);
    cairo_fill(cr);
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, radius);
    // The clip to the well keeps only the inner half of the 2-wide stroke along the left and top
    // edges, which reads as an inner shadow.
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, x, y + h);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + w, y);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_restore(cr);
}

void drawScrew(cairo_t* cr, double cx, double cy, double radius, double slotAngle)
{
    cairo_save(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    // A shadow disc offset down and right, drawn before the head so the head covers most of it.
    cairo_arc(cr, cx + 0.7, cy + 1.0, radius + 0.4, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    fillWithGradient(cr,
                     cairo_pattern_create_radial(cx - radius * 0.4, cy - radius * 0.4, 0.2, cx, cy, radius),
                     {{0.0, {0.95, 0.95, 0.95}}, {1.0, {0.45, 0.45, 0.47}}});
    // The slot is stroked 75% of the radius each way from centre along slotAngle, with a width of
    // about a third of the radius; slotAngle 0 gives a horizontal slot.
    cairo_set_line_width(cr, radius * 0.32);
    cairo_set_source_rgba(cr, 0.15, 0.15, 0.16, 0.9);
    cairo_move_to(cr, cx - radius * 0.75 * std::cos(slotAngle), cy - radius * 0.75 * std::sin(slotAngle));
    cairo_line_to(cr, cx + radius * 0.75 * std::cos(slotAngle), cy + radius * 0.75 * std::sin(slotAngle));
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace qel::art
