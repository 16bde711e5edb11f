/*
 * Checks the meter-like controls by drawing them into images of coded artwork and reading back
 * which strip pixel landed at a given spot, and checks their mouse handling through ControlBench
 * and its recording editor. The movie meter picks a frame from its level and its face. The movie
 * LED flashes, decays one frame per redraw and holds. The counter turns a value into six glyph
 * indices by display mode. The old VU meter draws a needle angle, a glass overlay and a
 * three-state lamp. Controls made outside a bench are released with forget, and every drawn image
 * is destroyed once read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "CodedArtwork.h"
#include "ControlBench.h"
#include "controls/CCounter.h"
#include "controls/CMovieLED.h"
#include "controls/CMovieMeter.h"
#include "controls/COldVuMeter.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CDrawContext.h"

using namespace VSTGUI;

namespace qel::test {
namespace {

// Draws `control` into a fresh black image of width x height and answers the
// image (the caller destroys it).
cairo_surface_t* drawn(CControl* control, int width = 400, int height = 400)
{
    cairo_surface_t* image = blankImage(width, height);
    CDrawContext context(image);
    control->draw(&context);
    return image;
}

// Draws into the default 400 x 400 image and answers the strip coordinates found at (x, y); the
// image is destroyed before returning, so only the copied Source outlives it.
Source drawnSource(CControl* control, int x, int y)
{
    cairo_surface_t* image = drawn(control);
    const Source source = sourceAt(image, x, y);
    cairo_surface_destroy(image);
    return source;
}

// 101 frames of 3 pixels, drawn at (10, 20) from strip offset (2, 1).
CMovieMeter* newMeter(CControlListener* listener, int32_t scale)
{
    auto* strip = new CBitmap(kTallStrip);
    auto* otherStrip = new CBitmap(kOtherTallStrip);
    auto* meter =
        new CMovieMeter(CRect(10, 20, 14, 23), listener, 25, 101, 3, strip, otherStrip, CPoint(2, 1), scale);
    strip->forget();
    otherStrip->forget();
    // A maximum of 1.44 puts the tested levels on known frames: 1.44 lands on frame 97, and 3.0,
    // past the maximum, lands on the last frame, 100.
    meter->setMax(1.44f);
    return meter;
}

TEST(MovieMeter, DrawsTheFrameOfTheLevelFromTheStripOfItsFace)
{
    const struct {
        float level;
        int32_t scale;
        int32_t frame;
    } cases[] = {
        {0.0f, 0, 2},   {-0.5f, 0, 2}, {1.0f, 0, 63}, {1.44f, 0, 97},
        {3.0f, 0, 100}, {0.0f, 1, 2},  {1.0f, 1, 63}, {0.25f, 1, 29},
    };
    for (const auto& c : cases) {
        CMovieMeter* meter = newMeter(nullptr, c.scale);
        meter->setValue(c.level);
        // Frames are 3 rows tall and start at strip row 1, so frame f begins at row 1 + 3f; level
        // 1.0 gives frame 63 and row 190. The other flag says which of the two strips was used,
        // and it follows the face.
        EXPECT_EQ(drawnSource(meter, 10, 20), (Source{2, 1 + 3 * c.frame, c.scale != 0}))
            << c.level << " on face " << c.scale;
        // A negative level must not be kept as it was given.
        EXPECT_GE(meter->getValue(), 0.0f);
        // Drawing clears the dirty flag.
        EXPECT_FALSE(meter->isDirty());
        meter->forget();
    }
}

TEST(MovieMeter, ClickSwitchesTheFaceAndTellsTheListenerThroughTheValue)
{
    ControlBench bench;
    CMovieMeter* meter = bench.add(newMeter(&bench.editor, 0));
    // A left press switches face 0 to face 1 and is handled.
    EXPECT_EQ(bench.down(11, 21), kMouseEventHandled);
    bench.up(11, 21);
    EXPECT_EQ(meter->getMeterScale(), 1);
    // The right press changes nothing; only the left press that follows switches back to face 0.
    bench.down(11, 21, kRButton);
    bench.down(11, 21);
    EXPECT_EQ(meter->getMeterScale(), 0);
    // The listener hears the new face as the control's value under tag 25, once per left click.
    EXPECT_EQ(bench.editor.take(), (Log{"changed 25 1", "changed 25 0"}));

    // Setting the face directly answers the face now in use and marks the meter for redrawing.
    EXPECT_EQ(meter->setMeterScale(1), 1);
    EXPECT_TRUE(meter->isDirty());
    meter->setValue(1.0f);
    EXPECT_TRUE(drawnSource(meter, 10, 20).other);
    // The copy keeps face 1.
    CMovieMeter* copy = meter->newCopy();
    EXPECT_EQ(copy->getMeterScale(), 1);
    EXPECT_TRUE(copy->isTypeOf("CMovieMeter") && copy->isTypeOf("CControl"));
    copy->forget();
}

// Six lamp frames of 4 pixels, drawn at (0, 0).
CMovieLED* newLamp()
{
    auto* strip = new CBitmap(kTallStrip);
    // Six frames, each 4 rows tall, taken from the strip's top-left corner.
    auto* lamp = new CMovieLED(CRect(0, 0, 4, 4), nullptr, 54, 6, 4, strip, CPoint());
    strip->forget();
    return lamp;
}

// The strip row at the lamp's corner divided by the 4-row frame height gives the frame index.
int32_t lampFrame(CMovieLED* lamp) { return drawnSource(lamp, 0, 0).y / 4; }

TEST(MovieLED, FlashesDecaysOneFramePerRedrawAndHoldsUntilReset)
{
    CMovieLED* lamp = newLamp();
    EXPECT_EQ(lampFrame(lamp), 0);
    lamp->setValue(1.0f);
    std::vector<int32_t> frames;
    for (int i = 0; i < 6; ++i) {
        frames.push_back(lampFrame(lamp));
        // The editor's idle feeds the over flag before each redraw; an
        // invalidation in between must not lose the level shown.
        lamp->setValue(0.0f);
        lamp->invalid();
    }
    // Level 1.0 lights frame 5, then each redraw drops one frame until frame 2, where the flash
    // holds while zeros keep arriving.
    EXPECT_EQ(frames, (std::vector<int32_t>{5, 4, 3, 2, 2, 2}));
    lamp->setValue(0.7f);  // a new over above the held level lights it again
    // 0.7 is above the held frame 2 and shows as frame 4 straight away.
    EXPECT_EQ(lampFrame(lamp), 4);
    lamp->resetHold();
    EXPECT_TRUE(lamp->isDirty());
    // After the reset the lamp is dark again and needs a redraw.
    EXPECT_EQ(lampFrame(lamp), 0);

    lamp->setValue(0.4f);
    for (int i = 0; i < 4; ++i) {
        // 0.4 lands on frame 2 and stays there across the four redraws, with zeros fed in between.
        EXPECT_EQ(lampFrame(lamp), 2);
        lamp->setValue(0.0f);
    }
    lamp->setValue(1.5f);  // drawn and held as full scale
    EXPECT_EQ(lampFrame(lamp), 5);
    EXPECT_FLOAT_EQ(lamp->shownLevel(), 1.0f);
    lamp->setValue(0.0f);
    // One redraw later the held full scale has decayed by one frame.
    EXPECT_EQ(lampFrame(lamp), 4);
    lamp->forget();
}

TEST(MovieLED, AnOverIsDrawnEvenWhenTheNextLookFindsNoneBeforeTheRedraw)
{
    CMovieLED* lamp = newLamp();
    EXPECT_EQ(lampFrame(lamp), 0);
    // Two idles between redraws: an over, then none.
    lamp->setValue(1.0f);
    lamp->setValue(0.0f);
    EXPECT_TRUE(lamp->isDirty());
    // The over is still shown, although the last input before the redraw was zero.
    EXPECT_EQ(lampFrame(lamp), 5);
    // Drawn once, it decays as usual; a higher level still wins at once.
    lamp->setValue(0.0f);
    EXPECT_EQ(lampFrame(lamp), 4);
    lamp->setValue(0.0f);
    lamp->setValue(1.0f);
    lamp->setValue(0.0f);
    // The over arrives between two zeros and still wins over the decaying level.
    EXPECT_EQ(lampFrame(lamp), 5);
    // A reset forgets a waiting over.
    lamp->setValue(1.0f);
    lamp->resetHold();
    lamp->setValue(0.0f);
    // Without the reset this would draw frame 5.
    EXPECT_EQ(lampFrame(lamp), 0);
    lamp->forget();
}

TEST(MovieLED, ClickDarkensTheLampWithoutTellingTheListener)
{
    ControlBench bench;
    auto* strip = new CBitmap(kTallStrip);
    auto* lamp = bench.add(new CMovieLED(CRect(50, 50, 54, 54), &bench.editor, 54, 6, 4, strip, CPoint()));
    strip->forget();
    lamp->setValue(0.4f);
    cairo_surface_destroy(drawn(lamp));
    // A right press is not handled and leaves the shown level as it was.
    EXPECT_EQ(bench.down(51, 51, kRButton), kMouseEventNotHandled);
    EXPECT_FLOAT_EQ(lamp->shownLevel(), 0.4f);
    // A left press is handled and drops the lamp to frame 0; the empty log below shows no notice
    // was sent.
    EXPECT_EQ(bench.down(51, 51), kMouseEventHandled);
    EXPECT_EQ(drawnSource(lamp, 50, 50).y, 0);
    EXPECT_TRUE(bench.editor.take().empty());
}

// The glyph index drawn at each of the six positions from (100, 50).
CounterGlyphs drawnGlyphs(CCounter* counter)
{
    cairo_surface_t* image = drawn(counter);
    CounterGlyphs glyphs{};
    for (int i = 0; i < kCounterPositions; ++i) {
        // Positions are 9 pixels apart, starting at x 100.
        const Source source = sourceAt(image, 100 + 9 * i, 50);
        EXPECT_EQ(source.x, 0);
        EXPECT_EQ(source.y % 17, 0);
        // The cell's far corner, 8 across and 16 down, must come from the same glyph, so each
        // glyph is drawn whole and unscaled as a 9 x 17 cell.
        EXPECT_EQ(sourceAt(image, 100 + 9 * i + 8, 66), (Source{8, source.y + 16}));
        // Glyphs are 17 rows apart in the strip, so the source row divided by 17 is the glyph
        // index.
        glyphs[i] = source.y / 17;
    }
    cairo_surface_destroy(image);
    return glyphs;
}

TEST(Counter, FirstShowsTheClampedValueThenDisplayValuesInTheirMode)
{
    auto* strip = new CBitmap(kGlyphStrip);
    auto* counter =
        new CCounter(CRect(100, 50, 155, 66), nullptr, 50, 15.32f, kCounterDecibels, 100, 50, 9, 17, strip);
    strip->forget();
    // Before the first draw every position holds glyph 17.
    EXPECT_EQ(counter->shownGlyphs(), (CounterGlyphs{17, 17, 17, 17, 17, 17}));
    const CounterGlyphs plusOneDb{kGlyphPlus, 1, kGlyphPoint, 0, 0, kGlyphDecibels};
    // The first draw shows the starting value 15.32 clamped, read as +1.00 dB.
    EXPECT_EQ(drawnGlyphs(counter), plusOneDb);
    EXPECT_FALSE(counter->isDirty());

    const struct {
        float value;
        int32_t mode;
        CounterGlyphs glyphs;
    } cases[] = {
        {-3.456f, kCounterDecibels, {kGlyphMinus, 3, kGlyphPoint, 4, 6, kGlyphDecibels}},
        {12500.0f, kCounterFrequency, {1, 2, kGlyphKilo, 5, 0, kGlyphHertz}},
        {0.5f, kCounterPercent, {kGlyphBlank, kGlyphBlank, 0, kGlyphPoint, 5, kGlyphPercent}},
        {1.25f, kCounterNumber, {kGlyphBlank, kGlyphBlank, 1, kGlyphPoint, 2, 5}},
        {1.25f, kCounterBlank, {17, 17, 17, 17, 17, 17}},
    };
    for (const auto& c : cases) {
        counter->setValueAndMode(c.value, c.mode);
        EXPECT_TRUE(counter->isDirty());
        // Unlike the first value, values set together with a mode are stored as they were given.
        EXPECT_FLOAT_EQ(counter->getValue(), c.value);  // no range applies
        EXPECT_EQ(drawnGlyphs(counter), c.glyphs) << c.value << " mode " << c.mode;
    }
    CCounter* copy = counter->newCopy();
    // The last mode set was blank, and the copy carries it over.
    EXPECT_EQ(copy->getDisplayMode(), kCounterBlank);
    EXPECT_TRUE(copy->isTypeOf("CCounter"));
    copy->forget();
    counter->forget();
}

// A 100 x 80 grey face at (0, 0), pivot (50, 70), needle from 3 to 68 pixels,
// a 20 x 10 half-black glass at (70, 5) and the lamp at (10, 60).
struct VuMeterFixture {
    VuMeterFixture()
    {
        auto* face = new CBitmap(kGreyFace);
        auto* glass = new CBitmap(kDarkGlass);
        auto* lamps = new CBitmap(kLampStrip);
        // The lamp position has fractions, yet the lamp is read back at whole pixel (10, 60).
        meter = new COldVuMeter(CRect(0, 0, 100, 80), &editor, 17, face, glass, CPoint(10.7, 60.2),
                                CPoint(70, 5), lamps, CPoint(50, 70), 3.0f, 68.0f);
        face->forget();
        glass->forget();
        lamps->forget();
    }
    ~VuMeterFixture() { meter->forget(); }

    // The pixel at `radius` from the pivot's centre along `degrees`.
    static Rgb alongNeedle(cairo_surface_t* image, double degrees, double radius)
    {
        // The pixel centre is the pivot plus half a pixel; screen y grows downward, so the sine is
        // subtracted.
        const double angle = degrees * std::numbers::pi / 180.0;
        return rgbAt(image, static_cast<int>(50.5 + radius * std::cos(angle)),
                     static_cast<int>(70.5 - radius * std::sin(angle)));
    }
    int32_t lampFrame()
    {
        cairo_surface_t* image = drawn(meter, 100, 80);
        const Source source = sourceAt(image, 10, 60);
        // The pixel 5 across and 3 down must map to (5, y + 3), so a whole lamp frame is drawn
        // unscaled.
        EXPECT_EQ(sourceAt(image, 15, 63), (Source{5, source.y + 3}));
        // The row just below the 4-row lamp must still be bare face.
        EXPECT_EQ(rgbAt(image, 10, 64), (Rgb{204, 204, 204})) << "lamp taller than a third of the strip";
        cairo_surface_destroy(image);
        // Lamp frames are 4 rows apart in the lamp strip.
        return source.y / 4;
    }

    RecordingEditor editor;
    COldVuMeter* meter;
};

TEST(OldVuMeter, NeedleRestsAt150DegreesAndReaches30AtFullScale)
{
    VuMeterFixture fixture;
    const Rgb face{204, 204, 204};
    const struct {
        float level;
        double needleDegrees, awayDegrees;
    } cases[] = {
        {1e-8f, 150.0, 30.0},
        {1.44f, 30.0, 150.0},
        {3.0f, 30.0, 150.0},
        {0.72f * std::pow(0.5f, 1.0f / 1.2f) * 2.0f, 90.0, 30.0},  // half the swing
    };
    for (const auto& c : cases) {
        fixture.meter->setValue(c.level);
        cairo_surface_t* image = drawn(fixture.meter, 100, 80);
        for (double radius : {15.0, 30.0, 45.0}) {
            const Rgb needle = VuMeterFixture::alongNeedle(image, c.needleDegrees, radius);
            // Along the needle, at three radii, the pixels are darker than the face; the opposite
            // direction shows untouched face.
            EXPECT_LT(needle.red, 150) << c.level << " at radius " << radius;
            EXPECT_EQ(VuMeterFixture::alongNeedle(image, c.awayDegrees, radius), face) << c.level;
        }
        // The half-black glass halves the face's 204 to 102.
        EXPECT_EQ(rgbAt(image, 75, 8), (Rgb{102, 102, 102}));  // under the glass
        cairo_surface_destroy(image);
    }
}

TEST(OldVuMeter, LampHoldsAnOverThatHasPassedUntilReset)
{
    VuMeterFixture fixture;
    constexpr int32_t lit = 0, held = 1, dark = 2;
    EXPECT_EQ(fixture.lampFrame(), dark);
    const struct {
        float lamp;
        int32_t frame;
    } steps[] = {{0.0f, dark}, {1.0f, lit},  {1.0f, lit}, {0.0f, held},
                 {0.2f, held}, {0.0f, held}, {1.0f, lit}};
    for (const auto& step : steps) {
        // The level stays at 0.5; only the lamp flag changes from step to step.
        fixture.meter->setLevelAndLamp(0.5f, step.lamp);
        EXPECT_TRUE(fixture.meter->isDirty());
        EXPECT_EQ(fixture.lampFrame(), step.frame) << step.lamp;
    }
    fixture.meter->setLevelAndLamp(0.5f, 0.0f);
    fixture.meter->resetLamp();
    EXPECT_EQ(fixture.lampFrame(), dark);
    fixture.meter->setLamp(7.0f);
    // A lamp input of 7 is clamped to the state 3.0, which draws as lit.
    EXPECT_FLOAT_EQ(fixture.meter->getLampState(), 3.0f);
    EXPECT_EQ(fixture.lampFrame(), lit);
    fixture.meter->setLevelAndLamp(-4.0f, 0.0f);
    // A negative level is stored as the floor of 1e-9.
    EXPECT_FLOAT_EQ(fixture.meter->getValue(), 1e-9f);
}

TEST(OldVuMeter, ClickTellsTheListener)
{
    ControlBench bench;
    VuMeterFixture fixture;
    // The fixture's destructor already releases the meter; this extra reference is the one handed
    // to the bench.
    fixture.meter->remember();
    bench.add(fixture.meter);
    EXPECT_EQ(bench.down(30, 30, kRButton), kMouseEventNotHandled);
    EXPECT_EQ(bench.down(30, 30), kMouseEventHandled);
    EXPECT_EQ(fixture.editor.take().size(), 1u);
    bench.up(30, 30);
}

TEST(OldVuMeter, WithoutGlassOrLampDrawsFaceAndNeedleOnly)
{
    auto* face = new CBitmap(kGreyFace);
    auto* meter = new COldVuMeter(CRect(0, 0, 100, 80), nullptr, 17, face, nullptr, CPoint(10, 60),
                                  CPoint(70, 5), nullptr, CPoint(50, 70), 3.0f, 68.0f);
    face->forget();
    cairo_surface_t* image = drawn(meter, 100, 80);
    // With no glass, the glass area shows plain face.
    EXPECT_EQ(rgbAt(image, 75, 8), (Rgb{204, 204, 204}));
    // With no lamp, the lamp area shows plain face.
    EXPECT_EQ(rgbAt(image, 11, 61), (Rgb{204, 204, 204}));
    EXPECT_LT(VuMeterFixture::alongNeedle(image, 150.0, 40.0).red, 150);
    cairo_surface_destroy(image);
    meter->forget();
}

}  // namespace
}  // namespace qel::test
