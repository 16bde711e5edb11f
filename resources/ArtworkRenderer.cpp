/*
 * Renders one product's bitmaps at a given scale and assembles review pages from them.
 * renderProduct paints the main and settings panels and repeats the panel patch under controls
 * placed more than once. It then renders each resource's frame strip over its backdrop: the plain
 * panel, nothing, or a copy of the main panel with meter resources painted at their rest frame.
 * Resources backed by that meter copy can only be rendered after the meters are painted on it, so
 * the work runs in ordered passes over the resource list. Finally each control is painted at a
 * review frame onto copies of the pages, and the strips are moved into the result in resource
 * order.
 */
#include "resources/ArtworkRenderer.h"

#include "controls/NeedleMeterRules.h"
#include "resources/MeterScale.h"

#include <algorithm>
#include <optional>

namespace qel::art {

// Copies the knob's placement into a ResourceArt whose draw callback captures every value it needs
// by value, so the callback stays usable after knob is gone; each frame is centred in its cell, at
// the angle knobAngleRadians gives for that frame out of frameCount.
ResourceArt knobResource(const KnobPlacement& knob, int bitmapWidth, int bitmapHeight, int framesPerColumn,
                         const Style& style)
{
    ResourceArt r;
    r.number = knob.resource;
    r.width = bitmapWidth;
    r.height = bitmapHeight;
    r.frameCount = knob.frameCount;
    r.frameWidth = knob.width;
    r.frameHeight = knob.height;
    r.framesPerColumn = framesPerColumn;
    r.page = knob.page;
    r.at = {{knob.x, knob.y}};
    const KnobLook look = knob.look;
    const double cx = knob.width / 2.0;
    const double cy = knob.height / 2.0;
    const int frames = knob.frameCount;
    r.draw = [look, cx, cy, frames, style](cairo_t* cr, int frame) {
        drawKnob(cr, cx, cy, knobAngleRadians(frame, frames), look, style);
    };
    return r;
}

// With framesPerColumn <= 0, frames stack in one vertical strip; otherwise they fill each column
// top to bottom, then move right. For example, with 10 per column, frame 23 is column 2, row 3:
// origin (2*frameWidth, 3*frameHeight).
Point frameOrigin(const ResourceArt& resource, int frame)
{
    if (resource.framesPerColumn <= 0)
        return {0, frame * resource.frameHeight};
    return {(frame / resource.framesPerColumn) * resource.frameWidth,
            (frame % resource.framesPerColumn) * resource.frameHeight};
}

namespace {

// A crop of the whole canvas at the same size, used wherever a page must be painted on while the
// original stays as it is.
Canvas copyOf(const Canvas& source) { return source.crop(0, 0, source.width(), source.height()); }

Canvas renderFrames(const ResourceArt& r, const Canvas* backdrop, int scale)
{
    Canvas bitmap(r.width, r.height, scale);
    // Only the first placement supplies backdrop pixels; a resource with no placements takes its
    // backdrop from (0, 0).
    const Point at = r.at.empty() ? Point{} : r.at.front();
    // Cells past the last frame of a multi-column strip show the backdrop.
    const int cells = r.framesPerColumn > 0 ? (r.width / r.frameWidth) * r.framesPerColumn : r.frameCount;
    // For instance, a strip three frames wide with 10 per column and 25 frames has 30 cells; cells
    // 25 to 29 get only the backdrop.
    for (int cell = 0; cell < cells; ++cell) {
        const Point origin = frameOrigin(r, cell);
        if (backdrop)
            bitmap.copyFrom(*backdrop, at.x, at.y, r.frameWidth, r.frameHeight, origin.x, origin.y);
        // Cells past frameCount, or every cell of a resource without a draw callback, keep just
        // the backdrop, or stay blank when there is none.
        if (cell >= r.frameCount || !r.draw)
            continue;
        cairo_t* cr = bitmap.cr();
        // Save, translate and clip confine the callback to its own cell in frame-local
        // coordinates, so drawing that spills past the frame size cannot mark neighbouring frames;
        // restore undoes all three.
        cairo_save(cr);
        cairo_translate(cr, origin.x, origin.y);
        cairo_rectangle(cr, 0, 0, r.frameWidth, r.frameHeight);
        cairo_clip(cr);
        r.draw(cr, cell);
        cairo_restore(cr);
    }
    if (!r.alpha)
        bitmap.makeOpaque();
    return bitmap;
}

// A frame of a rendered strip painted onto a page at (x, y).
void paintFrame(Canvas& page, const ResourceArt& r, const Canvas& bitmap, int frame, Point at)
{
    const Point origin = frameOrigin(r, frame);
    Canvas cell = bitmap.crop(origin.x, origin.y, r.frameWidth, r.frameHeight);
    page.paintOver(cell, at.x, at.y);
}

// Picks which frame the review pages show: meter resources show frame 60, or their last frame if
// they have fewer; strips of up to three frames show their last; longer strips show the frame two
// thirds along, e.g. 64 frames gives frame 42.
int reviewFrame(const ResourceArt& r)
{
    if (r.restsOnMeters)
        return std::min(r.frameCount - 1, 60);
    if (r.frameCount <= 3)
        return r.frameCount - 1;
    return r.frameCount * 2 / 3;
}

// The needle as the editor draws it over the face, at a level a little
// below 0 VU.
void paintReviewNeedle(Canvas& page, Point faceAt)
{
    const double pivotX = faceAt.x + NeedleFaceGeometry::pivotX;
    const double pivotY = faceAt.y + NeedleFaceGeometry::pivotY;
    const double angle = needleAngleRadians(0.8f);
    cairo_t* cr = page.cr();
    cairo_save(cr);
    // The translucent shadow line is stroked first, so the darker, thicker needle drawn after it
    // lies on top.
    const NeedleLine shadow = needleShadowLine(pivotX, pivotY, 3.0, 68.0, angle);
    cairo_set_source_rgba(cr, 120 / 255.0, 120 / 255.0, 125 / 255.0, 70 / 255.0);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, shadow.startX, shadow.startY);
    cairo_line_to(cr, shadow.endX, shadow.endY);
    cairo_stroke(cr);
    const NeedleLine needle = needleLine(pivotX, pivotY, 3.0, 68.0, angle);
    cairo_set_source_rgb(cr, 100 / 255.0, 100 / 255.0, 105 / 255.0);
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, needle.startX, needle.startY);
    cairo_line_to(cr, needle.endX, needle.endY);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The hover readout showing +1.25 dB.
void paintReviewReadout(Canvas& page, const ResourceArt& glyphs, const Canvas& bitmap)
{
    const int text[6] = {12, 1, 10, 2, 5, 15};
    // Each glyph frame is cropped from the strip and laid left to right from the resource's first
    // placement, one frameWidth apart.
    for (int i = 0; i < 6; ++i)
        paintFrame(page, glyphs, bitmap, text[i], {glyphs.at[0].x + i * glyphs.frameWidth, glyphs.at[0].y});
}

// Paints patch at (x, y) with an alpha that rises from 0 at its border to 1
// at `feather` pixels in.
void featherPaint(Canvas& page, const Canvas& patch, int x, int y, int feather)
{
    const int s = page.scale();
    // The mask is an 8-bit alpha surface at device resolution, so the feathering is worked out per
    // device pixel.
    cairo_surface_t* mask =
        cairo_image_surface_create(CAIRO_FORMAT_A8, patch.width() * s, patch.height() * s);
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    const int w = patch.width() * s;
    const int h = patch.height() * s;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            // edge is the distance in device pixels to the nearest border; t reaches 1 at
            // feather*s pixels in, and t*t*(3-2t) eases the ramp. With feather 4 at scale 2, the
            // outermost pixel has t = 0.5/8 and gets alpha 3.
            const int edge = std::min(std::min(px, w - 1 - px), std::min(py, h - 1 - py));
            const double t = std::min(1.0, (edge + 0.5) / (feather * s));
            data[py * stride + px] = static_cast<unsigned char>(255.0 * t * t * (3.0 - 2.0 * t) + 0.5);
        }
    // The bytes were written directly, so cairo must be told they changed before the surface is
    // used as a mask.
    cairo_surface_mark_dirty(mask);
    // A fresh context on the page surface has cairo's identity transform and works in device
    // pixels, which is why positions are multiplied by the scale here.
    cairo_t* cr = cairo_create(page.surface());
    cairo_set_source_surface(cr, patch.surface(), x * s, y * s);
    cairo_mask_surface(cr, mask, x * s, y * s);
    cairo_destroy(cr);
    cairo_surface_destroy(mask);
}

}  // namespace

RenderedProduct renderProduct(const ProductArtwork& product, int scale)
{
    Canvas main(product.mainWidth, product.mainHeight, scale);
    product.paintMain(main);
    Canvas settings(product.mainWidth, product.settingsHeight, scale);
    product.paintSettings(settings);

    // A bitmap used at several places carries the panel of its first place;
    // the panel shows that same patch at the others, so no seam appears.
    for (const ResourceArt& r : product.resources) {
        // Only panel-backed controls with two or more places need this; the first place keeps the
        // plate as painted.
        if (r.kind != ResourceArt::Kind::Control || r.backdrop != Backdrop::Panel || r.at.size() < 2)
            continue;
        Canvas& page = r.page == Page::Main ? main : settings;
        // The patch fades out over a few pixels around the rectangle, so its
        // grain blends into the plate instead of ending at a hard edge.
        constexpr int kFeather = 4;
        const int fw = r.frameWidth + 2 * kFeather;
        const int fh = r.frameHeight + 2 * kFeather;
        // The patch reaches kFeather pixels beyond the frame on every side; a 40-by-20 frame gives
        // a 48-by-28 patch.
        const Canvas patch = page.crop(r.at[0].x - kFeather, r.at[0].y - kFeather, fw, fh);
        for (size_t i = 1; i < r.at.size(); ++i) {
            featherPaint(page, patch, r.at[i].x - kFeather, r.at[i].y - kFeather, kFeather);
            // After the feathered blend, the frame rectangle itself is copied exactly, so the
            // bitmap's pixels, which come from the first place, match the panel underneath at
            // every other place.
            page.copyFrom(patch, kFeather, kFeather, r.frameWidth, r.frameHeight, r.at[i].x, r.at[i].y);
        }
    }
    // Flattening comes after the patch copies, so the pages and every crop taken from them below
    // are fully opaque.
    main.makeOpaque();
    settings.makeOpaque();

    // The review pages start as copies, leaving main and settings unchanged as backdrops for the
    // strips.
    RenderedProduct rendered{{}, copyOf(main), copyOf(settings)};
    // Optional slots let the passes below fill bitmaps out of resource order while each stays at
    // its resource's index.
    std::vector<std::optional<Canvas>> bitmaps(product.resources.size());

    // Everything that does not sit on the meters first, then the panel with
    // the meters at rest, then the lamps that sit on them.
    for (size_t i = 0; i < product.resources.size(); ++i) {
        const ResourceArt& r = product.resources[i];
        if (r.kind == ResourceArt::Kind::MainPanel)
            bitmaps[i].emplace(copyOf(main));
        else if (r.kind == ResourceArt::Kind::SettingsPanel)
            bitmaps[i].emplace(copyOf(settings));
        else if (r.backdrop != Backdrop::PanelWithMeters)
            bitmaps[i].emplace(renderFrames(
                r, r.backdrop == Backdrop::Panel ? (r.page == Page::Main ? &main : &settings) : nullptr,
                scale));
    }
    // The meter backdrop is the main panel with each meter resource painted at its restFrame at
    // every one of its places, using bitmaps rendered in the first pass.
    Canvas withMeters = copyOf(main);
    for (size_t i = 0; i < product.resources.size(); ++i) {
        const ResourceArt& r = product.resources[i];
        if (r.restsOnMeters)
            for (const Point& at : r.at)
                paintFrame(withMeters, r, *bitmaps[i], r.restFrame, at);
    }
    for (size_t i = 0; i < product.resources.size(); ++i) {
        const ResourceArt& r = product.resources[i];
        if (r.kind == ResourceArt::Kind::Control && r.backdrop == Backdrop::PanelWithMeters)
            bitmaps[i].emplace(renderFrames(r, &withMeters, scale));
    }

    // Lamps that sit on the meters are drawn after them, as the meters draw them.
    std::vector<size_t> reviewOrder;
    // Two sweeps keep resource order within each group while putting every meter-backed resource
    // after all the others.
    for (const bool onMeters : {false, true})
        for (size_t i = 0; i < product.resources.size(); ++i)
            if ((product.resources[i].backdrop == Backdrop::PanelWithMeters) == onMeters)
                reviewOrder.push_back(i);
    for (const size_t i : reviewOrder) {
        const ResourceArt& r = product.resources[i];
        // Resource 19021 is left out here and painted afterwards as a row of glyph frames.
        if (r.kind != ResourceArt::Kind::Control || r.number == 19021)
            continue;
        Canvas& page = r.page == Page::Main ? rendered.assembledMain : rendered.assembledSettings;
        for (const Point& at : r.at) {
            paintFrame(page, r, *bitmaps[i], reviewFrame(r), at);
            // Controls with liveNeedle also get a needle stroked over them at each place, on the
            // review page only.
            if (r.liveNeedle)
                paintReviewNeedle(page, at);
        }
    }
    for (size_t i = 0; i < product.resources.size(); ++i)
        if (product.resources[i].number == 19021)
            paintReviewReadout(rendered.assembledMain, product.resources[i], *bitmaps[i]);
    for (size_t i = 0; i < product.resources.size(); ++i)
        rendered.images.push_back({&product.resources[i], std::move(*bitmaps[i])});
    return rendered;
}

}  // namespace qel::art
