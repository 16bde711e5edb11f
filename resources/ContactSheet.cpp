/*
 * Renders each product and lays its pictures out on one review sheet written as a PNG file. For
 * each product, writeContactSheet first collects a section of tiles: both assembled pages, each
 * non-control bitmap whole, and each control strip reduced to sampled frames. It then places the
 * tiles in wrapping rows to learn the sheet's height. Only after that does it create the canvas
 * and paint the headings, captions and pictures at the recorded positions. Placed keeps pointers
 * into the section vectors, so those must not change between layout and painting.
 */
#include "resources/ContactSheet.h"

#include "resources/Typeface.h"

#include <algorithm>
#include <string>

namespace qel::art {

namespace {

constexpr int kSheetWidth = 1420;
constexpr int kMargin = 16;
constexpr int kSamples = 8;

struct Tile {
    std::string caption;
    Canvas picture;
};

void checkerboard(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Squares of 6 units alternate two greys; the clip trims the last partial row and column to
    // the frame.
    for (int j = 0; j * 6 < h; ++j)
        for (int i = 0; i * 6 < w; ++i) {
            const double v = (i + j) % 2 ? 0.55 : 0.75;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + i * 6, y + j * 6, 6, 6);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// Up to kSamples frames of a strip side by side, first and last included.
Canvas sampleFrames(const ResourceArt& r, const Canvas& bitmap, int scale)
{
    const int samples = std::min(r.frameCount, kSamples);
    const int gap = 3;
    Canvas row(samples * (r.frameWidth + gap) - gap, r.frameHeight, scale);
    for (int i = 0; i < samples; ++i) {
        // Spreads the samples evenly with rounding so that the first and last frames both show: 31
        // frames with 8 samples gives frames 0, 4, 9, 13, 17, 21, 26, 30.
        const int frame = samples > 1 ? (i * (r.frameCount - 1) + (samples - 1) / 2) / (samples - 1) : 0;
        const Point origin = frameOrigin(r, frame);
        const int x = i * (r.frameWidth + gap);
        // A checkerboard beneath frames with alpha makes their transparent areas visible.
        if (r.alpha)
            checkerboard(row.cr(), x, 0, r.frameWidth, r.frameHeight);
        Canvas cell = bitmap.crop(origin.x, origin.y, r.frameWidth, r.frameHeight);
        row.paintOver(cell, x, 0);
    }
    return row;
}

std::string captionOf(const ResourceArt& r)
{
    // Falls back to the number when no name is set: number 5, 40x1240 in 31 frames of 40 reads "5
    // 40x1240  31 frames of 40".
    std::string text = r.name.empty() ? std::to_string(r.number) : r.name;
    text += "  " + std::to_string(r.width) + "x" + std::to_string(r.height);
    if (r.frameCount > 1)
        text += "  " + std::to_string(r.frameCount) + " frames of " + std::to_string(r.frameHeight);
    return text;
}

}  // namespace

bool writeContactSheet(const std::vector<ProductArtwork>& products, int scale, const std::string& path)
{
    std::vector<std::pair<std::string, std::vector<Tile>>> sections;
    for (const ProductArtwork& product : products) {
        const RenderedProduct rendered = renderProduct(product, scale);
        std::vector<Tile> tiles;
        tiles.push_back({product.id + ": main page assembled",
                         rendered.assembledMain.crop(0, 0, product.mainWidth, product.mainHeight)});
        tiles.push_back({product.id + ": settings page assembled",
                         rendered.assembledSettings.crop(0, 0, product.mainWidth, product.settingsHeight)});
        for (const RenderedImage& image : rendered.images) {
            const ResourceArt& r = *image.resource;
            // Control resources appear as sampled frames; every other resource is cropped to its
            // declared size.
            if (r.kind != ResourceArt::Kind::Control)
                tiles.push_back({captionOf(r), image.canvas.crop(0, 0, r.width, r.height)});
            else
                tiles.push_back({captionOf(r), sampleFrames(r, image.canvas, scale)});
        }
        sections.emplace_back(product.id, std::move(tiles));
    }

    // Lay the tiles out in rows; captions above each tile.
    struct Placed {
        const Tile* tile;
        int x;
        int y;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<std::string, int>> headings;
    const int caption = 14;
    int y = kMargin;
    for (const auto& [name, tiles] : sections) {
        headings.emplace_back(name, y);
        y += 24;
        int x = kMargin;
        int rowHeight = 0;
        for (const Tile& tile : tiles) {
            const int w = tile.picture.width();
            const int h = tile.picture.height() + caption;
            // A tile that would cross the right margin starts a new row unless it is already first
            // in its row, so an over-wide tile still gets placed.
            if (x + w > kSheetWidth - kMargin && x > kMargin) {
                x = kMargin;
                y += rowHeight + 12;
                rowHeight = 0;
            }
            placed.push_back({&tile, x, y});
            // The advance is at least 150 units plus a 14-unit gap, whatever the tile's width.
            x += std::max(w, 150) + 14;
            rowHeight = std::max(rowHeight, h);
        }
        y += rowHeight + 28;
    }

    // The height comes from the layout pass, which is why painting waits until every tile is
    // placed.
    Canvas sheet(kSheetWidth, y, scale);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.17);
    cairo_paint(cr);
    TextStyle heading;
    heading.size = 14.0;
    TextStyle small;
    small.size = 9.0;
    small.weight = Weight::Book;
    small.tracking = 0.2;
    small.narrow = 1.0;
    for (const auto& [name, top] : headings) {
        cairo_set_source_rgb(cr, 1.0, 0.75, 0.3);
        drawText(cr, name, kMargin, top + 8, heading, Align::Left);
    }
    for (const Placed& p : placed) {
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        drawText(cr, p.tile->caption, p.x, p.y + 5, small, Align::Left);
        sheet.paintOver(p.tile->picture, p.x, p.y + caption);
    }
    // Alpha is dropped, and cairo's own writer saves the file; the result is true only on success.
    sheet.makeOpaque();
    return cairo_surface_write_to_png(sheet.surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace qel::art
