/*
 * Fakes a moving display. Each idle counts itself, and while animate is set and a window is
 * attached, it marks a fixed 50 by 10 area at (10, 10) pending and invalidates it. The next
 * drawPending paints that area once and returns it, and drawArea paints any area while recording
 * how far right and down drawing reached.
 */
#include "tests/toolkit/CountingContent.h"

#include <cairo.h>

namespace qel::test {

using VSTGUI::window::ContentRect;

void CountingContent::idle()
{
    ++idles;
    if (animate && window != nullptr) {
        pending = true;
        window->invalidate(ContentRect{10.0, 10.0, 60.0, 20.0});
    }
}

std::vector<ContentRect> CountingContent::drawPending(cairo_surface_t* image, double scale)
{
    if (!pending)
        return {};
    pending = false;
    ++pendingDraws;
    const ContentRect area{10.0, 10.0, 60.0, 20.0};
    drawArea(image, scale, area);
    return {area};
}

void CountingContent::drawArea(cairo_surface_t* image, double scale, const ContentRect& area)
{
    if (area.right > drawnRight)
        drawnRight = area.right;
    if (area.bottom > drawnBottom)
        drawnBottom = area.bottom;
    cairo_t* context = cairo_create(image);
    // Areas are in content units; at scale 2 the area from 10 to 60 covers device pixels 20 to
    // 120.
    cairo_scale(context, scale, scale);
    cairo_rectangle(context, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_set_source_rgb(context, 0.2, 0.6, 0.9);
    cairo_fill(context);
    cairo_destroy(context);
}

}  // namespace qel::test
