// The preset strip on an offscreen frame: what each control does to the bank
// and the stored values, driven by synthetic mouse and key events.
#include <gtest/gtest.h>

#include "StripFixture.h"
#include "presets/CPSKickButton.h"
#include "presets/CPSRockerSwitch.h"
#include "presets/CSaveLoadButton.h"

namespace qel::test {
namespace {

using namespace VSTGUI;

class PresetStrip : public StripFixture {};

TEST_F(PresetStrip, OpensOnlyWithAFrameAndForgetsItsControlsAtClose)
{
    StripProduct plugin(kAmbermill2);
    StripEditor& editor = *plugin.presetEditor();
    editor.withFrame = false;
    EXPECT_FALSE(editor.open(nullptr));
    EXPECT_EQ(editor.presetNameField(), nullptr);
    editor.close();

    editor.withFrame = true;
    ASSERT_TRUE(editor.open(nullptr));
    ASSERT_NE(editor.presetNameField(), nullptr);
    EXPECT_EQ(editor.presetNameField()->getText(), "Default");
    EXPECT_EQ(editor.presetMenu()->getNbEntries(), 30);
    editor.close();
    EXPECT_EQ(editor.presetNameField(), nullptr);
    EXPECT_EQ(editor.presetMenu(), nullptr);
    // A host rename while closed reaches the bank without a strip to show it.
    char name[] = "Renamed";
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
    for (const Case& c : {Case{kAmbermill2, 59, 444}, Case{kAmbermill, 67, 444}, Case{kPebblemill, 66, 360}}) {
        SCOPED_TRACE(c.shape.name);
        openStrip(c.shape);
        EXPECT_EQ(editor().presetStripLayout().tagBase, c.tagBase);
        EXPECT_EQ(control(kPresetStepSwitch)->getViewSize(), CRect(313, c.bandTop, 344, c.bandTop + 14));
        EXPECT_EQ(control(kDefaultBankButton)->getViewSize(), CRect(32, c.bandTop + 2, 69, c.bandTop + 12));
        EXPECT_EQ(control(kPresetNameField)->getViewSize(), CRect(175, c.bandTop - 0.5, 292, c.bandTop + 14.5));
        EXPECT_EQ(control(kPresetNameField)->getBackOffset(), CPoint(175, c.bandTop - 0.5));
        EXPECT_EQ(control(kRecallMemoBButton)->getViewSize(), CRect(417, c.bandTop, 429, c.bandTop + 14));
        // Thirteen controls of the strip, nothing else in this frame.
        EXPECT_EQ(frame().getNbViews(), 13);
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
    const Case cases[] = {{1, 314, 0}, {0, 314, 0}, {29, 343, 29}, {5, 328.5, 6}, {5, 328.4, 4}, {28, 340, 29}};
    openStrip(kAmbermill2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " at x " << c.x);
        product->selectPreset(c.from);
        click(CPoint(c.x, 450));
        EXPECT_EQ(product->currentPresetIndex(), c.to);
        EXPECT_EQ(product->engine[1], static_cast<float>(factoryValue(c.to, 1)));
        EXPECT_EQ(fieldText(), presetName(*product, c.to));
        EXPECT_EQ(editor().presetMenu()->getCurrentIndex(), c.to);
        EXPECT_EQ(control(kPresetStepSwitch)->getValue(), 0.0f) << "springs back at release";
    }
    // The wheel does not step presets.
    product->selectPreset(3);
    frame().onWheel(CPoint(330, 450), 1.0f, 0);
    EXPECT_EQ(product->currentPresetIndex(), 3);
}

TEST_F(PresetStrip, StepSwitchShowsThePressedHalfWhateverItHovered)
{
    openStrip(kAmbermill2);
    auto* rocker = dynamic_cast<qel::CPSRockerSwitch*>(control(kPresetStepSwitch));
    ASSERT_NE(rocker, nullptr);
    EXPECT_EQ(rocker->frameShown(), 0);
    hover(CPoint(340, 450));
    EXPECT_EQ(rocker->frameShown(), 2);
    down(CPoint(340, 450));
    EXPECT_EQ(rocker->frameShown(), 4) << "pressed right after hovering right";
    CPoint dragged(315, 450);
    frame().onMouseMoved(dragged, kLButton);
    EXPECT_EQ(rocker->frameShown(), 4) << "a press keeps its side while dragged";
    up(CPoint(315, 450));
    hover(CPoint(315, 450));
    EXPECT_EQ(rocker->frameShown(), 1);
    down(CPoint(315, 450));
    EXPECT_EQ(rocker->frameShown(), 3);
    up(CPoint(315, 450));
    hover(CPoint(200, 300));
    EXPECT_EQ(rocker->frameShown(), 0);
}

}  // namespace
}  // namespace qel::test
