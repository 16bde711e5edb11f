// The artwork of the toolkit's tests, made with cairo when first asked for
// (the test programs' own embeddedImages table) and pixel helpers.
#pragma once

#include <cairo.h>
#include <cstdint>

namespace qel::test {

// Resource numbers and names of the test artwork.
constexpr int32_t kStripImage = 100;       // 4 x 8: rows 0-3 red, rows 4-7 blue; double size: green / yellow
constexpr int32_t kCorruptImage = 101;     // bytes that are no PNG
constexpr int32_t kDoubleOnlyImage = 102;  // only a 6 x 6 double-size picture, grey
constexpr const char* kGlassImage = "glass";  // 2 x 2, white at alpha 128

struct Pixel {
    uint8_t red, green, blue, alpha;
    bool operator==(const Pixel&) const = default;
};

// Reads one pixel of an ARGB32 or RGB24 image (unpremultiplied).
Pixel pixelAt(cairo_surface_t* image, int x, int y);
// A new image filled with one opaque colour.
cairo_surface_t* filledImage(int width, int height, uint8_t red, uint8_t green, uint8_t blue);

}  // namespace qel::test
