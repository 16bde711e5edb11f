// A cairo image surface drawn in 1x units at a chosen device scale, and the
// pixel operations the generator needs (crops, blits, PNG bytes). Build-time
// tool; single thread.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace qel::art {

class Canvas {
public:
    // widthUnits x heightUnits in 1x pixels; the surface holds scale times
    // as many device pixels in each direction. The context is scaled, so all
    // drawing is in 1x units.
    Canvas(int widthUnits, int heightUnits, int scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&&) = delete;

    cairo_t* cr() const { return context; }
    cairo_surface_t* surface() const { return image; }
    int scale() const { return deviceScale; }
    int width() const { return widthInUnits; }
    int height() const { return heightInUnits; }

    // Copies the rectangle (x, y, w, h) of source, in 1x units, to (dx, dy)
    // of this canvas, pixel for pixel (both canvases must share the scale).
    void copyFrom(const Canvas& source, int x, int y, int w, int h, int dx, int dy);
    // A new canvas holding the rectangle (x, y, w, h) of this one.
    Canvas crop(int x, int y, int w, int h) const;
    // Paints source at (dx, dy) over this canvas, blending its alpha.
    void paintOver(const Canvas& source, int dx, int dy);
    // Sets every alpha to 255: the 24-bit resources carry no transparency.
    void makeOpaque();

    // The picture as a PNG file: 24-bit, or 32-bit with straight alpha.
    std::vector<unsigned char> pngBytes(bool keepAlpha) const;

private:
    int widthInUnits;
    int heightInUnits;
    int deviceScale;
    cairo_surface_t* image;
    cairo_t* context;
};

// RGB colour with components 0..1.
struct Colour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;
};

constexpr Colour rgb(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
Colour mix(const Colour& from, const Colour& to, double t);
Colour withAlpha(const Colour& c, double a);
void setColour(cairo_t* cr, const Colour& c);

}  // namespace qel::art
