#include "resources/Canvas.h"

#include <utility>

namespace qel::art {

Canvas::Canvas(int widthUnits, int heightUnits, int scale)
    : widthInUnits(widthUnits), heightInUnits(heightUnits), deviceScale(scale),
      image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, widthUnits * scale, heightUnits * scale)),
      context(cairo_create(image))
{
    cairo_scale(context, scale, scale);
}

Canvas::~Canvas()
{
    if (context)
        cairo_destroy(context);
    if (image)
        cairo_surface_destroy(image);
}

Canvas::Canvas(Canvas&& other) noexcept
    : widthInUnits(other.widthInUnits), heightInUnits(other.heightInUnits), deviceScale(other.deviceScale),
      image(std::exchange(other.image, nullptr)), context(std::exchange(other.context, nullptr))
{
}

void Canvas::copyFrom(const Canvas& source, int x, int y, int w, int h, int dx, int dy)
{
    cairo_t* c = cairo_create(image);
    const int s = deviceScale;
    cairo_rectangle(c, dx * s, dy * s, w * s, h * s);
    cairo_clip(c);
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(c, source.image, (dx - x) * s, (dy - y) * s);
    cairo_paint(c);
    cairo_destroy(c);
}

Canvas Canvas::crop(int x, int y, int w, int h) const
{
    Canvas result(w, h, deviceScale);
    result.copyFrom(*this, x, y, w, h, 0, 0);
    return result;
}

void Canvas::paintOver(const Canvas& source, int dx, int dy)
{
    cairo_t* c = cairo_create(image);
    cairo_set_source_surface(c, source.image, dx * deviceScale, dy * deviceScale);
    cairo_paint(c);
    cairo_destroy(c);
}

void Canvas::makeOpaque()
{
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const int w = cairo_image_surface_get_width(image);
    const int h = cairo_image_surface_get_height(image);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            row[x] |= 0xff000000u;
    }
    cairo_surface_mark_dirty(image);
}

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<unsigned char> Canvas::pngBytes() const
{
    std::vector<unsigned char> bytes;
    cairo_surface_flush(image);
    cairo_surface_write_to_png_stream(image, appendBytes, &bytes);
    return bytes;
}

Colour mix(const Colour& from, const Colour& to, double t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Colour withAlpha(const Colour& c, double a) { return {c.r, c.g, c.b, a}; }

void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

}  // namespace qel::art
