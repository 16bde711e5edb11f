/*
 * Checks the bitmap switches, the four-way button and the invisible click areas. Switch pictures
 * are read back from the coded strip as the source row drawn at the control's corner. Clicks go
 * through ControlBench, whose editor logs begin, changed and end notices by tag.
 */
#include <gtest/gtest.h>

#include "CodedArtwork.h"
#include "ControlBench.h"
#include "controls/CClickRect.h"
#include "controls/CMyLRUDButton.h"
#include "controls/CMyOnOffButton.h"
#include "controls/CMyVerticalSwitch.h"
#include "controls/CViewContainerSwitch.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CDrawContext.h"

using namespace VSTGUI;

namespace qel::test {
namespace {

// The source row the control drew at its top-left corner (x, y).
int32_t drawnSourceY(CControl* control, int x, int y)
{
    cairo_surface_t* image = blankImage(200, 200);
    CDrawContext context(image);
    control->draw(&context);
    const Source source = sourceAt(image, x, y);
    cairo_surface_destroy(image);
    // Every switch draws from the strip's first column, and drawing clears the dirty flag.
    EXPECT_EQ(source.x, 0);
    EXPECT_FALSE(control->isDirty());
    return source.y;
}

// Every switch over the 8 x 320 coded strip, at (0, 0).
template <typename Control, typename... Arguments> Control* over(Arguments... arguments)
{
    auto* strip = new CBitmap(kTallStrip);
    // The per-type arguments sit between the rectangle and the strip.
    auto* control = new Control(CRect(0, 0, 8, 10), arguments..., strip);
    strip->forget();
    return control;
}

TEST(BitmapSwitches, PickTheirPictureByValueThresholds)
{
    auto* onOff = over<CMyOnOffButton>(nullptr, 1);
    auto* fourWay = over<CMyLRUDButton>(nullptr, 2);
    auto* strip = new CBitmap(kTallStrip);
    auto* vertical = new CMyVerticalSwitch(CRect(0, 0, 8, 10), nullptr, 3, 3, 10, 3, strip);
    auto* fivePositions = new CMyVerticalSwitch(CRect(0, 0, 8, 10), nullptr, 3, 5, 10, 5, strip);
    strip->forget();
    const struct {
        CControl* control;
        float value;
        int32_t sourceY;
    } cases[] = {
        {onOff, 0.0f, 0},          {onOff, 0.49f, 0},    {onOff, 0.5f, 160},    {onOff, 1.0f, 160},
        {fourWay, 0.0f, 0},        {fourWay, 0.24f, 0},  {fourWay, 0.33f, 80},  {fourWay, 0.67f, 160},
        {fourWay, 0.75f, 240},     {fourWay, 1.0f, 240}, {vertical, 0.0f, 0},   {vertical, 0.33f, 0},
        {vertical, 1.0f / 3, 10},  {vertical, 0.5f, 10}, {vertical, 0.66f, 10}, {vertical, 2.0f / 3, 20},
        {vertical, 1.0f, 20},      {vertical, 1.5f, 20}, {vertical, -1.0f, 0},  {fivePositions, 0.5f, 20},
        {fivePositions, 1.0f, 20},  // never past the third frame
    };
    // The on-off button switches at 0.5 between pictures 160 rows apart, and the four-way button's
    // pictures are 80 rows apart. The vertical switches step at thirds in rows of 10, and the
    // five-position one still stops at its third picture, row 20.
    for (const auto& c : cases) {
        c.control->setValue(c.value);
        EXPECT_EQ(drawnSourceY(c.control, 0, 0), c.sourceY) << c.control->getTag() << " at " << c.value;
    }
    for (CControl* control : {static_cast<CControl*>(onOff), static_cast<CControl*>(fourWay),
                              static_cast<CControl*>(vertical), static_cast<CControl*>(fivePositions)})
        control->forget();
}

TEST(BitmapSwitches, OnOffAndVerticalClicksKeepTheToolkitsHandling)
{
    ControlBench bench;
    auto* onOff = bench.add(over<CMyOnOffButton>(&bench.editor, 1));
    onOff->setViewSize(CRect(10, 10, 18, 20));
    bench.down(12, 12);
    // The second left press flips the on-off button back to 0.
    bench.down(12, 12);
    auto* strip = new CBitmap(kTallStrip);
    auto* vertical =
        bench.add(new CMyVerticalSwitch(CRect(50, 50, 58, 80), &bench.editor, 3, 3, 10, 3, strip));
    strip->forget();
    // A press in the lowest third of the 30-pixel-tall switch sets value 1, which draws the third
    // picture.
    bench.down(52, 75);
    bench.up(52, 75);
    EXPECT_EQ(bench.editor.take(), (Log{"begin 1", "changed 1 1", "end 1", "begin 1", "changed 1 0", "end 1",
                                        "begin 3", "changed 3 1", "end 3"}));
    EXPECT_EQ(drawnSourceY(vertical, 50, 50), 20);
}

// The four-way button at (100, 100)-(140, 140): quarters of 10, halves of 20.
struct FourWayBench : ControlBench {
    FourWayBench()
    {
        button = add(over<CMyLRUDButton>(&editor, 57));
        button->setViewSize(CRect(100, 100, 140, 140));
    }
    CMyLRUDButton* button;
};

TEST(FourWayButton, ZonesWithInclusiveBoundsDownBeforeUp)
{
    const struct {
        double x, y;
        float value;
    } cases[] = {
        {100, 115, 0.33f}, {110, 110, 0.33f}, {110, 130, 0.33f},  // left quarter, middle half
        {139, 115, 0.67f}, {130, 125, 0.67f},                     // right quarter
        {120, 120, 1.0f},  {111, 139, 1.0f},                      // the middle line is down's
        {120, 119, 0.0f},  {129, 100, 0.0f},                      // up
        {100, 100, 0.5f},  {139, 139, 0.5f},  {105, 135, 0.5f},   // corners keep the value
    };
    for (const auto& c : cases) {
        FourWayBench bench;
        bench.button->setValue(0.5f);
        bench.button->setDirty(false);
        // The left quarter, within the middle half, gives 0.33 and the right quarter gives 0.67.
        // In the middle column, y 120 and below gives 1, above gives 0, and corners keep the
        // value.
        EXPECT_EQ(bench.down(c.x, c.y), kMouseEventHandled);
        EXPECT_FLOAT_EQ(bench.button->getValue(), c.value) << c.x << ", " << c.y;
        bench.up(c.x, c.y);
        const Log log = bench.editor.take();
        // An unchanged value logs only begin and end.
        EXPECT_EQ(log.size(), c.value == 0.5f ? 2u : 3u) << c.x << ", " << c.y;  // begin, [changed,] end
    }
}

TEST(FourWayButton, DragSwitchesLiveAndACornerGivesBackTheValueOfThePress)
{
    FourWayBench bench;
    bench.button->setValue(1.0f);
    bench.button->setDirty(false);
    bench.down(102, 120);  // left
    bench.move(138, 120);  // right
    bench.move(139, 139);  // a corner: back to down, the value at the press
    // Repeating the same position sends no second notice.
    bench.move(139, 139);
    bench.move(400, 10, kLButton);  // outside, no longer on the button
    bench.up(400, 10);
    // The release outside leaves the corner's value, the value held at the press.
    EXPECT_FLOAT_EQ(bench.button->getValue(), 1.0f);
    EXPECT_EQ(bench.editor.take(),
              (Log{"begin 57", "changed 57 0.33", "changed 57 0.67", "changed 57 1", "end 57"}));

    // An editor value not drawn yet is no choice of the user's.
    bench.button->setValue(0.33f);
    bench.down(100, 100, kLButton);
    bench.up(100, 100);
    EXPECT_EQ(bench.editor.take(), (Log{"begin 57", "end 57"}));
    // A right press is not handled.
    EXPECT_EQ(bench.down(120, 120, kRButton), kMouseEventNotHandled);
}

TEST(ClickAreas, ClickRectNotifiesWithoutChangingAndThePageSwitchFlips)
{
    ControlBench bench;
    auto* clickRect = bench.add(new CClickRect(CRect(10, 10, 30, 20), &bench.editor, 56));
    auto* pageSwitch = bench.add(new CViewContainerSwitch(CRect(50, 50, 90, 60), &bench.editor, 52));
    // The click area sends its current value, 0.25, without changing it.
    clickRect->setValue(0.25f);
    EXPECT_EQ(bench.down(15, 15), kMouseEventHandled);
    bench.up(15, 15);
    EXPECT_EQ(bench.down(15, 15, kRButton), kMouseEventNotHandled);
    EXPECT_EQ(bench.down(60, 55), kMouseEventHandled);
    bench.up(60, 55);
    // The page switch flips to 1 and then back to 0 with each left press.
    EXPECT_EQ(bench.down(60, 55), kMouseEventHandled);
    bench.up(60, 55);
    EXPECT_EQ(bench.editor.take(), (Log{"changed 56 0.25", "changed 52 1", "changed 52 0"}));

    // Nothing is drawn, and the areas count as drawn.
    cairo_surface_t* image = blankImage(100, 100);
    CDrawContext context(image);
    clickRect->draw(&context);
    pageSwitch->draw(&context);
    EXPECT_EQ(rgbAt(image, 15, 15), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgbAt(image, 60, 55), (Rgb{0, 0, 0}));
    // Drawing paints nothing, but still clears the dirty flag.
    EXPECT_FALSE(clickRect->isDirty() || pageSwitch->isDirty());
    cairo_surface_destroy(image);

    auto* lonely = new CClickRect(CRect(0, 0, 5, 5), nullptr, 1);
    CPoint where(1, 1);
    // With no listener the press is still handled.
    EXPECT_EQ(lonely->onMouseDown(where, kLButton), kMouseEventHandled);
    CClickRect* copy = lonely->newCopy();
    EXPECT_TRUE(copy->isTypeOf("CClickRect") && !copy->isTypeOf("CViewContainerSwitch"));
    copy->forget();
    lonely->forget();
}

}  // namespace
}  // namespace qel::test
