#include "toolkit/CBitmap.h"

#include <cairo.h>

#include "toolkit/CDrawContext.h"
#include "toolkit/EmbeddedImageStore.h"

namespace VSTGUI {

CBitmap::CBitmap(int32_t number) : resourceNumber(number), image(decodedImage(number)) {}

CBitmap::CBitmap(const char* name) : image(decodedImage(name)) {}

CCoord CBitmap::getWidth() const { return image->width; }

CCoord CBitmap::getHeight() const { return image->height; }

bool CBitmap::isLoaded() const { return image->normal != nullptr || image->doubled != nullptr; }

void CBitmap::draw(CDrawContext* context, const CRect& destination, const CPoint& offset)
{
    drawAlphaBlend(context, destination, offset, 255);
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& destination, const CPoint& offset,
                             uint8_t alpha)
{
    if (context == nullptr || !isLoaded() || destination.isEmpty() || alpha == 0)
        return;
    // The large artwork wherever the editor is drawn enlarged (or when it is
    // all there is); drawn at half its size it lands pixel for pixel.
    const bool useDoubled =
        image->doubled != nullptr && (image->normal == nullptr || context->getScaleFactor() > 1.0);
    cairo_surface_t* source = useDoubled ? image->doubled : image->normal;

    cairo_t* cr = context->getCairo();
    cairo_save(cr);
    cairo_rectangle(cr, destination.left, destination.top, destination.width(), destination.height());
    cairo_clip(cr);
    cairo_translate(cr, destination.left - offset.h, destination.top - offset.v);
    if (useDoubled)
        cairo_scale(cr, 0.5, 0.5);
    cairo_set_source_surface(cr, source, 0.0, 0.0);
    // Film-strip frames sit at whole pixels; at scale 1 (or 2 with the large
    // artwork) every source pixel lands on one device pixel.
    const double scale = context->getScaleFactor();
    const bool pixelForPixel = useDoubled ? scale == 2.0 : scale == 1.0;
    cairo_pattern_set_filter(cairo_get_source(cr), pixelForPixel ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    if (alpha == 255)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha / 255.0);
    cairo_restore(cr);
}

}  // namespace VSTGUI
