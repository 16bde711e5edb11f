/*
 * Draws the test artwork with cairo into in-memory PNG bytes and serves them through
 * VSTGUI::embeddedImages. It also makes and reads cairo image surfaces, so tests can check single
 * pixels.
 */
#include "TestArtwork.h"

#include <string>
#include <vector>

#include "toolkit/EmbeddedImages.h"

namespace qel::test {

namespace {

// cairo's PNG writer calls this for each chunk of output. closure is the std::string passed at the
// write call, so every chunk is appended to it, and success is always reported.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct Band {
    double red, green, blue, alpha;
};

// A picture of horizontal bands of equal height, encoded as PNG.
std::string bandedPng(int width, int height, std::vector<Band> bands)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // SOURCE replaces pixels instead of blending them over the new, transparent surface, so each
    // band keeps the alpha it was given.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The bands share the height evenly: a height of 8 with 2 bands gives rows 0-3 and rows 4-7.
    const double bandHeight = static_cast<double>(height) / static_cast<double>(bands.size());
    for (size_t i = 0; i < bands.size(); ++i) {
        cairo_set_source_rgba(cr, bands[i].red, bands[i].green, bands[i].blue, bands[i].alpha);
        cairo_rectangle(cr, 0, static_cast<double>(i) * bandHeight, width, bandHeight);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    cairo_surface_destroy(surface);
    return png;
}

const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

Pixel pixelAt(cairo_surface_t* image, int x, int y)
{
    cairo_surface_flush(image);
    const unsigned char* row =
        cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
    // Each row starts stride bytes after the one before. The top byte of the 32-bit word holds
    // alpha, but it is unused in RGB24, so those images are read as opaque.
    const bool opaque = cairo_image_surface_get_format(image) == CAIRO_FORMAT_RGB24;
    const uint8_t alpha = opaque ? 255 : static_cast<uint8_t>(argb >> 24);
    auto channel = [alpha](uint32_t premultiplied) {
        // Undoes premultiplication with rounding: alpha 128 with a stored 128 gives
        // (128*255+64)/128 = 255. Alpha 0 yields 0 rather than dividing by zero.
        return alpha == 0 ? uint8_t{0} : static_cast<uint8_t>((premultiplied * 255 + alpha / 2) / alpha);
    };
    return Pixel{channel((argb >> 16) & 0xff), channel((argb >> 8) & 0xff), channel(argb & 0xff), alpha};
}

cairo_surface_t* filledImage(int width, int height, uint8_t red, uint8_t green, uint8_t blue)
{
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, red / 255.0, green / 255.0, blue / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return image;
}

}  // namespace qel::test

namespace VSTGUI {

const EmbeddedImage* embeddedImages(size_t& count)
{
    using qel::test::Band;
    // Each string is built once, on the first call. The table points into these statics, so its
    // byte pointers stay valid afterwards.
    static const std::string strip = qel::test::bandedPng(4, 8, {{1, 0, 0, 1}, {0, 0, 1, 1}});
    static const std::string stripDouble = qel::test::bandedPng(8, 16, {{0, 1, 0, 1}, {1, 1, 0, 1}});
    static const std::string corrupt = "\x89PNG\r\n\x1a\n but nothing after the signature";
    static const std::string doubleOnly = qel::test::bandedPng(6, 6, {{0.5, 0.5, 0.5, 1}});
    // 128/255 makes the stored alpha byte come out as 128.
    static const std::string glass = qel::test::bandedPng(2, 2, {{1, 1, 1, 128.0 / 255.0}});
    static const EmbeddedImage table[] = {
        {qel::test::kStripImage, nullptr, 1, qel::test::bytes(strip), strip.size()},
        {qel::test::kStripImage, nullptr, 2, qel::test::bytes(stripDouble), stripDouble.size()},
        {qel::test::kCorruptImage, nullptr, 1, qel::test::bytes(corrupt), corrupt.size()},
        {qel::test::kDoubleOnlyImage, nullptr, 2, qel::test::bytes(doubleOnly), doubleOnly.size()},
        {0, qel::test::kGlassImage, 1, qel::test::bytes(glass), glass.size()},
    };
    // Reports the table's five entries through count.
    count = std::size(table);
    return table;
}

}  // namespace VSTGUI
