// The preset strip in an editor window under a private X server: the
// window's loop idles the product's editor without the host, and a click
// synthesised on the step switch reaches the bank.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "StripFixture.h"
#include "tests/toolkit/HostWindow.h"
#include "tests/toolkit/XvfbDisplay.h"

namespace qel::test {
namespace {

// The product's editor as the window sees it: 440 x 460, counting the idles
// its window's loop runs.
class WindowStripEditor : public StripEditor {
public:
    WindowStripEditor(CPresetSystemEffect* owner, const char* subKey) : StripEditor(owner, subKey)
    {
        rect = vst::ERect{0, 0, 460, 440};
    }
    void idle() override
    {
        StripEditor::idle();
        ++idles;
    }
    std::atomic<int> idles{0};
};

class PresetStripWindow : public PresetTestFixture {};

void clickAt(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
}

TEST_F(PresetStripWindow, TheLoopIdlesTheEditorAndAClickStepsThePreset)
{
    QEL_REQUIRE_DISPLAY();
    setenv("QEL_UI_SCALE", "1", 1);
    HostWindow host(440, 460);
    ASSERT_TRUE(host.valid());
    TestPresetProduct<WindowStripEditor> plugin(kAmbermill2);
    WindowStripEditor& editor = *plugin.presetEditor();
    ASSERT_EQ(plugin.dispatcher(vst::effEditOpen, 0, 0, host.parentHandle(), 0.0f), 1);
    const std::vector<Window> children = host.children();
    ASSERT_EQ(children.size(), 1u);
    Display* display = host.connection();
    ASSERT_TRUE(waitFor([&] { return isViewable(display, children[0]); }));

    // No host idle at all: the window's loop runs the editor's idle by
    // itself, every 50 ms on a quiet machine, later on a loaded one.
    const int before = editor.idles.load();
    EXPECT_TRUE(waitFor([&] { return editor.idles.load() - before >= 10; }));

    clickAt(display, 340, 451);  // the step switch's right half
    ASSERT_TRUE(waitFor([&] { return plugin.currentPresetIndex() == 1; }));
    std::string field;
    editor.withEditorLock([&] { field = editor.presetNameField()->getText(); });
    EXPECT_EQ(field, "Factory 2");

    // The host renames the program on its own thread while the loop draws.
    char hostName[] = "Renamed by the host";
    plugin.setProgramName(hostName);
    editor.withEditorLock([&] { field = editor.presetNameField()->getText(); });
    EXPECT_EQ(field, "Renamed by the host");

    plugin.dispatcher(vst::effEditClose, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(editor.presetNameField(), nullptr);
}

}  // namespace
}  // namespace qel::test
