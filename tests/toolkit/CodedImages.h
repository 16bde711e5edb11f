// Pictures for tests that draw controls offscreen over the test program's
// own artwork. A "coded" picture tells in every pixel where in the picture it
// lies, so the pixel a control draws at its corner shows which source offset
// (which frame, which glyph) it used.
#pragma once

#include <cairo.h>
#include <cstdint>
#include <string>

namespace qel::test {

// Where a coded pixel came from.
struct Source {
    int32_t x = -1;
    int32_t y = -1;
    bool other = false;  // from a picture coded as the other one of a pair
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

// PNG files for an embeddedImages table: a coded picture (up to 2048 pixels
// each way), and a plain one of one colour.
std::string codedPng(int width, int height, bool other = false);
std::string filledPng(int width, int height, double red, double green, double blue, double alpha);
inline const unsigned char* pngBytes(const std::string& png)
{
    return reinterpret_cast<const unsigned char*>(png.data());
}

}  // namespace qel::test
