/*
 * Checks the mouse and wheel handling shared by the two animated knob controls, and how the
 * multi-column knob lays out its frames. Most cases build a fresh ControlBench and add a knob with
 * tag 7. They then compare the value with the editor's log of begin, changed, entry and end
 * notices. The editor's knobMode picks linear or circular dragging, and Alt swaps it for one
 * press. Shift slows drags and wheel steps, Control-click returns to the default, and a
 * double-click asks for value entry.
 */
#include <gtest/gtest.h>

#include "CodedArtwork.h"
#include "ControlBench.h"
#include "controls/CAnimKnob2.h"
#include "controls/CAnimKnob3.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CDrawContext.h"

using namespace VSTGUI;

namespace qel::test {
namespace {

// The tag appears as 7 in every logged notice.
constexpr int32_t kTag = 7;
// The knob lies at (100, 100)-(160, 160), its centre at (130, 130).
const CRect kKnobRect(100, 100, 160, 160);

CAnimKnob2* addKnob(ControlBench& bench, float value, CControlListener* listener)
{
    // No bitmap is given; these mouse checks need no artwork.
    auto* knob = bench.add(new CAnimKnob2(kKnobRect, listener, kTag, 101, 60, nullptr));
    knob->setValue(value);
    knob->setDefaultValue(0.5f);
    // Clearing the flag lets later checks see whether an action set it again.
    knob->setDirty(false);
    return knob;
}

TEST(PanelKnob, ControlClickGoesToTheDefaultAndNotifiesOnlyOnAChange)
{
    const struct {
        float value;
        int32_t buttons;
        Log log;
    } cases[] = {
        {0.2f, kLButton | kControl, {"begin 7", "changed 7 0.5", "end 7"}},
        {0.5f, kLButton | kControl, {"begin 7", "end 7"}},
        // Control wins over a double-click: no value entry.
        {0.9f, kLButton | kControl | kDoubleClick, {"begin 7", "changed 7 0.5", "end 7"}},
    };
    for (const auto& c : cases) {
        ControlBench bench;
        CAnimKnob2* knob = addKnob(bench, c.value, &bench.editor);
        // The press ends the gesture at once: the toolkit is told that no moves or release are
        // needed, so the log already holds end 7.
        EXPECT_EQ(bench.down(130, 100, c.buttons), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        // No drag follows: the move is not the knob's.
        bench.move(130, 20, kLButton | kControl);
        EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
        // A changed notice appears only when the value was not already the default 0.5.
        EXPECT_EQ(bench.editor.take(), c.log) << c.value;
        EXPECT_FALSE(knob->isEditing());
    }
}

TEST(PanelKnob, DoubleClickOpensValueEntryForItsTagAndKeepsTheValue)
{
    ControlBench bench;
    CAnimKnob2* knob = addKnob(bench, 0.3f, &bench.editor);
    // The double-click asks the editor for value entry under tag 7 and sends no changed notice.
    EXPECT_EQ(bench.down(150, 150, kLButton | kDoubleClick),
              kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.3f);
    EXPECT_EQ(bench.editor.take(), (Log{"begin 7", "entry 7", "end 7"}));
}

TEST(PanelKnob, IgnoresTheMouseWithoutListenerOrLeftButtonButStillTakesTheWheel)
{
    ControlBench bench;
    CAnimKnob2* knob = addKnob(bench, 0.3f, nullptr);
    // Without a listener the press is not handled, so the move that follows changes nothing.
    EXPECT_EQ(bench.down(130, 100), kMouseEventNotHandled);
    bench.move(130, 20);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.3f);
    // A wheel distance of 2 steps the value by two hundredths, from 0.3 to 0.32.
    EXPECT_TRUE(bench.wheel(130, 130, 2.0f));
    EXPECT_NEAR(knob->getValue(), 0.32f, 1e-6f);
    EXPECT_TRUE(knob->isDirty());  // drawn again at the next idle

    CAnimKnob2* heard = addKnob(bench, 0.3f, &bench.editor);
    // The second knob is moved off the first, so the right press at (230, 230) reaches it.
    heard->setViewSize(CRect(200, 200, 260, 260));
    EXPECT_EQ(bench.down(230, 230, kRButton), kMouseEventNotHandled);
    EXPECT_TRUE(bench.editor.take().empty());
}

// A linear drag from (130, 130) to (130 + dx, 130 + dy), Shift held all along.
struct LinearCase {
    double dx, dy;
    bool shift;
    float value;
};

TEST(PanelKnob, LinearDragSweepsTheRangeOver300PixelsUpOr600Sideways1500And3000WithShift)
{
    const LinearCase cases[] = {
        {0, -150, false, 0.5f}, {0, -300, false, 1.0f}, {300, 0, false, 0.5f}, {600, 0, false, 1.0f},
        {0, -750, true, 0.5f},  {0, -1500, true, 1.0f}, {1500, 0, true, 0.5f}, {3000, 0, true, 1.0f},
        {0, 90, false, 0.0f},  // down below the minimum: held there
    };
    for (const auto& c : cases) {
        ControlBench bench;
        bench.editor.knobMode = kLinearMode;
        CAnimKnob2* knob = addKnob(bench, 0.0f, &bench.editor);
        const int32_t buttons = kLButton | (c.shift ? kShift : 0);
        EXPECT_EQ(bench.down(130, 130, buttons), kMouseEventHandled);
        EXPECT_FLOAT_EQ(knob->getValue(), 0.0f);  // the press itself moves nothing
        // Linear speed: 300 px up or 600 px sideways covers the whole range, and Shift makes it
        // five times slower, so 750 px up with Shift gives 0.5.
        bench.move(130 + c.dx, 130 + c.dy, buttons);
        EXPECT_NEAR(knob->getValue(), c.value, 1e-5f) << c.dx << ", " << c.dy << " shift " << c.shift;
        bench.up(130 + c.dx, 130 + c.dy);
        EXPECT_FALSE(knob->isEditing());
    }
}

TEST(PanelKnob, ShiftMidDragKeepsTheValueAndSlowsToAFifthUntilReleased)
{
    ControlBench bench;
    bench.editor.knobMode = kLinearMode;
    CAnimKnob2* knob = addKnob(bench, 0.2f, &bench.editor);
    bench.down(130, 130);
    bench.move(130, 70);  // 60 px up: +0.2
    EXPECT_NEAR(knob->getValue(), 0.4f, 1e-5f);
    // Pressing Shift mid-drag must not jump the value for the distance already dragged.
    bench.move(130, 70, kLButton | kShift);
    EXPECT_NEAR(knob->getValue(), 0.4f, 1e-5f);
    // 150 px at a fifth of 1/300 per pixel adds 0.1.
    bench.move(130, -80, kLButton | kShift);  // 150 px at a fifth: +0.1
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-5f);
    bench.move(130, -80);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-5f);
    // 30 px at full speed adds 0.1.
    bench.move(130, -110);  // normal speed again
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-5f);
    bench.up(130, -110);
    const Log log = bench.editor.take();
    EXPECT_EQ(log.front(), "begin 7");
    EXPECT_EQ(log.back(), "end 7");
    // One notice per change, none for the moves that kept the value.
    EXPECT_EQ(std::count(log.begin(), log.end(), "changed 7 0.5"), 1);
}

TEST(PanelKnob, AltSwapsTheFramesKnobMode)
{
    const struct {
        int32_t frameMode;
        bool alt;
        float valueAfterPressAtTheTop;  // circular: the top points at 0.5
    } cases[] = {
        {kLinearMode, false, 0.2f},
        {kLinearMode, true, 0.5f},
        {kCircularMode, false, 0.5f},
        {kCircularMode, true, 0.2f},
    };
    for (const auto& c : cases) {
        ControlBench bench;
        bench.editor.knobMode = c.frameMode;
        CAnimKnob2* knob = addKnob(bench, 0.2f, &bench.editor);
        // In circular mode the press jumps straight to the angle under the mouse, and the top is
        // 0.5; in linear mode the press alone moves nothing.
        bench.down(130, 100, kLButton | (c.alt ? kAlt : 0));
        EXPECT_NEAR(knob->getValue(), c.valueAfterPressAtTheTop, 1e-5f) << c.frameMode << " alt " << c.alt;
        // The drag reports whichever mode was in effect after Alt.
        EXPECT_EQ(knob->drag().isLinear(), c.valueAfterPressAtTheTop == 0.2f);
    }
}

TEST(PanelKnob, CircularDragThroughTheBottomGapStaysAtTheEndItCameFrom)
{
    ControlBench bench;
    CAnimKnob2* knob = addKnob(bench, 0.5f, &bench.editor);
    // The knob sweeps 270 degrees, with a 90-degree gap at the bottom, so the lower-right corner,
    // 135 degrees past the top, is exactly the maximum.
    bench.down(159, 159);  // lower right: the maximum
    EXPECT_FLOAT_EQ(knob->getValue(), 1.0f);
    bench.move(128, 159);  // into the gap, on the minimum's side
    EXPECT_FLOAT_EQ(knob->getValue(), 1.0f);
    bench.move(101, 159);  // on to the lower left
    EXPECT_FLOAT_EQ(knob->getValue(), 1.0f);
    bench.move(160, 130);  // back to the right: follows the mouse again
    // 3 o'clock is 90 degrees past the top: 0.5 + 90/270 = 5/6.
    EXPECT_NEAR(knob->getValue(), 5.0f / 6.0f, 1e-5f);
    bench.up(160, 130);

    bench.down(101, 159);  // lower left: the minimum
    EXPECT_FLOAT_EQ(knob->getValue(), 0.0f);
    // (140, 160) lies in the gap, right of the bottom, yet the value stays at the minimum it came
    // from.
    bench.move(140, 160);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.0f);
    bench.up(140, 160);
}

TEST(PanelKnob, WheelStepsAHundredthAThousandthWithShiftAndNotifiesOnlyChanges)
{
    const struct {
        float value, distance;
        int32_t buttons;
        float expected;
        bool notified;
    } cases[] = {
        {0.5f, 1.0f, 0, 0.51f, true}, {0.5f, 1.0f, kShift, 0.501f, true}, {0.5f, -3.0f, 0, 0.47f, true},
        {1.0f, 1.0f, 0, 1.0f, false}, {0.0f, -1.0f, kShift, 0.0f, false}, {0.995f, 1.0f, 0, 1.0f, true},
    };
    for (const auto& c : cases) {
        ControlBench bench;
        CAnimKnob2* knob = addKnob(bench, c.value, &bench.editor);
        // A wheel distance of 1 steps a hundredth, or a thousandth with Shift; the sum is clamped
        // to 0..1.
        knob->setWheelInc(0.25f);  // the toolkit's increment plays no part
        EXPECT_TRUE(bench.wheel(130, 130, c.distance, c.buttons));
        EXPECT_NEAR(knob->getValue(), c.expected, 1e-6f);
        const Log log = bench.editor.take();
        // A change logs begin, changed and end; clamping at an end logs nothing. 0.995 + 0.01
        // clamps to 1.0 but is still a change.
        EXPECT_EQ(log.size(), c.notified ? 3u : 0u) << c.value << " by " << c.distance;
    }
}

TEST(PanelKnob, MultiColumnKnobSharesTheMouseHandling)
{
    ControlBench bench;
    bench.editor.knobMode = kLinearMode;
    auto* bitmap = new CBitmap(kCentreKnobStrip);
    // The frames are 113 x 93; the 930-row bitmap holds 10 frames per column.
    auto* knob = bench.add(new CAnimKnob3(kKnobRect, &bench.editor, kTag, 101, 113, 93, bitmap));
    bitmap->forget();
    knob->setValue(0.0f);
    EXPECT_EQ(knob->getFramesPerColumn(), 10);
    bench.down(130, 130);
    // 150 px up at linear speed gives 0.5.
    bench.move(130, -20);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-5f);
    bench.up(130, -20);
    // The double-click asks for value entry; the Shift wheel then adds a thousandth.
    bench.down(130, 130, kLButton | kDoubleClick);
    bench.wheel(130, 130, 1.0f, kShift);
    EXPECT_NEAR(knob->getValue(), 0.501f, 1e-5f);
    const Log log = bench.editor.take();
    EXPECT_NE(std::find(log.begin(), log.end(), "entry 7"), log.end());
}

TEST(PanelKnob, MultiColumnKnobDrawsFromTheColumnOfItsFrame)
{
    auto* bitmap = new CBitmap(kCentreKnobStrip);
    ASSERT_EQ(bitmap->getHeight(), 930);
    auto* knob = new CAnimKnob3(CRect(0, 0, 113, 93), nullptr, 0, 101, 113, 93, bitmap);
    bitmap->forget();
    const struct {
        float value;
        Source source;
    } cases[] = {
        {0.0f, {0, 0}},   {0.5f, {565, 0}},    {1.0f, {1130, 0}}, {0.09f, {0, 837}},
        {0.1f, {113, 0}}, {0.55f, {565, 465}}, {-0.2f, {0, 0}},
    };
    for (const auto& c : cases) {
        cairo_surface_t* image = blankImage(113, 93);
        CDrawContext context(image);
        knob->setValue(c.value);
        knob->draw(&context);
        // 101 frames put frame = value times 100 in column frame / 10 and row frame % 10. For
        // example, 0.55 is frame 55: column 5 at x 565 and row 5 at y 465. A negative value draws
        // frame 0.
        EXPECT_EQ(sourceAt(image, 0, 0), c.source) << c.value;
        // The opposite corner proves the whole 113 x 93 frame is copied unscaled.
        EXPECT_EQ(sourceAt(image, 112, 92), (Source{c.source.x + 112, c.source.y + 92})) << c.value;
        EXPECT_FALSE(knob->isDirty());
        cairo_surface_destroy(image);
    }
    knob->forget();
}

TEST(PanelKnob, MultiColumnKnobWithoutABitmapOrFrameHeightDrawsNothing)
{
    auto* bitmap = new CBitmap(kCentreKnobStrip);
    CAnimKnob3* knobs[] = {new CAnimKnob3(CRect(0, 0, 20, 20), nullptr, 0, 101, 113, 93, nullptr),
                           new CAnimKnob3(CRect(0, 0, 20, 20), nullptr, 0, 101, 113, 0, bitmap)};
    bitmap->forget();
    for (CAnimKnob3* knob : knobs) {
        cairo_surface_t* image = blankImage(20, 20);
        CDrawContext context(image);
        knob->setValue(0.7f);
        knob->draw(&context);
        // An empty Source shows that no strip pixel reached the image.
        EXPECT_EQ(sourceAt(image, 5, 5), Source{});
        cairo_surface_destroy(image);
        knob->forget();
    }
}

}  // namespace
}  // namespace qel::test
