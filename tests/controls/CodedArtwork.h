// Artwork for the control tests, made with cairo when first asked for (the
// test program's own embeddedImages table). Each "coded" picture tells in
// every pixel where in the picture it lies, so the pixel a control draws at
// its corner shows which source offset it used.
#pragma once

#include <cairo.h>
#include <cstdint>

namespace qel::test {

// Resource numbers of the test artwork: coded pictures of width x height.
constexpr int32_t kCentreKnobStrip = 1;  // 1243 x 930: 11 columns of 10 frames of 113 x 93
constexpr int32_t kTallStrip = 2;        // 8 x 320
constexpr int32_t kOtherTallStrip = 3;   // 8 x 320, told apart from kTallStrip
constexpr int32_t kGlyphStrip = 4;       // 9 x 306: 18 glyphs of 9 x 17
constexpr int32_t kGreyFace = 5;         // 100 x 80, plain light grey, not coded
constexpr int32_t kDarkGlass = 6;        // 20 x 10, black at half opacity, not coded
constexpr int32_t kLampStrip = 7;        // 6 x 12: three frames of 6 x 4

// Where a coded pixel came from.
struct Source {
    int32_t x = -1;
    int32_t y = -1;
    bool other = false;  // from kOtherTallStrip
    bool operator==(const Source&) const = default;
};

struct Rgb {
    uint8_t red, green, blue;
    bool operator==(const Rgb&) const = default;
};

// An opaque RGB24 image filled with black, to draw controls into.
cairo_surface_t* blankImage(int width, int height);
Rgb rgbAt(cairo_surface_t* image, int x, int y);
// The coded source of the pixel at (x, y); {-1, -1} for a black pixel.
Source sourceAt(cairo_surface_t* image, int x, int y);

}  // namespace qel::test
