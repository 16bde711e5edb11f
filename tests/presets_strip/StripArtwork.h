// Artwork for the strip tests, made with cairo when first asked for (the
// test program's own embeddedImages table): the strip's bitmaps and the
// editor background as "coded" pictures whose every pixel tells where in the
// picture it lies, so the pixel a control draws at its corner shows which
// frame it chose.
#pragma once

#include <cairo.h>

namespace qel::test {

// Every strip bitmap is 48 pixels wide; its height is frames x 14 plus two
// rows, so a frame height of whole pixels is 14.
constexpr int kStripFrameHeight = 14;

struct CodedPoint {
    int x = -1;
    int y = -1;
    bool operator==(const CodedPoint&) const = default;
};

// An opaque black image to draw into, and the source of one of its pixels
// ({-1, -1} where nothing was drawn).
cairo_surface_t* blankStripImage(int width, int height);
CodedPoint codedSourceAt(cairo_surface_t* image, int x, int y);

}  // namespace qel::test
