/*
 * Draws the preset strip's flat buttons and its two-sided step rocker with cairo. lookOf turns a
 * StripState into face colour, icon colour and icon offset, face paints the button body in that
 * look, and the icon helpers lay whole-pixel rectangles or a filled star over it. drawStripButton
 * draws one button frame and drawStripRocker draws one of its five frames, each inside
 * cairo_save/cairo_restore so the caller's transform and source come back unchanged.
 */
#include "resources/PresetStripArt.h"

#include "resources/ButtonArt.h"
#include "resources/Typeface.h"

#include <cmath>
#include <numbers>

namespace qel::art {

namespace {

constexpr double kPi = std::numbers::pi;

// Colours and icon offset for one button state; shift is added to both x and y of the icon.
struct Look {
    Colour face;
    Colour icon;
    double shift;
};

// Hover lightens the face and mixes the icon 45% of the way from the accent toward white; Pressed
// darkens the face, uses the plain accent and moves the icon by one pixel. Idle, and any value
// outside the enum, reach the final return and get the idle grey.
Look lookOf(StripState state, const Style& style)
{
    switch (state) {
    case StripState::Hover:
        return {rgb(92, 94, 100), mix(style.accent, rgb(255, 255, 255), 0.45), 0.0};
    case StripState::Pressed:
        return {rgb(22, 22, 24), style.accent, 1.0};
    case StripState::Idle:
        break;
    }
    return {rgb(56, 57, 61), rgb(196, 198, 202), 0.0};
}

// Fills a rounded rectangle inset by half a pixel on every side, then strokes one 0.8-wide line at
// y + 1 across the top: white at 22% alpha when raised, black at 60% when pressed.
void face(cairo_t* cr, double x, double y, double w, double h, const Look& look, bool pressed)
{
    setColour(cr, look.face);
    roundedRect(cr, x + 0.5, y + 0.5, w - 1.0, h - 1.0, 1.5);
    cairo_fill(cr);
    // Raised: light top edge; pressed: shadow along the top instead.
    cairo_set_line_width(cr, 0.8);
    cairo_set_source_rgba(cr, pressed ? 0 : 1, pressed ? 0 : 1, pressed ? 0 : 1, pressed ? 0.6 : 0.22);
    cairo_move_to(cr, x + 1.5, y + 1.0);
    cairo_line_to(cr, x + w - 1.5, y + 1.0);
    cairo_stroke(cr);
}

// Icons are drawn on the pixel grid of the 1x bitmap, in whole pixel rows:
// crisp at 12 x 14, and exactly twice as fine at 2x. left is the icon's
// centre column.
void pixels(cairo_t* cr, int left, int top, int width, int height)
{
    // Integer arguments put the rectangle on whole 1x pixels; left is its left edge here, so
    // callers subtract half the width to centre it.
    cairo_rectangle(cr, left, top, width, height);
    cairo_fill(cr);
}

// An arrow from tailRow to tipRow (inclusive) in column column: a
// one-pixel shaft and a head of four rows, 1, 3, 5 and 7 pixels wide.
void arrow(cairo_t* cr, int column, int tailRow, int tipRow)
{
    // Head rows start at tipRow and step back toward the tail. For arrow(c, 1, 8): step 1, head
    // rows 8, 7, 6, 5 with widths 1, 3, 5, 7 centred on c; shaftEnd is 4, so the shaft covers rows
    // 1 to 4 and meets the widest head row.
    const int step = tipRow > tailRow ? 1 : -1;
    for (int i = 0; i < 4; ++i)
        pixels(cr, column - i, tipRow - step * i, 2 * i + 1, 1);
    const int shaftEnd = tipRow - step * 4;
    // min and abs let the same call cover both directions: for arrow(c, 8, 1) shaftEnd is 5 and
    // the shaft covers rows 5 to 8.
    pixels(cr, column, std::min(tailRow, shaftEnd), 1, std::abs(shaftEnd - tailRow) + 1);
}

// A 7-wide bottom row at row, with 2-pixel walls at column - 3 and column + 3 on rows row - 2 and
// row - 1, forming an open-topped tray.
void tray(cairo_t* cr, int column, int row)
{
    pixels(cr, column - 3, row, 7, 1);
    pixels(cr, column - 3, row - 2, 1, 2);
    pixels(cr, column + 3, row - 2, 1, 2);
}

// A closed outline four rows tall: 7-wide rows at top and top + 3, 2-pixel sides on the two rows
// between.
void box(cairo_t* cr, int column, int top)
{
    pixels(cr, column - 3, top, 7, 1);
    pixels(cr, column - 3, top + 3, 7, 1);
    pixels(cr, column - 3, top + 1, 1, 2);
    pixels(cr, column + 3, top + 1, 1, 2);
}

// Five-pointed star: ten vertices 36 degrees apart, alternating between radius r and 0.45 r. The
// first, at -90 degrees, is an outer point straight up, since y grows downward.
void star(cairo_t* cr, double cx, double cy, double r)
{
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5;
        const double rr = i % 2 == 0 ? r : r * 0.45;
        if (i == 0)
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

}  // namespace

void drawStripButton(cairo_t* cr, double w, double h, StripIcon icon, StripState state, const Style& style)
{
    // The face is drawn before the translate, so only the icon moves when pressed.
    const Look look = lookOf(state, style);
    cairo_save(cr);
    face(cr, 0, 0, w, h, look, state == StripState::Pressed);
    cairo_translate(cr, look.shift, look.shift);
    setColour(cr, look.icon);
    const double cx = w / 2.0;
    // Integer centre column for the pixel icons; for a 12-pixel-wide button it is 6. cx stays
    // fractional for the text label.
    const int column = static_cast<int>(w) / 2;
    switch (icon) {
    case StripIcon::SaveBank:
    case StripIcon::SavePreset:
        // Save: an arrow pointing down from row 1 to row 8 into the tray on row 11.
        arrow(cr, column, 1, 8);
        tray(cr, column, 11);
        break;
    case StripIcon::LoadBank:
    case StripIcon::LoadPreset:
        // Load: the same arrow reversed, pointing up out of the tray.
        arrow(cr, column, 8, 1);
        tray(cr, column, 11);
        break;
    case StripIcon::StoreMemory:
        // Store: a down arrow over rows 0 to 7 into the box on rows 9 to 12.
        arrow(cr, column, 0, 7);
        box(cr, column, 9);
        break;
    case StripIcon::RecallMemory:
        // Recall: the box on rows 1 to 4 and an arrow from row 6 down to row 12, coming out of it.
        box(cr, column, 1);
        arrow(cr, column, 6, 12);
        break;
    case StripIcon::DefaultBank:
    case StripIcon::DefaultPreset: {
        TextStyle text;
        text.size = 8.0;
        text.tracking = 0.5;
        text.narrow = 0.82;
        const std::string label = icon == StripIcon::DefaultBank ? "BANK" : "PRESET";
        const double textW = textWidth(cr, label, text);
        // Centres the star plus label as a group: 8 pixels are reserved for the star (centred 3
        // pixels in) before the text, so start is cx minus half of textW + 8.
        const double start = cx - (textW + 8.0) / 2.0;
        star(cr, start + 3.0, h / 2.0, 3.2);
        drawText(cr, label, start + 8.0, h / 2.0 + 0.2, text, Align::Left);
        break;
    }
    }
    cairo_restore(cr);
}

// Each half is drawn as its own button with its own look. The shift goes into the triangle's
// coordinates instead of a translate, so both faces stay in place.
void drawStripRocker(cairo_t* cr, double w, double h, int frame, const Style& style)
{
    cairo_save(cr);
    const double half = w / 2.0;
    for (int side = 0; side < 2; ++side) {
        StripState state = StripState::Idle;
        // Frames 1 and 3 light the left half, 2 and 4 the right. Frame 0, or any other number,
        // leaves both halves idle.
        if ((frame == 1 && side == 0) || (frame == 2 && side == 1))
            state = StripState::Hover;
        if ((frame == 3 && side == 0) || (frame == 4 && side == 1))
            state = StripState::Pressed;
        const Look look = lookOf(state, style);
        const double x = side * half;
        face(cr, x, 0, half, h, look, state == StripState::Pressed);
        setColour(cr, look.icon);
        const double cx = x + half / 2.0 + look.shift;
        const double cy = h / 2.0 + look.shift;
        // dir -1 puts the tip 3 pixels left of centre and the base 2.2 pixels right, so the left
        // half points left and the right half points right.
        const double dir = side == 0 ? -1.0 : 1.0;
        cairo_move_to(cr, cx + dir * 3.0, cy);
        cairo_line_to(cr, cx - dir * 2.2, cy - 3.6);
        cairo_line_to(cr, cx - dir * 2.2, cy + 3.6);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace qel::art
