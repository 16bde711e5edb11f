// Buttons, switches and lamps: illuminated push buttons dark when off and
// glowing with a halo when on, toggles with a chrome lever, the four-way
// channel button, the over lamps. Build-time tool.
#pragma once

#include "resources/Style.h"

#include <string>
#include <vector>

namespace qel::art {

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// A square illuminated push button filling (x, y, w, h) with its legend on the glass.
void drawPushButton(cairo_t* cr, double x, double y, double w, double h, bool on, const std::string& legend,
                    const Style& style);

// A small round illuminated button centred at (cx, cy).
void drawRoundButton(cairo_t* cr, double cx, double cy, double radius, bool on, const std::string& legend,
                     const Style& style);

// A toggle with `positions` stops in a slot from top to bottom, the lever at
// `position`, and a legend beside each stop (the chosen one lit).
void drawToggle(cairo_t* cr, double x, double y, double w, double h, int positions, int position,
                const std::vector<std::string>& legends, const Style& style);

// A button with two legends stacked, the one of the current state lit.
void drawTwoLegendButton(cairo_t* cr, double x, double y, double w, double h, int state,
                         const std::string& top, const std::string& bottom, const Style& style);

// The four-way channel button in (x, y, w, h): up, left, right, down; `chosen` lit.
void drawFourWay(cairo_t* cr, double x, double y, double w, double h, int chosen,
                 const std::vector<std::string>& legends, const Style& style);

// An over lamp centred at (cx, cy): glow 0 dark, 1 fully lit.
void drawLamp(cairo_t* cr, double cx, double cy, double lensRadius, double glow);

// A recessed window: inner shadow at the top and left, light edge at the
// bottom and right.
void drawWell(cairo_t* cr, double x, double y, double w, double h, double radius, const Colour& fill);

// A raised screw head.
void drawScrew(cairo_t* cr, double cx, double cy, double radius, double slotAngle);

}  // namespace qel::art
