// The editor binding under any opcode order a host may send: close without
// open and twice, idle and keys while closed, a display that cannot be
// opened, the parent destroyed under the open editor, and the plug-in
// closed while its editor is open. None of them crashes, leaves a window or
// raises an X error the host's connection sees.
// gtest first: Xlib's macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "host/AudioEffectX.h"
#include "tests/toolkit/HostWindow.h"
#include "tests/toolkit/XvfbDisplay.h"
#include "toolkit/AEffGUIEditor.h"
#include "toolkit/CDrawContext.h"

namespace qel::test {
namespace {

using namespace VSTGUI;

intptr_t answerHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == vst::audioMasterVersion ? vst::kVstVersion : 0;
}

// A frame of 120 x 80 that counts what the binding does to it.
class CountingEditor : public AEffGUIEditor {
public:
    explicit CountingEditor(AudioEffect* owner) : AEffGUIEditor(owner) { rect = vst::ERect{0, 0, 80, 120}; }
    bool open(void* parent) override
    {
        AEffGUIEditor::open(parent);
        frame = new CFrame(CRect(0, 0, 120, 80), parent, this);
        frame->setBackgroundColor(MakeCColor(0, 128, 0));
        ++opens;
        return true;
    }
    void close() override
    {
        ++closes;
        AEffGUIEditor::close();
    }
    int opens = 0;
    int closes = 0;
};

class CountingPlugin : public AudioEffectX {
public:
    CountingPlugin() : AudioEffectX(answerHost, 1, 1) { editor = new CountingEditor(this); }
    CountingEditor* editor;
};

intptr_t dispatch(CountingPlugin& plugin, int32_t opcode, intptr_t value = 0, void* ptr = nullptr,
                  float opt = 0.0f)
{
    return plugin.dispatcher(opcode, 0, value, ptr, opt);
}

class GuiEditorOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (XvfbDisplay::name().empty())
            GTEST_SKIP() << "Xvfb could not be started on this machine";
        setenv("QEL_UI_SCALE", "1", 1);
    }
};

TEST_F(GuiEditorOrder, RequestsOutOfOrderDoNothingHarmful)
{
    HostWindow host;
    ASSERT_TRUE(host.valid());
    CountingPlugin plugin;
    // Everything before any open.
    dispatch(plugin, vst::effEditClose);
    dispatch(plugin, vst::effEditIdle);
    EXPECT_EQ(dispatch(plugin, vst::effEditKeyDown, vst::VKEY_UP), 0);
    EXPECT_EQ(dispatch(plugin, vst::effEditKeyUp, vst::VKEY_UP), 0);
    vst::ERect* rect = nullptr;
    ASSERT_EQ(dispatch(plugin, vst::effEditGetRect, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, 120);
    EXPECT_EQ(plugin.editor->closes, 0) << "nothing was open to close";

    // Closed twice after one open; idle, keys and the rectangle afterwards.
    ASSERT_EQ(dispatch(plugin, vst::effEditOpen, 0, host.parentHandle()), 1);
    dispatch(plugin, vst::effEditClose);
    dispatch(plugin, vst::effEditClose);
    EXPECT_EQ(plugin.editor->closes, 1);
    EXPECT_FALSE(plugin.editor->isOpen());
    EXPECT_EQ(plugin.editor->getFrame(), nullptr);
    dispatch(plugin, vst::effEditIdle);
    EXPECT_EQ(dispatch(plugin, vst::effEditKeyDown, vst::VKEY_UP), 0);
    ASSERT_EQ(dispatch(plugin, vst::effEditGetRect, 0, &rect), 1);
    EXPECT_EQ(rect->bottom - rect->top, 80);
    EXPECT_TRUE(host.children().empty());

    // And it opens again as before.
    ASSERT_EQ(dispatch(plugin, vst::effEditOpen, 0, host.parentHandle()), 1);
    EXPECT_EQ(host.children().size(), 1u);
    dispatch(plugin, vst::effEditClose);
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

TEST_F(GuiEditorOrder, ADisplayThatCannotBeOpenedMakesOpenAnswerNothing)
{
    HostWindow host;
    ASSERT_TRUE(host.valid());
    CountingPlugin plugin;
    const std::string display = std::getenv("DISPLAY");
    setenv("DISPLAY", ":9999", 1);
    const intptr_t opened = dispatch(plugin, vst::effEditOpen, 0, host.parentHandle());
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(plugin.editor->isOpen());
    EXPECT_EQ(plugin.editor->getFrame(), nullptr) << "what the product built is released";
    EXPECT_TRUE(host.children().empty());
    dispatch(plugin, vst::effEditIdle);
    dispatch(plugin, vst::effEditClose);
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

TEST_F(GuiEditorOrder, TheParentDestroyedUnderTheOpenEditor)
{
    HostWindow host;
    ASSERT_TRUE(host.valid());
    CountingPlugin plugin;
    ASSERT_EQ(dispatch(plugin, vst::effEditOpen, 0, host.parentHandle()), 1);
    dispatch(plugin, vst::effEditIdle);
    host.destroy();
    // The host goes on idling and sending keys before it closes the editor.
    for (int tick = 0; tick < 5; ++tick) {
        dispatch(plugin, vst::effEditIdle);
        dispatch(plugin, vst::effEditKeyDown, vst::VKEY_UP);
    }
    dispatch(plugin, vst::effEditClose);
    EXPECT_FALSE(plugin.editor->isOpen());
    // A new parent later works as before.
    HostWindow next;
    ASSERT_EQ(dispatch(plugin, vst::effEditOpen, 0, next.parentHandle()), 1);
    EXPECT_EQ(next.children().size(), 1u);
    dispatch(plugin, vst::effEditClose);
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

TEST_F(GuiEditorOrder, ClosingThePlugInClosesItsOpenEditor)
{
    HostWindow host;
    ASSERT_TRUE(host.valid());
    CountingPlugin plugin;
    ASSERT_EQ(dispatch(plugin, vst::effEditOpen, 0, host.parentHandle()), 1);
    dispatch(plugin, vst::effClose);
    EXPECT_EQ(plugin.editor->closes, 1);
    EXPECT_FALSE(plugin.editor->isOpen());
    EXPECT_TRUE(host.children().empty());
    dispatch(plugin, vst::effEditClose);
    EXPECT_EQ(plugin.editor->closes, 1);
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

}  // namespace
}  // namespace qel::test
