/*
 * Engraves each label of a table at its anchor, in the style's panel or settings colour pair as
 * its ink role picks.
 */
#include "resources/EngravedLabels.h"

#include "resources/PanelArt.h"

namespace qel::art {

void paintEngravedLabel(cairo_t* cr, const Style& style, const EngravedLabel& label)
{
    const bool settings = label.ink == InkRole::Settings;
    engraveText(cr, label.text, label.x, label.y, labelStyle(label.size), label.align,
                settings ? style.settingsInk : style.ink, settings ? style.settingsEdge : style.inkEdge);
}

void paintEngravedLabels(cairo_t* cr, const Style& style, std::span<const EngravedLabel> labels)
{
    for (const EngravedLabel& label : labels)
        paintEngravedLabel(cr, style, label);
}

}  // namespace qel::art
