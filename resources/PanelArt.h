// Pieces every panel shares: the plate, the engraved labels, the product
// name plate and logo badge, screws, knob scales, and the recessed preset
// strip with its name window. Build-time tool.
#pragma once

#include "resources/ProductArtwork.h"
#include "resources/Typeface.h"

#include <string>

namespace qel::art {

void paintPlate(Canvas& canvas, Finish finish, const Colour& base, double grain);

// A plate-coloured bevel around the whole panel and four screws.
void paintPanelEdges(cairo_t* cr, double w, double h, bool screws);

TextStyle labelStyle(double size = 8.0);
void label(cairo_t* cr, const Style& style, const std::string& text, double x, double y,
           Align align = Align::Centre, double size = 8.0);

// The knob's scale and its label above the knob.
void paintKnobMarkings(cairo_t* cr, const Style& style, const KnobPlacement& knob, double labelGap);

// The brand badge over the page switch that opens the settings page.
void paintLogoBadge(cairo_t* cr, const Style& style, double x, double y, double w, double h);

// The product name, large, with its suffix in the accent colour.
void paintProductName(cairo_t* cr, const Style& style, double x, double y, double size, Align align,
                      const Colour& ink, const Colour& edge);

// The preset strip: a recessed bar behind the band top..bottom, the name
// window, the menu arrow and the memory letters.
void paintPresetStrip(cairo_t* cr, const Style& style, double width, double bandTop, double bandBottom,
                      double panelHeight);

// The settings page's raised name plate (it is the way back to the panel).
void paintSettingsNamePlate(cairo_t* cr, const Style& style, double x, double y, double w, double h);

// The settings page's background: the painted plate without screws and the
// name plate in its place at the top.
void paintSettingsBackground(Canvas& canvas, const Style& style);

}  // namespace qel::art
