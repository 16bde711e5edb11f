/*
 * Painting helpers shared by the product panels: plate, bevelled edges with screws, engraved
 * labels, knob markings, logo badge, product name with suffix, preset strip and the settings page.
 * labelStyle is the base text style, and most other text here is made by copying it and changing a
 * field or two. paintSettingsBackground composes the plate, the edges without screws and the
 * settings name plate.
 */
#include "resources/PanelArt.h"

#include "resources/ButtonArt.h"

#include <cmath>
#include <numbers>

namespace qel::art {

void paintPlate(Canvas& canvas, Finish finish, const Colour& base, double grain)
{
    paintFinish(canvas, finish, base, grain);
}

void paintPanelEdges(cairo_t* cr, double w, double h, bool screws)
{
    // The lines sit on half-pixel coordinates so each 1-wide line covers one pixel row or column
    // exactly. Screws go only at the two top corners, 9.5 in from each edge.
    cairo_save(cr);
    // Light catches the top and left edges, the bottom and right fall dark.
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_move_to(cr, 0.5, h);
    cairo_line_to(cr, 0.5, 0.5);
    cairo_line_to(cr, w, 0.5);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_move_to(cr, w - 0.5, 0);
    cairo_line_to(cr, w - 0.5, h - 0.5);
    cairo_line_to(cr, 0, h - 0.5);
    cairo_stroke(cr);
    if (screws) {
        drawScrew(cr, 9.5, 9.5, 3.6, 0.6);
        drawScrew(cr, w - 9.5, 9.5, 3.6, 2.1);
    }
    cairo_restore(cr);
}

TextStyle labelStyle(double size)
{
    TextStyle text;
    text.size = size;
    text.weight = Weight::Bold;
    text.tracking = 0.7;
    text.narrow = 0.84;
    return text;
}

void label(cairo_t* cr, const Style& style, const std::string& text, double x, double y, Align align,
           double size)
{
    engraveText(cr, text, x, y, labelStyle(size), align, style.ink, style.inkEdge);
}

void paintKnobMarkings(cairo_t* cr, const Style& style, const KnobPlacement& knob, double labelGap)
{
    const double cx = knob.centreX();
    const double cy = knob.centreY();
    drawKnobScale(cr, cx, cy, knob.scale, knob.frameCount, style.scaleInk, style.inkEdge);
    // A knob without a label gets only its scale. The label is centred labelGap above the knob's
    // top, and hero knobs use 9 instead of 8.
    if (!knob.label.empty())
        label(cr, style, knob.label, cx, knob.y - labelGap, Align::Centre, knob.look.hero ? 9.0 : 8.0);
}

void paintLogoBadge(cairo_t* cr, const Style& style, double x, double y, double w, double h)
{
    cairo_save(cr);
    drawWell(cr, x, y, w, h, 3.0, mix(style.well, style.plate, 0.12));
    TextStyle brand = labelStyle(9.0);
    brand.tracking = 2.2;
    const Colour light = rgb(226, 222, 212);
    setColour(cr, light);
    drawText(cr, "QEL-SONICS", x + 10.0, y + h / 2.0, brand, Align::Left);
    // A small accent diamond and the hint that the badge opens the settings.
    setColour(cr, style.accent);
    // The diamond's centre is 12 in from the right edge with a half-size of 3. SETUP is
    // right-aligned 7 left of that centre, which leaves 4 clear of the diamond's left point.
    const double dx = x + w - 12.0, dy = y + h / 2.0;
    cairo_move_to(cr, dx, dy - 3.0);
    cairo_line_to(cr, dx + 3.0, dy);
    cairo_line_to(cr, dx, dy + 3.0);
    cairo_line_to(cr, dx - 3.0, dy);
    cairo_close_path(cr);
    cairo_fill(cr);
    TextStyle hint = labelStyle(8.0);
    hint.weight = Weight::Book;
    hint.tracking = 0.8;
    setColour(cr, withAlpha(light, 0.75));
    drawText(cr, "SETUP", dx - 7.0, dy, hint, Align::Right);
    cairo_restore(cr);
}

void paintProductName(cairo_t* cr, const Style& style, double x, double y, double size, Align align,
                      const Colour& ink, const Colour& edge)
{
    TextStyle name = labelStyle(size);
    // Tracking grows with size: at 14 it is 2.52. The suffix uses the same style and sits 0.2 ×
    // size after the name.
    name.tracking = size * 0.18;
    TextStyle suffix = name;
    const double nameW = textWidth(cr, style.productName, name);
    // An empty suffix adds neither width nor gap, so the name alone is aligned.
    const double suffixW =
        style.productSuffix.empty() ? 0.0 : textWidth(cr, style.productSuffix, suffix) + size * 0.2;
    double left = x;
    // Alignment uses the combined width. For example, with a name 80 wide, a suffix 20 wide and
    // centre at x 200, the text starts at 150.
    if (align == Align::Centre)
        left = x - (nameW + suffixW) / 2.0;
    else if (align == Align::Right)
        left = x - nameW - suffixW;
    engraveText(cr, style.productName, left, y, name, Align::Left, ink, edge);
    if (!style.productSuffix.empty())
        engraveText(cr, style.productSuffix, left + nameW + size * 0.2, y, suffix, Align::Left,
                    mix(style.accent, rgb(120, 50, 0), 0.35), edge);
}

void paintPresetStrip(cairo_t* cr, const Style& style, double width, double bandTop, double bandBottom,
                      double panelHeight)
{
    cairo_save(cr);
    const double top = bandTop - 2.0;
    // The well reaches 2 beyond the band but no lower than the panel. For a band of 360 to 374 on
    // a 377-high panel, it ends at 376.
    const double bottom = std::min(panelHeight, bandBottom + 2.0);
    drawWell(cr, 12.0, top, width - 24.0, bottom - top, 2.0, rgb(30, 31, 34));
    // Name window (the field paints its own colour over it when editing).
    cairo_set_source_rgb(cr, 209 / 255.0, 227 / 255.0, 238 / 255.0);
    // The name window spans x 175 to 292; the dark line traces only its left and top sides, so it
    // looks sunk.
    cairo_rectangle(cr, 175.0, bandTop, 117.0, bandBottom - bandTop);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, 175.5, bandBottom);
    cairo_line_to(cr, 175.5, bandTop + 0.5);
    cairo_line_to(cr, 292.0, bandTop + 0.5);
    cairo_stroke(cr);
    // Menu arrow.
    const double mx = 299.0, my = (bandTop + bandBottom) / 2.0;
    cairo_set_source_rgb(cr, 0.78, 0.79, 0.8);
    cairo_move_to(cr, mx - 3.5, my - 2.0);
    cairo_line_to(cr, mx + 3.5, my - 2.0);
    cairo_line_to(cr, mx, my + 2.5);
    cairo_close_path(cr);
    cairo_fill(cr);
    TextStyle letters = labelStyle(8.0);
    letters.tracking = 0.0;
    setColour(cr, style.accent);
    // The memory letters sit at fixed x positions of 369 and 412.
    drawText(cr, "A", 369.0, my, letters, Align::Centre);
    drawText(cr, "B", 412.0, my, letters, Align::Centre);
    cairo_restore(cr);
}

void paintSettingsNamePlate(cairo_t* cr, const Style& style, double x, double y, double w, double h)
{
    cairo_save(cr);
    // Three translucent copies are drawn, farthest first, at offsets from (2.4, 3.6) to (0.8,
    // 1.2). Where they overlap, the shadow builds up darkest near the plate.
    for (int i = 3; i >= 1; --i) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
        roundedRect(cr, x + 0.8 * i, y + 1.2 * i, w, h, 4.0);
        cairo_fill(cr);
    }
    cairo_pattern_t* metal = cairo_pattern_create_linear(x, y, x, y + h);
    cairo_pattern_add_color_stop_rgb(metal, 0.0, 0.86, 0.87, 0.88);
    cairo_pattern_add_color_stop_rgb(metal, 1.0, 0.70, 0.71, 0.72);
    cairo_set_source(cr, metal);
    roundedRect(cr, x, y, w, h, 4.0);
    cairo_fill(cr);
    cairo_pattern_destroy(metal);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, x + 3, y + 0.5);
    cairo_line_to(cr, x + w - 3, y + 0.5);
    cairo_stroke(cr);
    // Three screws: two on the left and one at the bottom right; the top right corner has none.
    drawScrew(cr, x + 8, y + 8, 3.0, 0.4);
    drawScrew(cr, x + w - 8, y + h - 8, 3.0, 1.9);
    drawScrew(cr, x + 8, y + h - 8, 3.0, 1.2);
    const Colour ink = rgb(30, 30, 32);
    const Colour edge = rgb(255, 255, 255, 0.7);
    // The rows sit at 40%, 62% and 84% of the height; with h = 98 that is about 39, 61 and 82
    // below y.
    paintProductName(cr, style, x + w / 2.0, y + h * 0.40, 17.0, Align::Centre, ink, edge);
    engraveText(cr, "SETTINGS", x + w / 2.0, y + h * 0.62, labelStyle(9.0), Align::Centre, ink, edge);
    TextStyle hint = labelStyle(8.0);
    hint.weight = Weight::Book;
    engraveText(cr, "CLICK THE PLATE TO RETURN", x + w / 2.0, y + h * 0.84, hint, Align::Centre,
                rgb(70, 70, 74), edge);
    cairo_restore(cr);
}

void paintSettingsBackground(Canvas& canvas, const Style& style)
{
    // A painted finish with little grain and no screws, so the name plate can take the top of the
    // page.
    paintPlate(canvas, Finish::Painted, style.settingsPlate, 0.03);
    paintPanelEdges(canvas.cr(), canvas.width(), canvas.height(), false);
    paintSettingsNamePlate(canvas.cr(), style, 110.0, 36.0, 228.0, 98.0);
}

}  // namespace qel::art
