/*
 * Builds the pictures the control tests draw from and reads drawn pixels back. codedPng writes
 * each pixel's own coordinates into it, blankImage gives a black target to draw into, and sourceAt
 * turns a drawn pixel back into the coordinates it was copied from. Pixels are written and read
 * directly in cairo's RGB24 memory, one 32-bit word each with red in bits 16 to 23, green in 8 to
 * 15 and blue in 0 to 7. So writers mark the surface dirty and readers flush it first. pngOf
 * encodes a surface and then destroys it, so no caller may touch that surface afterwards.
 */
#include "CodedImages.h"

namespace qel::test {

namespace {

// Red the low byte of x, green the low byte of y, blue their high bits
// (x above y) with bit 7 marking the other picture of a pair; blue is
// stored plus one, so no coded pixel is black.
constexpr uint8_t kOtherMark = 0x80;

// Write callback for cairo's PNG stream: the closure is the std::string being filled, and chunks
// are appended in the order cairo hands them over.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string pngOf(cairo_surface_t* surface)
{
    std::string bytes;
    cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

}  // namespace

cairo_surface_t* blankImage(int width, int height)
{
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return image;
}

Rgb rgbAt(cairo_surface_t* image, int x, int y)
{
    // Flushing makes pending cairo drawing reach the memory read directly below.
    cairo_surface_flush(image);
    const unsigned char* row =
        cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    return Rgb{static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
               static_cast<uint8_t>(pixel)};
}

Source sourceAt(cairo_surface_t* image, int x, int y)
{
    const Rgb rgb = rgbAt(image, x, y);
    // Black is what blankImage leaves and what no coded pixel holds, so it means nothing was drawn
    // here.
    if (rgb.blue == 0)
        return {};
    const int blue = rgb.blue - 1;
    // Example: stored blue 17 gives 16, that is high x bits 1 and high y bits 0; with red 44 and
    // green 5 this yields x = 44 + 256 = 300 and y = 5.
    return Source{rgb.red + ((blue >> 4) & 7) * 256, rgb.green + (blue & 15) * 256, (blue & kOtherMark) != 0};
}

std::string codedPng(int width, int height, bool other)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            // For x = 300, y = 5: red 300 & 0xff = 44, green 5, blue (1 << 4) | 0 = 16, stored as
            // 17.
            const uint32_t blue = ((x >> 8) << 4 | (y >> 8) | (other ? kOtherMark : 0)) & 0xff;
            row[x] = 0xff000000u | (static_cast<uint32_t>(x & 0xff) << 16) |
                     (static_cast<uint32_t>(y & 0xff) << 8) | (blue + 1);
        }
    }
    // The pixels were written directly into the surface's memory; marking it dirty lets cairo's
    // PNG writer pick them up.
    cairo_surface_mark_dirty(surface);
    return pngOf(surface);
}

std::string filledPng(int width, int height, double red, double green, double blue, double alpha)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, red, green, blue, alpha);
    // SOURCE writes the colour with its alpha as given rather than compositing it over whatever
    // the new surface held.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return pngOf(surface);
}

}  // namespace qel::test
