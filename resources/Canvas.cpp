/*
 * Wraps a cairo ARGB32 image surface and its context, scaled so that callers draw in 1x units
 * while the surface holds scale times as many pixels. The canvas owns both handles. Moving hands
 * them over and leaves the source's handles null, so destroying a moved-from canvas releases
 * nothing. The pixel operations open a short-lived context of their own and convert units to
 * device pixels by hand. pngBytes encodes the premultiplied pixels with libpng into a memory
 * buffer.
 */
#include "resources/Canvas.h"

#include <png.h>

#include <utility>

namespace qel::art {

Canvas::Canvas(int widthUnits, int heightUnits, int scale)
    : widthInUnits(widthUnits), heightInUnits(heightUnits), deviceScale(scale),
      image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, widthUnits * scale, heightUnits * scale)),
      context(cairo_create(image))
{
    // Every later drawing call through context is multiplied by scale; at scale 2 a 10-unit line
    // covers 20 device pixels.
    cairo_scale(context, scale, scale);
}

Canvas::~Canvas()
{
    // Either pointer is null after a move, hence the checks.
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
    // A separate unscaled context keeps this clip and operator off the shared one; it works in
    // device pixels, so each unit value is multiplied by s.
    cairo_t* c = cairo_create(image);
    const int s = deviceScale;
    cairo_rectangle(c, dx * s, dy * s, w * s, h * s);
    cairo_clip(c);
    // SOURCE replaces destination pixels, alpha included, instead of blending; the clip confines
    // that to the destination rectangle.
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    // The offset lands the source's (x, y) on (dx, dy); x = 10, dx = 0 at scale 2 places the
    // source at -20 device pixels.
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
    // The default OVER operator blends the source's alpha onto what is already here, unlike
    // copyFrom.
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
        // Each pixel is one native-endian word with alpha in the top byte, so OR-ing works for any
        // byte order; colour stays premultiplied, so a half-transparent pixel now shows as if over
        // black.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            row[x] |= 0xff000000u;
    }
    cairo_surface_mark_dirty(image);
}

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    // The io pointer is the vector given to png_set_write_fn; each chunk libpng emits is appended.
    auto* bytes = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

void flushNothing(png_structp) {}

}  // namespace

std::vector<unsigned char> Canvas::pngBytes(bool keepAlpha) const
{
    // libpng directly rather than cairo's writer: 24-bit pixels where no
    // alpha is kept, and a light compression level, which keeps the build's
    // artwork step to a few seconds for little extra size.
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const int w = cairo_image_surface_get_width(image);
    const int h = cairo_image_surface_get_height(image);
    std::vector<unsigned char> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by longjmp back to this setjmp; as with a failed allocation, the
    // structs are freed and an empty vector is returned.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendBytes, flushNothing);
    png_set_compression_level(png, 3);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP | PNG_FILTER_PAETH);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 keepAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    const int channels = keepAlpha ? 4 : 3;
    std::vector<unsigned char> row(static_cast<size_t>(w) * channels);
    for (int y = 0; y < h; ++y) {
        const auto* pixels = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = pixels[x];
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Cairo keeps colour premultiplied by alpha; PNG does not.
            if (keepAlpha && a != 0 && a != 255) {
                // Undoes premultiplication with rounding: r = 64, a = 128 gives (16320 + 64) / 128
                // = 128. Without alpha, channels are written as stored.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            unsigned char* out = &row[static_cast<size_t>(x) * channels];
            out[0] = static_cast<unsigned char>(r);
            out[1] = static_cast<unsigned char>(g);
            out[2] = static_cast<unsigned char>(b);
            if (keepAlpha)
                out[3] = static_cast<unsigned char>(a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

Colour mix(const Colour& from, const Colour& to, double t)
{
    // Each component, alpha too, moves linearly; t = 0.22 towards white lifts 0.5 to 0.61.
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Colour withAlpha(const Colour& c, double a) { return {c.r, c.g, c.b, a}; }

void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

}  // namespace qel::art
