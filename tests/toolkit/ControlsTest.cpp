/*
 * Drives the toolkit's controls the way a host would. Bench owns a 200 by 200 CFrame whose editor
 * is an Editor, and it sends mouse, key and wheel events into the frame; the frame passes them to
 * the control under the mouse or the one with the focus. Editor records each beginEdit, endEdit
 * and valueChanged as a line of text, and FakeWindow records keyboard focus requests. Each test
 * then compares what a gesture caused against an expected log, with take emptying the log between
 * checks. Controls added to a Bench are inspected through the pointers add returns; free-standing
 * ones are released with forget.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestArtwork.h"
#include "toolkit/CAnimKnob.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CControlListener.h"
#include "toolkit/CFrame.h"
#include "toolkit/CKickButton.h"
#include "toolkit/COnOffButton.h"
#include "toolkit/CRockerSwitch.h"
#include "toolkit/CTextEdit.h"
#include "toolkit/CVerticalSwitch.h"
#include "toolkit/VSTGUIEditorInterface.h"

using namespace VSTGUI;
using namespace qel::vst;
using qel::test::Pixel;

namespace {

using Log = std::vector<std::string>;

// Editor and listener in one, as the products' editors are: logs edits and
// changes with the value at the time.
class Editor : public VSTGUIEditorInterface, public CControlListener {
public:
    // The frame's controls follow this mode, so tests switch knobMode to choose between circular
    // and linear dragging.
    int32_t getKnobMode() const override { return knobMode; }
    void beginEdit(int32_t tag) override { log.push_back("begin " + std::to_string(tag)); }
    void endEdit(int32_t tag) override { log.push_back("end " + std::to_string(tag)); }
    void valueChanged(CControl* control) override
    {
        char value[32];
        // %.4g keeps four significant digits, so 5/6 logs as 0.8333 and 1.0 as 1.
        std::snprintf(value, sizeof value, "%.4g", control->getValue());
        log.push_back("changed " + std::to_string(control->getTag()) + " " + value);
    }
    // Returns everything logged so far and leaves the log empty, so the next check sees only later
    // events.
    Log take() { return std::exchange(log, {}); }
    int32_t knobMode = kCircularMode;
    Log log;
};

// The window a frame shows in, reduced to the keyboard focus requests.
class FakeWindow : public window::ContentWindow {
public:
    void invalidate(const window::ContentRect&) override {}
    // Returning true grants the request; the log lets tests check that each take is later paired
    // with a return.
    bool takeKeyboardFocus() override
    {
        log.push_back("take keyboard");
        return true;
    }
    void returnKeyboardFocus() override { log.push_back("return keyboard"); }
    double scaleFactor() const override { return 1.0; }
    void resize(int, int) override {}
    Log log;
};

// A 200 x 200 frame with one control at (100, 100)-(160, 160).
struct Bench {
    // editor and window are declared before frame, so both already exist when the frame is built
    // with the editor and when the window is attached.
    Bench() : frame(new CFrame(CRect(0, 0, 200, 200), nullptr, &editor))
    {
        // Attaching the fake window routes the frame's keyboard focus requests into window.log.
        frame->windowContent().attach(&window);
    }
    // Runs before the members are destroyed, so the frame is released while editor and window
    // still exist.
    ~Bench() { frame->forget(); }

    template <typename Control> Control* add(Control* control)
    {
        frame->addView(control);
        return control;
    }
    void down(double x, double y, int32_t buttons = kLButton)
    {
        CPoint where(x, y);
        frame->onMouseDown(where, buttons);
    }
    void move(double x, double y, int32_t buttons = kLButton)
    {
        CPoint where(x, y);
        frame->onMouseMoved(where, buttons);
    }
    void up(double x, double y)
    {
        CPoint where(x, y);
        frame->onMouseUp(where, 0);
    }
    // VstKeyCode takes the character, then the virtual key, then the modifier; the result is 1
    // when a view used the key and -1 when none did, as the tests below expect.
    int32_t key(unsigned char virt, int32_t character = 0, unsigned char modifier = 0)
    {
        VstKeyCode code{character, virt, modifier};
        return frame->onKeyDown(code);
    }
    // Each byte goes in as a plain character with no virtual key, one key press per byte.
    void type(const char* text)
    {
        for (const char* c = text; *c != '\0'; ++c)
            key(0, *c);
    }

    Editor editor;
    FakeWindow window;
    CFrame* frame;
};

// Its centre is (130, 130); (130, 100) is the top middle, (100, 130) the left middle and (160,
// 160) the lower right corner.
const CRect kControlRect(100, 100, 160, 160);

}  // namespace

TEST(Knob, ValueFromPointRunsClockwiseFromLowerLeftToLowerRightWithTheGapGoingToTheNearerEnd)
{
    auto* knob = new CKnob(CRect(0, 0, 60, 60), nullptr, 0, nullptr, nullptr);
    struct Case {
        CPoint where;
        float value;
    };
    // Around the centre (30, 30) the sweep runs 270 degrees from the lower left over the top to
    // the lower right. The left middle lies 45 degrees past the start, 45/270 = 1/6, and the top
    // lies half way. Points below the centre fall into the gap and go to the end on their side.
    const Case cases[] = {
        {{0, 60}, 0.0f},          // lower left, the start
        {{0, 30}, 1.0f / 6.0f},   // left
        {{30, 0}, 0.5f},          // top
        {{60, 30}, 5.0f / 6.0f},  // right
        {{60, 60}, 1.0f},         // lower right, the end
        {{25, 60}, 0.0f},         // in the gap, left of the bottom
        {{35, 60}, 1.0f},         // in the gap, right of it
    };
    for (const Case& c : cases) {
        CPoint where = c.where;
        EXPECT_NEAR(knob->valueFromPoint(where), c.value, 1e-5) << where.h << "," << where.v;
    }
    // The angle gives a fraction of the range, so the top, half way, is 0 between -2 and 2.
    knob->setMin(-2.0f);
    knob->setMax(2.0f);
    CPoint top(30, 0);
    EXPECT_NEAR(knob->valueFromPoint(top), 0.0f, 1e-5);
    knob->forget();
}

TEST(Knob, CircularDragFollowsTheMouseAndCrossingTheGapKeepsTheEndItCameFrom)
{
    Bench bench;
    auto* knob = bench.add(new CKnob(kControlRect, &bench.editor, 4, nullptr, nullptr));
    bench.down(130, 100);  // top
    bench.move(160, 130);  // right
    bench.move(160, 160);  // lower right
    bench.move(125, 160);  // into the gap on the left side, from the maximum
    bench.move(100, 130);  // and on to the left
    // Once the drag has reached the lower right end, passing through the gap does not jump to the
    // other end, so the value stays 1 and no further changes are logged.
    EXPECT_EQ(knob->getValue(), 1.0f);
    bench.up(100, 130);
    EXPECT_EQ(bench.editor.take(),
              (Log{"begin 4", "changed 4 0.5", "changed 4 0.8333", "changed 4 1", "end 4"}));

    knob->setValue(0.2f);
    bench.down(100, 130);  // left: 1/6
    bench.move(135, 160);  // gap, right side, coming from the minimum side
    // The drag started at 1/6 on the minimum side, so the gap's right half, which on its own gives
    // 1, gives 0 here.
    EXPECT_EQ(knob->getValue(), 0.0f);
    bench.up(135, 160);
}

TEST(Knob, LinearDragSweepsTheRangeOverItsPixelsFinerWithShiftAndAltSwapsTheMode)
{
    Bench bench;
    bench.editor.knobMode = kLinearMode;
    auto* knob = bench.add(new CKnob(kControlRect, &bench.editor, 1, nullptr, nullptr));
    knob->setValue(0.25f);
    bench.down(130, 130);
    bench.move(130, 80);  // 50 px up
    // 50 pixels up add 0.25, a rate of 0.005 per pixel, so the whole range takes 200 pixels.
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-6);
    bench.move(150, 80);  // 20 px right
    // Moving right also raises the value: 20 pixels add 0.1.
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-6);
    bench.move(150, 70, kLButton | kShift);  // Shift pressed here: still the old rate up to here
    EXPECT_NEAR(knob->getValue(), 0.65f, 1e-6);
    bench.move(150, 60, kLButton | kShift);  // then 10 px = 0.005
    // With Shift the rate is a tenth, 0.0005 per pixel.
    EXPECT_NEAR(knob->getValue(), 0.655f, 1e-6);
    bench.move(150, 60);  // released Shift: no jump
    EXPECT_NEAR(knob->getValue(), 0.655f, 1e-6);
    bench.move(150, 50);
    // Without Shift, 10 pixels up add the full 0.05 again.
    EXPECT_NEAR(knob->getValue(), 0.705f, 1e-6);
    bench.move(150, -500);
    EXPECT_EQ(knob->getValue(), 1.0f) << "held at max";
    bench.up(150, -500);

    // Alt in linear mode drags circularly: the top gives one half.
    bench.down(130, 100, kLButton | kAlt);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-6);
    bench.up(130, 100);
    // ... and in circular mode linearly: a click without moving changes nothing.
    bench.editor.knobMode = kCircularMode;
    knob->setValue(0.3f);
    bench.down(130, 100, kLButton | kAlt);
    EXPECT_NEAR(knob->getValue(), 0.3f, 1e-6);
    bench.up(130, 100);
}

TEST(Knob, ControlClickReturnsToTheDefaultWithoutADrag)
{
    Bench bench;
    auto* knob = bench.add(new CKnob(kControlRect, &bench.editor, 2, nullptr, nullptr));
    knob->setDefaultValue(0.75f);
    knob->setValue(0.1f);
    bench.down(130, 100, kLButton | kControl);
    // The move does not drag: the lower right would give 1 in circular mode, yet the value stays
    // at the default.
    bench.move(160, 160);
    EXPECT_EQ(knob->getValue(), 0.75f);
    EXPECT_EQ(bench.editor.take(), (Log{"begin 2", "changed 2 0.75", "end 2"}));
    bench.down(130, 100, kLButton | kControl);
    EXPECT_EQ(bench.editor.take(), (Log{"begin 2", "end 2"})) << "already at the default: nobody told";
    bench.down(130, 100, kRButton);
    EXPECT_EQ(bench.editor.take(), Log{}) << "only the left button";
}

TEST(Knob, ArrowKeysAndTheWheelStepByTheWheelIncrementATenthWithShift)
{
    Bench bench;
    auto* knob = bench.add(new CKnob(kControlRect, &bench.editor, 3, nullptr, nullptr));
    knob->setWheelInc(0.05f);
    knob->setValue(0.5f);
    bench.move(130, 130, 0);  // keys reach the knob under the mouse
    struct Case {
        unsigned char key;
        unsigned char modifier;
        float value;
    };
    const Case cases[] = {
        {VKEY_UP, 0, 0.55f},
        {VKEY_RIGHT, 0, 0.6f},
        {VKEY_DOWN, 0, 0.55f},
        {VKEY_LEFT, 0, 0.5f},
        {VKEY_UP, MODIFIER_SHIFT, 0.505f},
    };
    for (const Case& c : cases) {
        // Each step is the wheel increment 0.05, or with Shift a tenth of it, 0.005.
        EXPECT_EQ(bench.key(c.key, 0, c.modifier), 1);
        EXPECT_NEAR(knob->getValue(), c.value, 1e-6);
    }
    EXPECT_EQ(bench.key(VKEY_PAGEUP), -1) << "other keys are not used";
    EXPECT_EQ(bench.key(0, 'a'), -1);

    bench.editor.take();
    knob->setValue(0.99f);
    // One step of 0.05 from 0.99 would pass the maximum, so the value is held at 1.
    EXPECT_TRUE(bench.frame->onWheel(CPoint(130, 130), 1.0f, 0));
    EXPECT_EQ(knob->getValue(), 1.0f);
    EXPECT_TRUE(bench.frame->onWheel(CPoint(130, 130), 1.0f, 0));
    // Only the first wheel event shows up: at the maximum the second changes nothing and logs
    // nothing, though onWheel still returns true.
    EXPECT_EQ(bench.editor.take(), (Log{"begin 3", "changed 3 1", "end 3"}))
        << "at the end nobody is told again";
    // Two steps down with Shift are 2 × 0.005 = 0.01, back to 0.99.
    bench.frame->onWheel(CPoint(130, 130), -2.0f, kShift);
    EXPECT_NEAR(knob->getValue(), 0.99f, 1e-6);
}

TEST(AnimKnob, DrawsTheFrameOfItsValueFromTheFilmStrip)
{
    auto* strip = new CBitmap(qel::test::kStripImage);
    // The strip is 4 by 8, two frames 4 pixels high, red above blue; the knob is given 2 frames of
    // height 4.
    auto* knob = new CAnimKnob(CRect(0, 0, 4, 4), nullptr, 0, 2, 4, strip);
    // The draws below rely on the knob keeping the strip after this reference is dropped.
    strip->forget();
    struct Case {
        float value;
        int32_t frame;
        Pixel pixel;
    };
    // With two frames only a value of 1 reaches frame 1; 0.99 stays on frame 0, and -3 is held at
    // frame 0.
    for (const Case& c : {Case{0.0f, 0, {255, 0, 0, 255}}, Case{0.99f, 0, {255, 0, 0, 255}},
                          Case{1.0f, 1, {0, 0, 255, 255}}, Case{-3.0f, 0, {255, 0, 0, 255}}}) {
        knob->setValue(c.value);
        EXPECT_EQ(knob->currentFrame(), c.frame);
        cairo_surface_t* image = qel::test::filledImage(4, 4, 0, 0, 0);
        {
            CDrawContext context(image);
            knob->draw(&context);
        }
        EXPECT_EQ(qel::test::pixelAt(image, 2, 2), c.pixel);
        cairo_surface_destroy(image);
    }
    knob->forget();

    // Without a bitmap only the frame choice is checked. With 101 frames the cases match the value
    // times 100 cut to a whole frame: 0.5 gives 50, 0.999 gives 99 and 0.01 gives 1.
    auto* many = new CAnimKnob(CRect(0, 0, 10, 10), nullptr, 0, 101, 10, nullptr);
    for (auto [value, frame] : {std::pair{0.5f, 50}, {1.0f, 100}, {0.999f, 99}, {0.01f, 1}}) {
        many->setValue(value);
        EXPECT_EQ(many->currentFrame(), frame) << value;
    }
    many->forget();
}

TEST(Buttons, OnOffFlipsAndKickPushesWhileHeldOverIt)
{
    Bench bench;
    auto* onOff = bench.add(new COnOffButton(CRect(0, 0, 20, 20), &bench.editor, 5, nullptr));
    auto* kick = bench.add(new CKickButton(kControlRect, &bench.editor, 6, nullptr));
    // The on/off button acts on the press: each down flips it and logs begin, change and end at
    // once, and the release adds nothing.
    bench.down(10, 10);
    bench.up(10, 10);
    bench.down(10, 10);
    EXPECT_EQ(bench.editor.take(),
              (Log{"begin 5", "changed 5 1", "end 5", "begin 5", "changed 5 0", "end 5"}));

    bench.down(130, 130);
    bench.move(170, 130);  // off the button
    bench.move(150, 130);  // back on
    bench.up(150, 130);
    // The kick button is 1 only while pressed over it: leaving sets 0, coming back sets 1, and the
    // release sets 0 before the edit ends.
    EXPECT_EQ(bench.editor.take(),
              (Log{"begin 6", "changed 6 1", "changed 6 0", "changed 6 1", "changed 6 0", "end 6"}));
    EXPECT_EQ(onOff->getValue(), 0.0f);
    EXPECT_EQ(kick->getValue(), 0.0f);
}

TEST(Switches, VerticalSwitchPicksThePositionAtTheClickAndTheRockerSpringsBack)
{
    Bench bench;
    // Three positions 10 pixels high in a 30-pixel switch: y 2 is position 0, y 15 position 1 and
    // y 29 position 2, which as values are 0, 0.5 and 1.
    auto* vertical = bench.add(new CVerticalSwitch(CRect(0, 0, 15, 30), &bench.editor, 7, 3, 10, 3, nullptr));
    struct Case {
        double y;
        float value;
    };
    for (const Case& c : {Case{2, 0.0f}, Case{15, 0.5f}, Case{29, 1.0f}}) {
        bench.down(5, c.y);
        bench.up(5, c.y);
        EXPECT_EQ(vertical->getValue(), c.value) << c.y;
    }
    bench.down(5, 2);
    bench.move(5, 500);  // dragged below: the last position
    EXPECT_EQ(vertical->getValue(), 1.0f);
    bench.up(5, 500);

    auto* rocker = bench.add(new CRockerSwitch(kControlRect, &bench.editor, 8, 10, nullptr));
    bench.editor.take();
    // The left half of the rocker gives -1 and the right half 1; on release it springs back to 0
    // within the same edit.
    bench.down(110, 130);
    bench.up(110, 130);
    bench.down(150, 130);
    bench.up(150, 130);
    EXPECT_EQ(bench.editor.take(), (Log{"begin 8", "changed 8 -1", "changed 8 0", "end 8", "begin 8",
                                        "changed 8 1", "changed 8 0", "end 8"}));
    EXPECT_EQ(rocker->getValue(), 0.0f);
}

namespace {

// Cuts the value times 100 to an int, so 0.42 shows as 42 %.
void percent(float value, char* text) { std::snprintf(text, 16, "%d %%", static_cast<int>(value * 100)); }
// The extra argument is the pointer handed to setStringConvert along with the function, here the
// unit text.
void withUnit(float value, char* text, void* unit)
{
    std::snprintf(text, 32, "%.1f %s", value, static_cast<const char*>(unit));
}
// A conversion that fills the whole buffer without a terminator.
void runaway(float, char* text) { std::memset(text, 'x', CParamDisplay::kTextCapacity); }

}  // namespace

TEST(ParamDisplay, TextComesFromTheStringConversionOrTwoDecimals)
{
    auto* display = new CParamDisplay(CRect(0, 0, 60, 20));
    // With no conversion set, the value is shown with two decimals.
    EXPECT_EQ(display->textFor(0.5f), "0.50");
    display->setStringConvert(percent);
    EXPECT_EQ(display->textFor(0.42f), "42 %");
    static char unit[] = "dB";
    display->setStringConvert(withUnit, unit);
    // -3.25 is exact in binary and %.1f rounds that tie to the even digit, giving -3.2.
    EXPECT_EQ(display->textFor(-3.25f), "-3.2 dB");
    display->setStringConvert(runaway);
    // The display ends the text at its last byte, so a conversion filling all kTextCapacity bytes
    // shows kTextCapacity - 1 of them.
    EXPECT_EQ(display->textFor(0.0f), std::string(CParamDisplay::kTextCapacity - 1, 'x'));

    // Drawn: the text in the font colour over the back colour, or nothing
    // at all with the no-draw style.
    display->setStringConvert(percent);
    display->setValue(1.0f);
    display->setFontColor(kWhiteCColor);
    display->setBackColor(kBlackCColor);
    display->setFrameColor(kBlackCColor);
    for (int32_t style : {0, static_cast<int32_t>(kNoDrawStyle)}) {
        display->setStyle(style);
        // A blue canvas tells untouched pixels apart from the black back colour and frame.
        cairo_surface_t* image = qel::test::filledImage(60, 20, 0, 0, 255);
        {
            CDrawContext context(image);
            display->draw(&context);
        }
        int lit = 0;
        for (int x = 0; x < 60; ++x)
            lit += qel::test::pixelAt(image, x, 10).red > 128 ? 1 : 0;
        EXPECT_EQ(qel::test::pixelAt(image, 1, 1),
                  (style == 0 ? Pixel{0, 0, 0, 255} : Pixel{0, 0, 255, 255}));
        EXPECT_EQ(lit > 0, style == 0);
        cairo_surface_destroy(image);
    }
    display->forget();
}

TEST(TextEdit, AClickStartsEditingAndTheKeysEditTheTextAtTheCaret)
{
    Bench bench;
    auto* field = bench.add(new CTextEdit(kControlRect, &bench.editor, 9, "Init"));
    EXPECT_EQ(bench.key(0, 'a'), -1) << "not editing: keys are not used";
    bench.down(130, 130);
    EXPECT_TRUE(field->isTextEditing());
    EXPECT_EQ(bench.frame->getFocusView(), field);
    EXPECT_EQ(bench.window.log, Log{"take keyboard"});

    // The caret starts at the end of the text, so typing appends.
    bench.type("ial");
    EXPECT_EQ(field->getText(), "Initial");
    bench.key(VKEY_HOME);
    bench.key(VKEY_DELETE);
    bench.key(VKEY_RIGHT);
    bench.type("-");
    bench.key(VKEY_END);
    bench.key(VKEY_BACK);
    bench.key(VKEY_LEFT);
    bench.key(VKEY_LEFT);
    bench.key(VKEY_SPACE);
    bench.key(VKEY_NUMPAD0 + 7);
    EXPECT_EQ(bench.key(VKEY_F1), 1) << "every key belongs to the field while editing";
    // Trace: Home and Delete turn Initial into nitial, Right and - give n-itial, End and Back give
    // n-itia, two Lefts put the caret before ia, and Space and numpad 7 insert a space and 7.
    EXPECT_EQ(field->getText(), "n-it 7ia");
    // Keys typed during the edit reach the editor as nothing; only ending the edit is reported.
    EXPECT_EQ(bench.editor.take(), Log{});

    EXPECT_EQ(bench.key(VKEY_RETURN), 1);
    EXPECT_FALSE(field->isTextEditing());
    EXPECT_EQ(bench.frame->getFocusView(), nullptr);
    // Return commits the text and tells the editor once; the logged value is 0.
    EXPECT_EQ(bench.editor.take(), Log{"changed 9 0"});
    EXPECT_EQ(bench.window.log, (Log{"take keyboard", "return keyboard"}));
    char copy[CParamDisplay::kTextCapacity];
    field->getText(copy);
    EXPECT_STREQ(copy, "n-it 7ia");
}

TEST(TextEdit, EscapeKeepsTheOldTextAndAClickElsewhereEndsTheEditKeepingTheNewOne)
{
    Bench bench;
    auto* field = bench.add(new CTextEdit(kControlRect, &bench.editor, 9, "12.5"));
    bench.down(130, 130);
    bench.key(VKEY_BACK);
    // Escape ends the edit and restores the text from before it, without telling the editor.
    bench.key(VKEY_ESCAPE);
    EXPECT_EQ(field->getText(), "12.5");
    EXPECT_FALSE(field->isTextEditing());
    EXPECT_EQ(bench.editor.take(), Log{}) << "nothing to tell";

    bench.down(130, 130);
    bench.type("0");
    bench.down(10, 10);  // elsewhere
    EXPECT_FALSE(field->isTextEditing());
    // The click elsewhere ends the edit but keeps the new text, 12.5 with the typed 0 appended,
    // and tells the editor once.
    EXPECT_EQ(field->getText(), "12.50");
    EXPECT_EQ(bench.editor.take(), Log{"changed 9 0"});
    EXPECT_EQ(bench.window.log,
              (Log{"take keyboard", "return keyboard", "take keyboard", "return keyboard"}));

    // The field holds at most its length; removing it while editing ends the edit.
    bench.down(130, 130);
    for (int i = 0; i < 300; ++i)
        bench.key(0, 'x');
    // Keys past kMaxTextLength are dropped.
    EXPECT_EQ(field->getText().size(), CTextEdit::kMaxTextLength);
    // remember keeps the field alive after its removal so it can still be asked; with false the
    // frame does not forget it, so the two forget calls drop that reference and this one.
    field->remember();
    bench.frame->removeView(field, false);
    EXPECT_FALSE(field->isTextEditing());
    // Ending the edit on removal tells the editor once.
    EXPECT_EQ(bench.editor.take().size(), 1u);
    field->forget();
    field->forget();
}
