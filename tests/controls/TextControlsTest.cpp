/*
 * Checks three text controls placed in a ControlBench frame. The entry tests open CMyTextEdit for
 * a target tag and feed it keys through the frame's onKeyDown. They end each entry with Return,
 * Escape or a focus change, then compare the editor's log, drained by take(), with the expected
 * begin, changed, end and commit lines. The drawing tests paint a CBackDisplay and a CLabel2 into
 * blank cairo images and count the changed pixels.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CodedArtwork.h"
#include "ControlBench.h"
#include "controls/CBackDisplay.h"
#include "controls/CLabel2.h"
#include "controls/CMyTextEdit.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CDrawContext.h"

using namespace VSTGUI;

namespace qel::test {
namespace {

constexpr int32_t kEntryTag = 58;

struct EntryBench : ControlBench {
    EntryBench()
    {
        // Begin, changed and end lines name this field's tag 58, while commit lines name the
        // target tag given to beginValueEntry.
        field = add(new CMyTextEdit(CRect(150, 280, 207, 298), &editor, kEntryTag, "", nullptr, 0));
        // The point (10, 10) used by down() lies here, outside the field at (150, 280)-(207, 298).
        add(new CControl(CRect(0, 0, 50, 50), nullptr, 1));  // somewhere else to click
    }
    void key(unsigned char virt, int32_t character = 0)
    {
        // Typed characters go in the character slot with virt 0, while special keys such as
        // VKEY_RETURN go in virt with character 0.
        VstKeyCode code{character, virt, 0};
        frame->onKeyDown(code);
    }
    void type(const char* text)
    {
        for (const char* c = text; *c != '\0'; ++c)
            key(0, *c);
    }
    CMyTextEdit* field;
};

TEST(ValueEntryField, CommitsTheTypedTextForTheTargetTagOncePerEntry)
{
    EntryBench bench;
    EXPECT_EQ(bench.field->getTargetTag(), -1);
    bench.field->beginValueEntry(12);
    EXPECT_EQ(bench.field->getTargetTag(), 12);
    EXPECT_TRUE(bench.field->isTextEditing());
    EXPECT_EQ(bench.frame->getFocusView(), bench.field);
    bench.type("-3.5");
    bench.key(qel::vst::VKEY_RETURN);
    EXPECT_EQ(bench.field->getTargetTag(), -1);
    EXPECT_FALSE(bench.field->isTextEditing());
    EXPECT_EQ(bench.editor.take(), (Log{"begin 58", "changed 58 0", "end 58", "commit 12 -3.5"}));

    // Ended by a click elsewhere; a second loss of focus commits nothing.
    bench.field->beginValueEntry(3);
    // beginValueEntry keeps the field's text, so "7" is appended to "-3.5" and the commit carries
    // "-3.57".
    bench.type("7");
    bench.down(10, 10);
    bench.field->looseFocus();
    bench.frame->setFocusView(nullptr);
    EXPECT_EQ(bench.editor.take(), (Log{"begin 58", "changed 58 0", "end 58", "commit 3 -3.57"}));
}

TEST(ValueEntryField, EscapeClosesWithoutCommitAndTheLastTagWins)
{
    EntryBench bench;
    bench.field->beginValueEntry(4);
    bench.type("9");
    // Escape closes the bracket with no commit, and the typed "9" yields no changed line.
    bench.key(qel::vst::VKEY_ESCAPE);
    EXPECT_EQ(bench.field->getTargetTag(), -1);
    EXPECT_EQ(bench.editor.take(), (Log{"begin 58", "end 58"}));

    // Reopened for another parameter while open: one bracket, the last tag.
    bench.field->beginValueEntry(5);
    // A second call into an open entry adds no second begin and only retargets, so the commit
    // names tag 6.
    bench.field->beginValueEntry(6);
    bench.type("1");
    bench.key(qel::vst::VKEY_RETURN);
    EXPECT_EQ(bench.editor.take(), (Log{"begin 58", "changed 58 0", "end 58", "commit 6 1"}));

    // Clicked into directly, the field is plain text: no entry to commit.
    bench.down(160, 285);
    bench.type("2");
    bench.key(qel::vst::VKEY_RETURN);
    EXPECT_EQ(bench.editor.take(), (Log{"changed 58 0"}));
}

TEST(ValueEntryField, AnEditThatTheEditorBeganAndFocusedEndsWithTheEntry)
{
    EntryBench bench;
    // The entry must not bracket this outer edit again, and Return must end it too, as isEditing
    // shows.
    bench.field->beginEdit();
    bench.frame->setFocusView(bench.field);
    bench.field->beginValueEntry(8);
    bench.type("4");
    bench.key(qel::vst::VKEY_RETURN);
    EXPECT_FALSE(bench.field->isEditing());
    EXPECT_EQ(bench.editor.take(), (Log{"begin 58", "changed 58 0", "end 58", "commit 8 4"}));
}

TEST(BackDisplay, PaintsThePanelPixelsBehindItsText)
{
    auto* panel = new CBitmap(kCentreKnobStrip);
    auto* display = new CBackDisplay(CRect(120, 428, 165, 438), panel);
    panel->forget();
    // With the offset equal to the display's origin, display pixel (x, y) takes panel pixel (x,
    // y).
    display->setBackOffset(CPoint(120, 428));
    // The converter ignores the value, so there is always text to draw.
    display->setStringConvert([](float, char* text) { std::strcpy(text, "888"); });
    display->setFontColor(MakeCColor(0, 0, 0));
    cairo_surface_t* image = blankImage(200, 450);
    CDrawContext context(image);
    display->draw(&context);
    EXPECT_EQ(sourceAt(image, 120, 428), (Source{120, 428}));
    EXPECT_EQ(sourceAt(image, 164, 437), (Source{164, 437}));
    // This pixel lies one to the left of the rectangle and must stay the blank image's black.
    EXPECT_EQ(rgbAt(image, 119, 428), (Rgb{0, 0, 0}));
    int textPixels = 0;
    for (int x = 120; x < 165; ++x)
        for (int y = 428; y < 438; ++y)
            textPixels += sourceAt(image, x, y) != (Source{x, y});
    EXPECT_GT(textPixels, 10);
    cairo_surface_destroy(image);
    display->forget();
}

// Dark pixels inside and outside the label's rectangle on a white image.
std::pair<int, int> darkPixels(CLabel2* label)
{
    cairo_surface_t* image = blankImage(60, 30);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    CDrawContext context(image);
    // The font colour is white on a white image, so dark pixels appear only if the label draws in
    // a colour of its own.
    context.setFontColor(kWhiteCColor);
    label->draw(&context);
    std::pair<int, int> dark{0, 0};
    for (int x = 0; x < 60; ++x) {
        for (int y = 0; y < 30; ++y) {
            // This is the labels' rectangle: x from 10 to 49, y from 10 to 19.
            const bool inside = x >= 10 && x < 50 && y >= 10 && y < 20;
            if (rgbAt(image, x, y).red < 128)
                ++(inside ? dark.first : dark.second);
        }
    }
    cairo_surface_destroy(image);
    return dark;
}

TEST(Label, DrawsItsTextInBlackWithoutBackground)
{
    static const char version[] = "v2.5.1";
    auto* label = new CLabel2(CRect(10, 10, 50, 20), version);
    EXPECT_EQ(label->getLabelText(), version);  // the creator's string, not a copy
    const auto [inside, outside] = darkPixels(label);
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
    EXPECT_FALSE(label->isDirty());
    label->forget();

    // A null text draws nothing.
    auto* empty = new CLabel2(CRect(10, 10, 50, 20), nullptr);
    EXPECT_EQ(darkPixels(empty), (std::pair<int, int>{0, 0}));
    empty->forget();
}

}  // namespace
}  // namespace qel::test
