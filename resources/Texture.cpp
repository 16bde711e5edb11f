/*
 * Paints faceplate finishes straight into a cairo image surface from deterministic value noise.
 * hashUnit gives a repeatable number per integer lattice point and seed, and valueNoise blends the
 * four surrounding points smoothly. paintFinish samples that noise at each pixel's centre in 1x
 * coordinates, combines differently scaled layers per finish into one shade, and writes opaque
 * pixels. Fixed seeds make every run give the same pixels.
 */
#include "resources/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qel::art {

namespace {

double hashUnit(int32_t x, int32_t y, unsigned seed)
{
    // Unsigned arithmetic wraps by definition, so any x, y and seed hash without overflow.
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits over 2^24 give a value in [0, 1).
    return static_cast<double>(h & 0xffffffu) / 16777216.0;
}

// Smoothstep, 3t^2 - 2t^3: 0 at 0, 1 at 1, with zero slope at both ends, so the blended noise has
// no creases at lattice lines.
double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

// Clamps to [0, 1], scales to 255 and rounds: 0.5 gives 128.
uint8_t channel(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

}  // namespace

double valueNoise(double x, double y, unsigned seed)
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<int32_t>(fx);
    const auto iy = static_cast<int32_t>(fy);
    const double tx = smooth(x - fx);
    const double ty = smooth(y - fy);
    const double a = hashUnit(ix, iy, seed);
    const double b = hashUnit(ix + 1, iy, seed);
    const double c = hashUnit(ix, iy + 1, seed);
    const double d = hashUnit(ix + 1, iy + 1, seed);
    // Bilinear blend of the four corner hashes with smoothed weights: along x on both rows, then
    // between the rows along y. At a lattice point the weights are 0, so the result is the
    // corner's hash exactly.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

void paintFinish(Canvas& canvas, Finish finish, const Colour& base, double contrast)
{
    cairo_surface_t* surface = canvas.surface();
    // Flushing before writing to the raw pixel data and marking the surface dirty afterwards keep
    // cairo in step with the direct writes.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const double s = canvas.scale();
    for (int py = 0; py < h; ++py) {
        auto* row = reinterpret_cast<uint32_t*>(data + py * stride);
        // Pixel centres are divided by the canvas scale, so a 2x canvas samples the same pattern
        // as the 1x one, twice as finely.
        const double y = (py + 0.5) / s;
        for (int px = 0; px < w; ++px) {
            const double x = (px + 0.5) / s;
            double shade = 0.0;
            switch (finish) {
            case Finish::BrushedAluminium: {
                // Long horizontal streaks: fine in y, stretched far along x.
                const double streak = valueNoise(x / 37.0, y * 1.7, 11) - 0.5;
                const double fine = valueNoise(x / 5.0, y * 2.3, 12) - 0.5;
                // Sampled at x = 0, this layer depends on y alone and shades whole rows.
                const double rowTone = valueNoise(0.0, y * 0.9, 13) - 0.5;
                shade = contrast * (1.0 * streak + 0.45 * fine + 0.6 * rowTone);
                break;
            }
            case Finish::Hammertone: {
                // Dimpled paint: soft blobs of a few pixels lit from the
                // upper left, over a faint speckle.
                const double blob = valueNoise(x / 3.2, y / 3.2, 21);
                // The difference between a sample and one taken 0.8 pixel up and to the left
                // approximates the blob's slope, which reads as light from the upper left.
                const double blobLit = valueNoise((x - 0.8) / 3.2, (y - 0.8) / 3.2, 21);
                // Truncating x * 2 and y * 2 gives speckle cells half a pixel wide, with no
                // blending between them.
                const double speckle =
                    hashUnit(static_cast<int32_t>(x * 2), static_cast<int32_t>(y * 2), 22) - 0.5;
                shade = contrast * (1.6 * (blobLit - blob) + 0.5 * (blob - 0.5) + 0.25 * speckle);
                break;
            }
            case Finish::Painted: {
                // Fine grain only: a cloudy tone would show wherever a shared
                // control bitmap carries the paint of another place.
                const double grain = valueNoise(x / 1.3, y / 1.3, 31) - 0.5;
                const double fleck = valueNoise(x / 4.0, y / 4.0, 32) - 0.5;
                shade = contrast * (0.7 * grain + 0.35 * fleck);
                break;
            }
            }
            // The same shade is added to each channel of base (a 0 to 1 scale, as channel clamps
            // to it).
            const uint32_t r = channel(base.r + shade);
            const uint32_t g = channel(base.g + shade);
            const uint32_t b = channel(base.b + shade);
            // Alpha 0xff in the top byte, then red, green and blue, one 32-bit word per pixel.
            row[px] = 0xff000000u | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace qel::art
