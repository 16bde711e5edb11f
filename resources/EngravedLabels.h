// Engraved lettering placed from a product's table: one row per label, one
// painter for every product and page. Build-time tool.
#pragma once

#include "resources/Style.h"
#include "resources/Typeface.h"

#include <span>

namespace qel::art {

// Which pair of Style colours a label is engraved in.
enum class InkRole { Panel, Settings };

struct EngravedLabel {
    const char* text;
    double x;  // the anchor of `align`, in 1x units
    double y;  // the text's vertical centre
    double size = 8.0;
    Align align = Align::Centre;
    InkRole ink = InkRole::Panel;
};

void paintEngravedLabel(cairo_t* cr, const Style& style, const EngravedLabel& label);
void paintEngravedLabels(cairo_t* cr, const Style& style, std::span<const EngravedLabel> labels);

}  // namespace qel::art
