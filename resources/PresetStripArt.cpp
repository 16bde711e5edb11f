#include "resources/PresetStripArt.h"

#include "resources/ButtonArt.h"
#include "resources/Typeface.h"

#include <cmath>
#include <numbers>

namespace qel::art {

namespace {

constexpr double kPi = std::numbers::pi;

struct Look {
    Colour face;
    Colour icon;
    double shift;
};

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

void arrow(cairo_t* cr, double cx, double top, double bottom, bool down)
{
    const double head = 2.6;
    cairo_set_line_width(cr, 1.3);
    cairo_move_to(cr, cx, top);
    cairo_line_to(cr, cx, bottom);
    cairo_stroke(cr);
    const double tip = down ? bottom + 0.6 : top - 0.6;
    const double back = down ? tip - head : tip + head;
    cairo_move_to(cr, cx, tip);
    cairo_line_to(cr, cx - head, back);
    cairo_line_to(cr, cx + head, back);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void tray(cairo_t* cr, double cx, double y, double half)
{
    cairo_set_line_width(cr, 1.1);
    cairo_move_to(cr, cx - half, y - 1.5);
    cairo_line_to(cr, cx - half, y);
    cairo_line_to(cr, cx + half, y);
    cairo_line_to(cr, cx + half, y - 1.5);
    cairo_stroke(cr);
}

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
    const Look look = lookOf(state, style);
    cairo_save(cr);
    face(cr, 0, 0, w, h, look, state == StripState::Pressed);
    cairo_translate(cr, look.shift, look.shift);
    setColour(cr, look.icon);
    const double cx = w / 2.0;
    switch (icon) {
    case StripIcon::SaveBank:
    case StripIcon::SavePreset:
        arrow(cr, cx, 2.8, h - 6.2, true);
        tray(cr, cx, h - 3.0, w / 2.0 - 2.2);
        break;
    case StripIcon::LoadBank:
    case StripIcon::LoadPreset:
        arrow(cr, cx, 5.4, h - 5.2, false);
        tray(cr, cx, h - 3.0, w / 2.0 - 2.2);
        break;
    case StripIcon::StoreMemory:
        arrow(cr, cx, 2.6, h - 6.0, true);
        cairo_rectangle(cr, cx - 3.0, h - 4.2, 6.0, 1.6);
        cairo_fill(cr);
        break;
    case StripIcon::RecallMemory:
        cairo_rectangle(cr, cx - 3.0, 2.6, 6.0, 1.6);
        cairo_fill(cr);
        arrow(cr, cx, 7.0, h - 2.8, false);
        break;
    case StripIcon::DefaultBank:
    case StripIcon::DefaultPreset: {
        TextStyle text;
        text.size = 8.0;
        text.tracking = 0.5;
        text.narrow = 0.82;
        const std::string label = icon == StripIcon::DefaultBank ? "BANK" : "PRESET";
        const double textW = textWidth(cr, label, text);
        const double start = cx - (textW + 8.0) / 2.0;
        star(cr, start + 3.0, h / 2.0, 3.2);
        drawText(cr, label, start + 8.0, h / 2.0 + 0.2, text, Align::Left);
        break;
    }
    }
    cairo_restore(cr);
}

void drawStripRocker(cairo_t* cr, double w, double h, int frame, const Style& style)
{
    cairo_save(cr);
    const double half = w / 2.0;
    for (int side = 0; side < 2; ++side) {
        StripState state = StripState::Idle;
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
