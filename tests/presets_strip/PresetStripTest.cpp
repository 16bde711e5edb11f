// The preset strip on an offscreen frame: what each control does to the bank
// and the stored values, driven by synthetic mouse and key events.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "StripArtwork.h"
#include "StripFixture.h"
#include "presets/CPSKickButton.h"
#include "presets/CPSRockerSwitch.h"
#include "presets/CSaveLoadButton.h"
#include "tests/toolkit/StandInPrograms.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/MenuList.h"

namespace qel::test {
namespace {

using namespace VSTGUI;

// Adds nothing of its own; the strip helpers used below (openStrip, click, hover, control,
// fieldText, product, frame) all come from StripFixture and the fixtures under it.
class PresetStrip : public StripFixture {};

TEST_F(PresetStrip, OpensOnlyWithAFrameAndForgetsItsControlsAtClose)
{
    StripProduct plugin(kAmbermill2);
    StripEditor& editor = *plugin.presetEditor();
    // With no frame allowed, open must fail and leave no controls behind, and close after that
    // failed open must still be harmless.
    editor.withFrame = false;
    EXPECT_FALSE(editor.open(nullptr));
    EXPECT_EQ(editor.presetNameField(), nullptr);
    editor.close();

    editor.withFrame = true;
    ASSERT_TRUE(editor.open(nullptr));
    ASSERT_NE(editor.presetNameField(), nullptr);
    EXPECT_EQ(editor.presetNameField()->getText(), "Default");
    // 30 entries, one per preset of kAmbermill2.
    EXPECT_EQ(editor.presetMenu()->getNbEntries(), 30);
    editor.close();
    // Close drops the editor's control pointers, so later host calls cannot reach freed views.
    EXPECT_EQ(editor.presetNameField(), nullptr);
    EXPECT_EQ(editor.presetMenu(), nullptr);
    // A host rename while closed reaches the bank without a strip to show it.
    char name[] = "Renamed";
    // The rename lands on preset 0, the one the check reads back, while no strip is open to show
    // it.
    plugin.setProgramName(name);
    EXPECT_EQ(presetName(plugin, 0), "Renamed");
}

TEST_F(PresetStrip, ControlsSitAtTheirPlacesInEachProductsBand)
{
    struct Case {
        const ProductShape& shape;
        int32_t tagBase;
        double bandTop;
    };
    // Each product has its own tag base and band: Pebblemill's band starts at 360, 84 pixels above
    // the two Ambermill products at 444, while the horizontal places are shared.
    for (const Case& c : {Case{kAmbermill2, 59, 444}, Case{kAmbermill, 67, 444}, Case{kPebblemill, 66, 360}}) {
        SCOPED_TRACE(c.shape.name);
        openStrip(c.shape);
        EXPECT_EQ(editor().presetStripLayout().tagBase, c.tagBase);
        // For kAmbermill2 the step switch spans x 313..344 and y 444..458; the later tests click
        // at y 450 to land inside it.
        EXPECT_EQ(control(kPresetStepSwitch)->getViewSize(), CRect(313, c.bandTop, 344, c.bandTop + 14));
        EXPECT_EQ(control(kDefaultBankButton)->getViewSize(), CRect(32, c.bandTop + 2, 69, c.bandTop + 12));
        // The name field sits half a pixel higher and lower (443.5..458.5), and its back offset
        // equals its top-left, so it copies the editor background from the same place it covers.
        EXPECT_EQ(control(kPresetNameField)->getViewSize(), CRect(175, c.bandTop - 0.5, 292, c.bandTop + 14.5));
        EXPECT_EQ(control(kPresetNameField)->getBackOffset(), CPoint(175, c.bandTop - 0.5));
        EXPECT_EQ(control(kRecallMemoBButton)->getViewSize(), CRect(417, c.bandTop, 429, c.bandTop + 14));
        // Thirteen controls of the strip, nothing else in this frame.
        EXPECT_EQ(frame().getNbViews(), 13);
        // The editor is closed before the product is dropped, and openStrip builds a fresh product
        // for the next shape.
        product->presetEditor()->close();
        product.reset();
    }
}

TEST_F(PresetStrip, StepSwitchStepsByHalvesAndStopsAtBothEnds)
{
    struct Case {
        int32_t from;
        double x;  // 313..344: the centre 328.5 counts as the right half
        int32_t to;
    };
    // Left half steps down and right half steps up: 1 at x 314 goes to 0, 0 stays at 0, 29 stays
    // at 29 as the last of 30 presets, 328.5 is the right half and goes 5 to 6, and 328.4 goes 5
    // to 4.
    const Case cases[] = {{1, 314, 0}, {0, 314, 0}, {29, 343, 29}, {5, 328.5, 6}, {5, 328.4, 4}, {28, 340, 29}};
    openStrip(kAmbermill2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " at x " << c.x);
        product->selectPreset(c.from);
        click(CPoint(c.x, 450));
        EXPECT_EQ(product->currentPresetIndex(), c.to);
        // Parameter 1 must hold the new preset's factory value, proving the step applied the
        // preset and did not only move the index.
        EXPECT_EQ(product->engine[1], static_cast<float>(factoryValue(c.to, 1)));
        EXPECT_EQ(fieldText(), presetName(*product, c.to));
        EXPECT_EQ(editor().presetMenu()->getCurrentIndex(), c.to);
        EXPECT_EQ(control(kPresetStepSwitch)->getValue(), 0.0f) << "springs back at release";
    }
    // The wheel does not step presets.
    product->selectPreset(3);
    // x 330, y 450 is inside the switch, so only the wheel event itself is left untested by
    // position.
    frame().onWheel(CPoint(330, 450), 1.0f, 0);
    EXPECT_EQ(product->currentPresetIndex(), 3);
}

TEST_F(PresetStrip, StepSwitchShowsThePressedHalfWhateverItHovered)
{
    openStrip(kAmbermill2);
    auto* rocker = dynamic_cast<qel::CPSRockerSwitch*>(control(kPresetStepSwitch));
    ASSERT_NE(rocker, nullptr);
    // Frames: 0 idle, 1 hover left, 2 hover right, 3 pressed left, 4 pressed right.
    EXPECT_EQ(rocker->frameShown(), 0);
    hover(CPoint(340, 450));
    // x 340 is right of the centre 328.5, so hovering shows frame 2.
    EXPECT_EQ(rocker->frameShown(), 2);
    down(CPoint(340, 450));
    EXPECT_EQ(rocker->frameShown(), 4) << "pressed right after hovering right";
    CPoint dragged(315, 450);
    // Moving with the left button held is a drag; the press keeps frame 4 even though x 315 is on
    // the left half.
    frame().onMouseMoved(dragged, kLButton);
    EXPECT_EQ(rocker->frameShown(), 4) << "a press keeps its side while dragged";
    up(CPoint(315, 450));
    hover(CPoint(315, 450));
    EXPECT_EQ(rocker->frameShown(), 1);
    down(CPoint(315, 450));
    EXPECT_EQ(rocker->frameShown(), 3);
    up(CPoint(315, 450));
    // A point well outside the switch clears the hover back to frame 0.
    hover(CPoint(200, 300));
    EXPECT_EQ(rocker->frameShown(), 0);
}

TEST_F(PresetStrip, DefaultButtonsStoreOnADoubleClickAndClearWithControl)
{
    struct Case {
        PresetStripControl button;
        const char* valueName;
    };
    openStrip(kAmbermill2);
    for (const Case& c : {Case{kDefaultBankButton, PresetStore::kDefaultBank},
                          Case{kDefaultPresetButton, PresetStore::kDefaultPreset}}) {
        SCOPED_TRACE(c.valueName);
        // For kAmbermill2 this is configHome/Qel-sonics/Ambermill20/<valueName>, so the file's
        // presence tells whether the default was stored.
        const fs::path stored = valuePath(kAmbermill2, c.valueName);
        const CPoint where = centreOf(c.button);
        click(where);
        EXPECT_FALSE(fs::exists(stored)) << "a single click does nothing";
        auto* button = dynamic_cast<qel::CPSKickButton*>(control(c.button));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->frameShown(), 0);

        // Storing happens on the press of a double click, while the button shows its pressed frame
        // 2.
        down(where, kLButton | kDoubleClick);
        EXPECT_TRUE(fs::exists(stored)) << "a double click stores";
        EXPECT_EQ(button->frameShown(), 2);
        up(where);
        EXPECT_EQ(button->getValue(), 0.0f);
        click(where, kLButton | kDoubleClick | kControl);
        EXPECT_FALSE(fs::exists(stored)) << "Control with a double click clears";
        // The file was just removed, so this checks a right-button double click does not store it
        // again.
        click(where, kRButton | kDoubleClick);
        EXPECT_FALSE(fs::exists(stored)) << "the right button does nothing";
    }
}

TEST_F(PresetStrip, MemoryButtonsStoreAndRecallTheCurrentPresetOnASingleClick)
{
    openStrip(kAmbermill2);
    product->selectPreset(4);
    // Preset 4's parameter 1 is 0.25 when memo A is stored and 0.75 when memo B is stored; the 0.5
    // set afterwards must be overwritten by each recall.
    product->setParameter(1, 0.25f);
    click(centreOf(kStoreMemoAButton));
    product->setParameter(1, 0.75f);
    click(centreOf(kStoreMemoBButton));
    product->setParameter(1, 0.5f);

    click(centreOf(kRecallMemoAButton));
    // Recalling writes back into the current preset of the bank, not only into the engine.
    EXPECT_EQ(product->presetValue(4, 1), 0.25f);
    EXPECT_EQ(product->engine[1], 0.25f) << "applied at once";
    click(centreOf(kRecallMemoBButton));
    EXPECT_EQ(product->engine[1], 0.75f);
}

TEST_F(PresetStrip, ATypedNameIsCutTo24CharactersInTheBankTheFieldAndTheMenu)
{
    openStrip(kAmbermill2);
    product->selectPreset(3);
    editor().showPresetList();
    click(centreOf(kPresetNameField));
    vst::VstKeyCode end{0, vst::VKEY_END, 0};
    frame().onKeyDown(end);
    // Preset 3 is named "Factory 4", 9 characters, so 12 backspaces from the end empty the field
    // with some to spare.
    for (int i = 0; i < 12; ++i) {
        vst::VstKeyCode back{0, vst::VKEY_BACK, 0};
        frame().onKeyDown(back);
    }
    type("ThirtyCharacterPresetName_0123");
    pressReturn();
    // The 30 typed characters keep only their first 24: "ThirtyCharacter" (15) plus "PresetNam"
    // (9).
    EXPECT_EQ(presetName(*product, 3), "ThirtyCharacterPresetNam");
    EXPECT_EQ(fieldText(), "ThirtyCharacterPresetNam");
    EXPECT_EQ(menuTitle(), "ThirtyCharacterPresetNam");
    EXPECT_EQ(editor().presetMenu()->getCurrentIndex(), 3);

    // The host renames the program while the window is open.
    char hostName[] = "From the host";
    product->setProgramName(hostName);
    EXPECT_EQ(fieldText(), "From the host");
    EXPECT_EQ(menuTitle(), "From the host");

    // A 24-byte name from a file whose last UTF-8 character was cut short
    // shows without the broken rest.
    editor().showPresetName("Twenty-three bytes long\xC3");
    EXPECT_EQ(fieldText(), "Twenty-three bytes long");
    EXPECT_EQ(menuTitle(), "Twenty-three bytes long");
}

TEST_F(PresetStrip, AChunkFromTheHostShowsItsBankAndCurrentPresetAtOnce)
{
    // The chunk of another instance: preset 9 current, preset 4 renamed.
    StripProduct other(kAmbermill2, false);
    other.selectPreset(4);
    char renamed[] = "Chunk name";
    other.setProgramName(renamed);
    other.selectPreset(9);
    void* chunk = nullptr;
    const int32_t size = other.getChunk(&chunk, false);

    openStrip(kAmbermill2);
    // The test needs setChunk to return 0 for this chunk; field and menu must follow without any
    // further call from the test.
    ASSERT_EQ(product->setChunk(chunk, size, false), 0);
    EXPECT_EQ(fieldText(), presetName(*product, 9));
    EXPECT_EQ(editor().presetMenu()->getCurrentIndex(), 9);
    EXPECT_STREQ(editor().presetMenu()->getEntry(4)->getTitle(), "Chunk name");
    // Only the renamed entry changes title; entry 0, current before the chunk, must not take the
    // chunk's names.
    EXPECT_STREQ(editor().presetMenu()->getEntry(0)->getTitle(), "Default") << "the old current entry keeps its name";
}

TEST_F(PresetStrip, MenuListsThePresetsInColumnsWithTheCurrentOneChecked)
{
    struct Case {
        const ProductShape& shape;
        int32_t rows;
        int32_t columns;
    };
    // kAmbermill2's 30 presets fill 15 rows in 2 columns; Pebblemill's 13 fit a single column of
    // 13.
    for (const Case& c : {Case{kAmbermill2, 15, 2}, Case{kPebblemill, 13, 1}}) {
        SCOPED_TRACE(c.shape.name);
        openStrip(c.shape);
        product->selectPreset(2);
        editor().showPresetList();
        COptionMenu* menu = editor().presetMenu();
        EXPECT_EQ(menu->getNbEntries(), c.shape.presetCount);
        click(centreOf(kPresetMenu));
        ASSERT_TRUE(menu->isListOpen());
        const CRect list = menu->getListRect();
        // Height is rows of items plus a border above and below, so the row count is checked
        // through pixels.
        EXPECT_EQ(list.height(), c.rows * MenuList::kItemHeight + 2 * MenuList::kBorder);
        const double columnWidth = (list.width() - 2 * MenuList::kBorder) / c.columns;
        EXPECT_GT(columnWidth, 60.0) << "room for a name in each of " << c.columns << " columns";
        EXPECT_TRUE(menu->getEntry(2)->isChecked());
        EXPECT_FALSE(menu->getEntry(0)->isChecked());

        // Choosing the last preset (bottom of the last column) selects it.
        const int32_t last = c.shape.presetCount - 1;
        // The point lies in the middle of the last column and of row last % rows: for kAmbermill2,
        // 29 % 15 = 14, the bottom row of column 2; for Pebblemill, 12 % 13 = 12 in its only
        // column.
        const CPoint onLast(list.left + MenuList::kBorder + (c.columns - 0.5) * columnWidth,
                            list.top + MenuList::kBorder + ((last % c.rows) + 0.5) * MenuList::kItemHeight);
        click(onLast);
        EXPECT_FALSE(menu->isListOpen());
        EXPECT_EQ(product->currentPresetIndex(), last);
        EXPECT_EQ(product->engine[1], static_cast<float>(factoryValue(last, 1)));
        EXPECT_EQ(fieldText(), presetName(*product, last));
        product->presetEditor()->close();
        product.reset();
    }
}

// The coded picture's point a control drew at its top-left pixel.
Source drawnAtCorner(CControl* control)
{
    // 440 by 460 covers every strip band, including the name field's bottom edge at 458.5.
    cairo_surface_t* image = blankImage(440, 460);
    {
        CDrawContext context(image);
        control->draw(&context);
    }
    const CRect rect = control->getViewSize();
    // The name field's top 443.5 is rounded up to row 444, the first whole row it covers.
    const Source point = sourceAt(image, static_cast<int>(rect.left), static_cast<int>(std::ceil(rect.top)));
    cairo_surface_destroy(image);
    return point;
}

TEST_F(PresetStrip, EachButtonDrawsTheFrameOfItsStateInWholePixelFrames)
{
    openStrip(kAmbermill2);
    const auto frameDrawn = [](CControl* control) {
        const Source point = drawnAtCorner(control);
        EXPECT_EQ(point.x, 0);
        // Frames are stacked vertically at x 0, so a y that is a whole multiple of
        // kStripFrameHeight gives the frame number; any other y gives -1 and fails the check.
        return point.y % kStripFrameHeight == 0 ? point.y / kStripFrameHeight : -1;
    };
    for (PresetStripControl kick : {kDefaultBankButton, kDefaultPresetButton, kStoreMemoAButton, kStoreMemoBButton,
                                    kRecallMemoAButton, kRecallMemoBButton}) {
        SCOPED_TRACE(kick);
        CControl* button = control(kick);
        EXPECT_EQ(frameDrawn(button), 0);
        const CPoint where = centreOf(kick);
        hover(where);
        EXPECT_EQ(frameDrawn(button), 1);
        down(where, kLButton | kDoubleClick | kControl);  // clears the defaults; nothing is stored yet
        EXPECT_EQ(frameDrawn(button), 2);
        up(where);
        EXPECT_EQ(frameDrawn(button), 1);
        hover(CPoint(200, 200));
        EXPECT_EQ(frameDrawn(button), 0);
    }
    // File buttons have no press of their own here, so their pressed frame is checked by setting
    // the value directly.
    for (PresetStripControl file : {kLoadBankButton, kSaveBankButton, kLoadPresetButton, kSavePresetButton}) {
        SCOPED_TRACE(file);
        CControl* button = control(file);
        hover(centreOf(file));
        EXPECT_EQ(frameDrawn(button), 1);
        button->setValue(1.0f);  // as while it tells the editor
        EXPECT_EQ(frameDrawn(button), 2);
        button->setValue(0.0f);
        hover(CPoint(200, 200));
        EXPECT_EQ(frameDrawn(button), 0);
    }
    CControl* rocker = control(kPresetStepSwitch);
    hover(CPoint(340, 450));
    down(CPoint(340, 450));
    // Pressed on the right shows 4; after release the pointer still hovers the right half, hence
    // 2.
    EXPECT_EQ(frameDrawn(rocker), 4);
    up(CPoint(340, 450));
    EXPECT_EQ(frameDrawn(rocker), 2);

    // The name field draws the editor background under itself.
    const CRect field = control(kPresetNameField)->getViewSize();
    // The field's own position coming back as the drawn source shows it painted the background
    // from under itself.
    EXPECT_EQ(drawnAtCorner(control(kPresetNameField)),
              (Source{static_cast<int>(field.left), static_cast<int>(std::ceil(field.top))}));
}

// The file buttons run the dialog program found on PATH: a stand-in zenity
// that records its arguments and answers a path of the test's choosing.
class PresetStripFiles : public StripFixture {
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        if (const char* path = std::getenv("PATH"))
            savedPath = path;
        ::setenv("PATH", (programs.folder() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", savedPath.c_str(), 1);
        StripFixture::TearDown();
    }
    // The stand-in answers `answer` to the next dialog and keeps its arguments.
    void answerWith(const fs::path& answer)
    {
        // The script writes each argument on its own line into the arguments file, which is why
        // the title checks end in a newline, then prints the answer as the chosen path.
        programs.add("zenity", "printf '%s\\n' \"$@\" > '" + programs.pathOf("arguments") + "'; echo '" +
                                   answer.string() + "'");
    }
    std::string dialogArguments() { return StandInPrograms::readFile(programs.pathOf("arguments")); }
    // Idles the editor as its window's loop does until the dialog is done.
    bool finishDialog()
    {
        // A 20-second limit turns a dialog that never finishes into a failed assertion rather than
        // a hung test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (editor().presetPersistence().files().isDialogOpen()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // Each idle lets the editor poll the running dialog; the loop ends once the editor no
            // longer counts it as open.
            editor().idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    StandInPrograms programs;
    std::string savedPath;
};

TEST_F(PresetStripFiles, SavedPresetLoadsBackAndAPlainRightClickLoadsItByteReversed)
{
    openStrip(kAmbermill2);
    product->selectPreset(6);
    product->setParameter(1, 0.25f);
    // The answer has no extension; the saved file appears as Saved.qel.
    answerWith(files / "Saved");
    click(centreOf(kSavePresetButton));
    ASSERT_TRUE(finishDialog());
    EXPECT_NE(dialogArguments().find("--title=Save preset\n"), std::string::npos) << dialogArguments();
    const fs::path saved = files / "Saved.qel";
    ASSERT_TRUE(fs::exists(saved));
    // 197 bytes: a 5-byte header plus one record of 24 name bytes and 4 per parameter, 24 + 4 × 42
    // = 192.
    EXPECT_EQ(fs::file_size(saved), kAmbermill2.presetImageSize);

    struct Case {
        int32_t buttons;
        bool reversed;
    };
    // Only a plain right click asks for the endian-reversed load; Shift or Control with the right
    // button loads normally.
    for (const Case& c : {Case{kLButton, false}, Case{kRButton | kShift, false}, Case{kRButton, true},
                          Case{kRButton | kControl, false}}) {
        SCOPED_TRACE(testing::Message() << "buttons " << c.buttons);
        // Parameter 1 is set to 0.5 first, so a load that did nothing would fail the 0.25 check.
        product->setParameter(1, 0.5f);
        answerWith(saved);
        click(centreOf(kLoadPresetButton), c.buttons);
        ASSERT_TRUE(finishDialog());
        EXPECT_NE(dialogArguments().find(c.reversed ? "--title=Load preset (endian-reversed)\n"
                                                    : "--title=Load preset\n"),
                  std::string::npos)
            << dialogArguments();
        if (c.reversed)
            EXPECT_NE(product->presetValue(6, 1), 0.25f);
        else
            EXPECT_EQ(product->presetValue(6, 1), 0.25f);
    }
}

TEST_F(PresetStripFiles, BankButtonsSaveAndLoadTheWholeBankAndShowItsNames)
{
    openStrip(kAmbermill2);
    product->selectPreset(1);
    char name[] = "Bank name";
    product->setProgramName(name);
    answerWith(files / "Whole");
    // A right click on Save bank still saves the bank, as the dialog title shows.
    click(centreOf(kSaveBankButton), kRButton);
    ASSERT_TRUE(finishDialog());
    EXPECT_NE(dialogArguments().find("--title=Save bank\n"), std::string::npos) << dialogArguments();
    const fs::path saved = files / "Whole.qeb";
    ASSERT_TRUE(fs::exists(saved));
    // 5765 bytes: the 5-byte header plus 30 records of 192 bytes.
    EXPECT_EQ(fs::file_size(saved), kAmbermill2.bankImageSize);

    char other[] = "Other";
    // Renaming after the save lets the load prove it restored "Bank name".
    product->setProgramName(other);
    answerWith(saved);
    click(centreOf(kLoadBankButton));
    ASSERT_TRUE(finishDialog());
    EXPECT_EQ(presetName(*product, 1), "Bank name");
    // A bank read selects its first preset, and the strip shows the new list.
    EXPECT_EQ(product->currentPresetIndex(), 0);
    EXPECT_EQ(fieldText(), "Default");
    EXPECT_STREQ(editor().presetMenu()->getEntry(1)->getTitle(), "Bank name");
}

TEST_F(PresetStripFiles, ClosingTheWindowAbandonsAnOpenDialog)
{
    openStrip(kAmbermill2);
    programs.add("zenity", "exec /bin/sleep 60");
    click(centreOf(kLoadPresetButton));
    EXPECT_TRUE(editor().presetPersistence().files().isDialogOpen());
    editor().close();
    // Closing the window must end the running dialog, or the next button press would find one
    // still open.
    EXPECT_FALSE(editor().presetPersistence().files().isDialogOpen());
    // Opened again, the buttons work again.
    ASSERT_TRUE(editor().open(nullptr));
    answerWith(files / "Again");
    click(centreOf(kSavePresetButton));
    ASSERT_TRUE(finishDialog());
    EXPECT_TRUE(fs::exists(files / "Again.qel"));
}

}  // namespace
}  // namespace qel::test
