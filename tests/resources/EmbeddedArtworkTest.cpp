// The bitmaps a plug-in library carries: the product's exact table at 1x and
// 2x, frames that really differ, and meter scales whose marks sit where the
// meters' frame functions put the needle.
#include "controls/MultiColumnStrip.h"
#include "controls/NeedleMeterRules.h"
#include "resources/ExpectedResources.h"
#include "resources/MeterScale.h"
#include "toolkit/EmbeddedImages.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#if defined(QEL_ARTWORK_PRODUCT_PEBBLEMILL)
static const std::vector<int> kKnobStrips = {19007, 19008, 19009, 19011, 19013, 19022, 19024, 19032};
#else
static const std::vector<int> kKnobStrips = {19008, 19009, 19010, 19012, 19013, 19024, 19032};
#endif

#if defined(QEL_ARTWORK_PRODUCT_AMBERMILL2)
#define ARTWORK_SUITE Ambermill2Artwork
static const std::vector<ExpectedResource>& expectedResources() { return ambermill2Resources(); }
#elif defined(QEL_ARTWORK_PRODUCT_AMBERMILL)
#define ARTWORK_SUITE FirstEditionArtwork
static const std::vector<ExpectedResource>& expectedResources() { return firstEditionResources(); }
#else
#define ARTWORK_SUITE PebblemillArtwork
static const std::vector<ExpectedResource>& expectedResources() { return pebblemillResources(); }
#endif

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Read cursor over an embedded PNG for cairo's stream decoder; offset advances by each chunk
// handed out and never passes size.
struct ByteReader {
    const unsigned char* bytes;
    size_t size;
    size_t offset = 0;
};

// A request that would run past the end fails as a whole instead of being cut short, so a
// truncated PNG surfaces as a decode error.
cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length)
{
    auto* reader = static_cast<ByteReader*>(closure);
    if (reader->offset + length > reader->size)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// The reader lives on this stack frame, which is enough because cairo pulls the whole stream
// before the call returns; on failure cairo hands back an error surface, which callers catch
// through cairo_surface_status.
Surface decode(const VSTGUI::EmbeddedImage& image)
{
    ByteReader reader{image.pngBytes, image.pngSize};
    return Surface(cairo_image_surface_create_from_png_stream(readBytes, &reader), cairo_surface_destroy);
}

// Named images are keyed by their name, the rest by their number in decimal (19003 becomes
// "19003"), and both overloads must agree so that embedded and expected entries match up.
std::string keyOf(int number, const char* name) { return name ? std::string(name) : std::to_string(number); }
std::string keyOf(const ExpectedResource& r) { return r.name.empty() ? std::to_string(r.number) : r.name; }

// Linear search of the embedded table by key and scale; returns nullptr when that pair was not
// embedded.
const VSTGUI::EmbeddedImage* findImage(const std::string& key, int scale)
{
    size_t count = 0;
    const VSTGUI::EmbeddedImage* images = VSTGUI::embeddedImages(count);
    for (size_t i = 0; i < count; ++i)
        if (keyOf(images[i].resourceNumber, images[i].name) == key && images[i].scale == scale)
            return &images[i];
    return nullptr;
}

// Throws for an unknown key, which the first test turns into a failure through ASSERT_NO_THROW
// before binding the reference.
const ExpectedResource& expected(const std::string& key)
{
    for (const ExpectedResource& r : expectedResources())
        if (keyOf(r) == key)
            return r;
    throw std::runtime_error("no such resource " + key);
}

struct Pixel {
    int r, g, b, a;
};

// Reads one ARGB32 pixel as a native 32-bit word with alpha in the top byte; cairo stores colour
// premultiplied by alpha. The flush makes pending drawing visible in the raw data, and x and y
// must lie inside the surface.
Pixel pixelAt(cairo_surface_t* surface, int x, int y)
{
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    uint32_t v;
    std::memcpy(&v, data + y * stride + x * 4, 4);
    return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff),
            static_cast<int>(v >> 24)};
}

// The top-left corner of a frame, in the image's pixels.
void frameCorner(const ExpectedResource& r, int frame, int scale, int& x, int& y)
{
    // Frames without their own width use the bitmap's. Stacked strips (framesPerColumn 0) go
    // straight down: frame 2 of 19003 at 2x starts at y = 2*70*2 = 280. Column strips fill each
    // column first: frame 23 of 19009 at 1x starts at x = (23/10)*113 = 226, y = (23%10)*93 = 279.
    const int frameWidth = r.frameWidth ? r.frameWidth : r.width;
    if (r.framesPerColumn == 0) {
        x = 0;
        y = frame * r.frameHeight * scale;
    } else {
        x = (frame / r.framesPerColumn) * frameWidth * scale;
        y = (frame % r.framesPerColumn) * r.frameHeight * scale;
    }
}

// Compares the two frames row by row, byte for byte, inside the same decoded surface; a single
// differing byte makes them unequal.
bool framesEqual(cairo_surface_t* surface, const ExpectedResource& r, int a, int b, int scale)
{
    int ax, ay, bx, by;
    frameCorner(r, a, scale, ax, ay);
    frameCorner(r, b, scale, bx, by);
    const int w = (r.frameWidth ? r.frameWidth : r.width) * scale;
    const int h = r.frameHeight * scale;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
        if (std::memcmp(data + (ay + y) * stride + ax * 4, data + (by + y) * stride + bx * 4, w * 4) != 0)
            return false;
    return true;
}

// The darkest green value around a point: ink (black or red) on a cream face
// has little green, the face itself a lot.
int darkestGreenAround(cairo_surface_t* surface, double x, double y, int originX, int originY)
{
    // Looks at the 3x3 block around the point; the origin shifts frame-relative coordinates into
    // the bitmap, so the same point can be read in different frames.
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            darkest = std::min(darkest, pixelAt(surface, originX + static_cast<int>(std::floor(x)) + dx,
                                                originY + static_cast<int>(std::floor(y)) + dy)
                                            .g);
    return darkest;
}

// Green below this counts as ink, above it as bare face.
constexpr int kInk = 120;

// Integer luma with the BT.601 weights in thousandths, 0 to 255.
int luma(const Pixel& p) { return (299 * p.r + 587 * p.g + 114 * p.b) / 1000; }

// Like darkestGreenAround but with no origin: x and y are already in the bitmap's pixels.
int brightestAround(cairo_surface_t* surface, double x, double y)
{
    int brightest = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            brightest = std::max(brightest, luma(pixelAt(surface, static_cast<int>(std::floor(x)) + dx,
                                                         static_cast<int>(std::floor(y)) + dy)));
    return brightest;
}

}  // namespace

TEST(ARTWORK_SUITE, EmbedsExactlyItsOwnTableAtBothScales)
{
    size_t count = 0;
    const VSTGUI::EmbeddedImage* images = VSTGUI::embeddedImages(count);
    // Twice the table means one 1x and one 2x image per entry; together with the duplicate count
    // below it proves the set is exact.
    ASSERT_EQ(count, expectedResources().size() * 2);
    std::map<std::string, int> seen;
    for (size_t i = 0; i < count; ++i) {
        const std::string key = keyOf(images[i].resourceNumber, images[i].name);
        SCOPED_TRACE(key + " at " + std::to_string(images[i].scale) + "x");
        ASSERT_TRUE(images[i].scale == 1 || images[i].scale == 2);
        ASSERT_NO_THROW(expected(key));
        const ExpectedResource& r = expected(key);
        EXPECT_EQ(images[i].resourceNumber, r.number);
        // Counts each key and scale pair so a doubled image shows up even when the total happens
        // to match.
        ++seen[key + "@" + std::to_string(images[i].scale)];

        Surface surface = decode(images[i]);
        ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
        // The 2x image must be exactly double the table's 1x size in both directions.
        EXPECT_EQ(cairo_image_surface_get_width(surface.get()), r.width * images[i].scale);
        EXPECT_EQ(cairo_image_surface_get_height(surface.get()), r.height * images[i].scale);
        // The frames fill the bitmap as the table lays them out.
        if (r.framesPerColumn == 0)
            EXPECT_EQ(r.frameCount * r.frameHeight, r.height);
        else
            EXPECT_GE((r.width / r.frameWidth) * r.framesPerColumn, r.frameCount);
    }
    // Every key and scale pair must have appeared exactly once.
    for (const auto& [key, times] : seen)
        EXPECT_EQ(times, 1) << key;
}

TEST(ARTWORK_SUITE, EveryFrameDiffersFromTheNext)
{
    for (const ExpectedResource& r : expectedResources()) {
        // A single-frame bitmap has no neighbour to compare with.
        if (r.frameCount < 2)
            continue;
        for (const int scale : {1, 2}) {
            SCOPED_TRACE(keyOf(r) + " at " + std::to_string(scale) + "x");
            const VSTGUI::EmbeddedImage* image = findImage(keyOf(r), scale);
            ASSERT_NE(image, nullptr);
            Surface surface = decode(*image);
            for (int frame = 0; frame + 1 < r.frameCount; ++frame)
                EXPECT_FALSE(framesEqual(surface.get(), r, frame, frame + 1, scale)) << "frame " << frame;
        }
    }
}

// Read the way the knobs read their strips: at the lowest value the pointer
// points to the lower left, half way up, at the top value to the lower right.
TEST(ARTWORK_SUITE, KnobsTurnThroughTheirWholeStrip)
{
    constexpr double kPi = 3.14159265358979323846;
    // Angles in degrees counter-clockwise from the right, with y pointing up, which is why the
    // sine is subtracted from cy below.
    const std::pair<float, double> stops[] = {{0.0f, 225.0}, {0.5f, 90.0}, {1.0f, -45.0}};
    for (const int number : kKnobStrips) {
        const ExpectedResource& r = expected(std::to_string(number));
        const int frameWidth = r.frameWidth ? r.frameWidth : r.width;
        for (const int scale : {1, 2}) {
            Surface strip = decode(*findImage(std::to_string(number), scale));
            // Built from the scaled sizes, so the offset it returns is already in this bitmap's
            // pixels.
            qel::MultiColumnStrip layout{r.frameCount, r.frameHeight * scale, r.height * scale,
                                         frameWidth * scale};
            for (const auto& [value, degrees] : stops) {
                SCOPED_TRACE(std::to_string(number) + " at value " + std::to_string(value) + ", " +
                             std::to_string(scale) + "x");
                const qel::PixelOffset cell = qel::multiColumnSourceOffset(layout, value);
                const double cx = cell.x + frameWidth * scale / 2.0;
                const double cy = cell.y + r.frameHeight * scale / 2.0;
                // On the body ring, between the cap and the rim.
                const double radius = 0.23 * std::min(frameWidth, r.frameHeight) * scale;
                const double a = degrees * kPi / 180.0;
                // The pointer is bright there, and the body opposite it clearly darker.
                const int pointer =
                    brightestAround(strip.get(), cx + radius * std::cos(a), cy - radius * std::sin(a));
                // A single pixel on the far side of the centre, unlike the pointer's 3x3 block.
                const int opposite = luma(pixelAt(strip.get(), static_cast<int>(cx - radius * std::cos(a)),
                                                  static_cast<int>(cy + radius * std::sin(a))));
                // The pointer must be bright outright and at least 60 luma levels brighter than
                // the body opposite it.
                EXPECT_GT(pointer, 180);
                EXPECT_GT(pointer - opposite, 60);
            }
        }
    }
}

TEST(ARTWORK_SUITE, OpaqueWhereTheEditorsBlitAndTransparentGlass)
{
    for (const ExpectedResource& r : expectedResources()) {
        const VSTGUI::EmbeddedImage* image = findImage(keyOf(r), 1);
        ASSERT_NE(image, nullptr);
        Surface surface = decode(*image);
        // Named entries are the glass images and must show some transparency; numbered ones must
        // be fully opaque.
        const bool glass = !r.name.empty();
        int transparent = 0;
        // Samples every third pixel of the 1x image only.
        for (int y = 0; y < r.height; y += 3)
            for (int x = 0; x < r.width; x += 3)
                transparent += pixelAt(surface.get(), x, y).a < 255;
        if (glass)
            EXPECT_GT(transparent, 0) << keyOf(r);
        else
            EXPECT_EQ(transparent, 0) << keyOf(r);
    }
}

#if !defined(QEL_ARTWORK_PRODUCT_PEBBLEMILL)

TEST(ARTWORK_SUITE, ZeroVuSitsAtFrameSixtyThreeOnBothFaces)
{
    // With 101 frames, 0 dB must land on frame 63 for both faces.
    EXPECT_EQ(qel::art::markFrame(0.0, qel::art::MeterFace::Standard, 101), 63);
    EXPECT_EQ(qel::art::markFrame(0.0, qel::art::MeterFace::Wide, 101), 63);
}

TEST(ARTWORK_SUITE, EachFilmStripMarkIsWhereItsFrameShowsTheNeedle)
{
    using namespace qel::art;
    using G = FilmMeterGeometry;
    for (const auto& [number, face] :
         {std::pair{19003, MeterFace::Standard}, std::pair{19004, MeterFace::Wide}}) {
        const ExpectedResource& r = expected(std::to_string(number));
        for (const int scale : {1, 2}) {
            Surface strip = decode(*findImage(std::to_string(number), scale));
            int restX, restY;
            // Frame 2 serves as the resting frame, showing the printed face without a needle on
            // the marks.
            frameCorner(r, 2, scale, restX, restY);
            for (const MeterMark& mark : meterMarks(face)) {
                SCOPED_TRACE(std::to_string(number) + " mark " + std::to_string(mark.decibels) + " dB at " +
                             std::to_string(scale) + "x");
                const int frame = markFrame(mark.decibels, face, 101);
                const double needle = filmMeterAngleRadians(frame, 101);
                // A mark's angle must equal the needle angle of the frame it maps to, so every
                // mark sits exactly on a frame's needle.
                EXPECT_DOUBLE_EQ(markAngleRadians(mark.decibels, face, 101), needle);
                // The tick is printed on the face (seen in the resting frame) ...
                const double tickRadius = G::scaleRadius + 2.5;
                EXPECT_LT(darkestGreenAround(strip.get(), (G::pivotX + tickRadius * std::cos(needle)) * scale,
                                             (G::pivotY - tickRadius * std::sin(needle)) * scale, restX,
                                             restY),
                          kInk);
                // ... and the frame that shows the level has its needle on it.
                int frameX, frameY;
                frameCorner(r, frame, scale, frameX, frameY);
                // Nine pixels inside the arc, on the needle and clear of the ticks.
                const double alongNeedle = G::scaleRadius - 9.0;
                const double nx = (G::pivotX + alongNeedle * std::cos(needle)) * scale;
                const double ny = (G::pivotY - alongNeedle * std::sin(needle)) * scale;
                EXPECT_LT(darkestGreenAround(strip.get(), nx, ny, frameX, frameY), kInk);
                // Only frames more than three away from rest are checked for a bare face there,
                // since the resting needle itself would cover points near its own angle.
                if (std::abs(frame - 2) > 3) {
                    EXPECT_GT(darkestGreenAround(strip.get(), nx, ny, restX, restY), kInk);
                }
            }
        }
    }
}

#else

TEST(ARTWORK_SUITE, EachNeedleFaceMarkIsWhereTheNeedlePointsForItsLevel)
{
    using namespace qel::art;
    using G = NeedleFaceGeometry;
    const auto marks = meterMarks(MeterFace::Needle);
    ASSERT_FALSE(marks.empty());
    // Single-frame needle faces, so no origin shift is needed below.
    for (const int number : {19028, 19030}) {
        for (const int scale : {1, 2}) {
            Surface face = decode(*findImage(std::to_string(number), scale));
            for (const MeterMark& mark : marks) {
                SCOPED_TRACE(std::to_string(number) + " mark " + std::to_string(mark.decibels) + " dB");
                const double angle = qel::needleAngleRadians(markLevel(mark.decibels));
                EXPECT_DOUBLE_EQ(markAngleRadians(mark.decibels, MeterFace::Needle, 0), angle);
                // The editor draws the needle through the pixel centre of the pivot.
                const double r = G::scaleRadius + 2.5;
                EXPECT_LT(darkestGreenAround(face.get(), (G::pivotX + 0.5 + r * std::cos(angle)) * scale,
                                             (G::pivotY + 0.5 - r * std::sin(angle)) * scale, 0, 0),
                          kInk);
            }
            // Between the marks lies the bare face.
            const double between = qel::needleAngleRadians(markLevel(-8.5));
            const double r = G::scaleRadius + 2.5;
            EXPECT_GT(darkestGreenAround(face.get(), (G::pivotX + 0.5 + r * std::cos(between)) * scale,
                                         (G::pivotY + 0.5 - r * std::sin(between)) * scale, 0, 0),
                      kInk);
        }
    }
}

#endif
