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

// Whether every label's anchor lies on a page of width x height: a row
// placed off the page would print nothing and no picture would show it.
constexpr bool anchoredOnPage(std::span<const EngravedLabel> labels, double width, double height)
{
    for (const EngravedLabel& label : labels)
        if (label.x < 0.0 || label.x > width || label.y < 0.0 || label.y > height)
            return false;
    return true;
}

void paintEngravedLabel(cairo_t* cr, const Style& style, const EngravedLabel& label);
void paintEngravedLabels(cairo_t* cr, const Style& style, std::span<const EngravedLabel> labels);

}  // namespace qel::art
