// The editor binding as a host drives it: a frame with a few views opened
// through the dispatcher inside a parent window the test makes on a private
// X server, drawn, clicked and typed at with synthesised input, and closed.
// gtest first: Xlib's macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "host/AudioEffectX.h"
#include "tests/toolkit/HostWindow.h"
#include "tests/toolkit/XvfbDisplay.h"
#include "toolkit/AEffGUIEditor.h"
#include "toolkit/CControlListener.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CKickButton.h"
#include "toolkit/CKnob.h"

namespace qel::test {
namespace {

using namespace VSTGUI;

// Host callbacks may come from the editor's loop thread: recorded under a lock.
struct HostLog {
    // One lock guards the calls and both sizes, because recordHostCall may run on the editor's
    // loop thread while the test reads them.
    std::mutex lock;
    std::vector<std::pair<int32_t, int32_t>> calls;  // opcode, index
    // These hold the last audioMasterSizeWindow request: the width comes in index and the height
    // in value.
    intptr_t sizeWidth = 0;
    intptr_t sizeHeight = 0;

    int count(int32_t opcode)
    {
        std::lock_guard<std::mutex> guard(lock);
        int n = 0;
        for (const auto& call : calls)
            n += call.first == opcode ? 1 : 0;
        return n;
    }
    // Only the calls are cleared; the sizes keep their last values. SetUp calls this before every
    // test.
    void reset()
    {
        std::lock_guard<std::mutex> guard(lock);
        calls.clear();
    }
};

// A single log is shared by every TestPlugin, because recordHostCall ignores the AEffect it is
// given.
HostLog hostLog;

intptr_t recordHostCall(vst::AEffect*, int32_t opcode, int32_t index, intptr_t value, void*, float)
{
    std::lock_guard<std::mutex> guard(hostLog.lock);
    // Version queries are answered without being logged, so the counts cover only the other host
    // calls.
    if (opcode == vst::audioMasterVersion)
        return vst::kVstVersion;
    hostLog.calls.emplace_back(opcode, index);
    if (opcode == vst::audioMasterSizeWindow) {
        hostLog.sizeWidth = index;
        hostLog.sizeHeight = value;
    }
    return 0;
}

// A plain red square.
class Swatch : public CView {
public:
    using CView::CView;
    void draw(CDrawContext* context) override
    {
        context->setFillColor(MakeCColor(255, 0, 0));
        context->fillRect(size);
        // The dirty flag is cleared once the square is filled.
        setDirty(false);
    }
};

// 200 x 100: a swatch at (0,0)-(50,50), a kick button (tag 1) at
// (60,0)-(110,50) and a knob (tag 2) at (120,0)-(170,50).
class TestEditor : public AEffGUIEditor, public CControlListener {
public:
    // ERect is ordered top, left, bottom, right, so {0, 0, 100, 200} is 200 wide and 100 high, the
    // size effEditGetRect reports before any open.
    explicit TestEditor(AudioEffect* owner) : AEffGUIEditor(owner) { rect = vst::ERect{0, 0, 100, 200}; }

    bool open(void* parent) override
    {
        // The base open runs first, then the frame is built in the parent. opens counts every
        // call, including the one with a bad parent, where the open as a whole answers 0.
        AEffGUIEditor::open(parent);
        frame = new CFrame(CRect(0, 0, 200, 100), parent, this);
        frame->setBackgroundColor(MakeCColor(0, 0, 255));
        frame->addView(new Swatch(CRect(0, 0, 50, 50)));
        frame->addView(new CKickButton(CRect(60, 0, 110, 50), this, 1, nullptr));
        knob = new CKnob(CRect(120, 0, 170, 50), this, 2, nullptr, nullptr);
        // The down arrow lowers the knob's parameter by this same 0.25, as the key test checks.
        knob->setWheelInc(0.25f);
        frame->addView(knob);
        ++opens;
        return true;
    }
    void close() override
    {
        // The pointer is cleared so that none into the closed frame's views remains; the first
        // test checks it is null after effEditClose.
        knob = nullptr;
        AEffGUIEditor::close();
    }
    void idle() override
    {
        // idles grows without the host's effEditIdle, and the counters are atomic because the test
        // thread reads them while the loop thread writes them.
        AEffGUIEditor::idle();
        ++idles;
    }
    void valueChanged(CControl* control) override
    {
        ++changes;
        // Every change is forwarded as automation. A kick button click yields two changes, so the
        // host sees two automate calls between one begin edit and one end edit.
        if (effect != nullptr)
            effect->setParameterAutomated(control->getTag(), control->getValue());
    }

    CKnob* knob = nullptr;
    std::atomic<int> opens{0};
    std::atomic<int> idles{0};
    std::atomic<int> changes{0};
};

class TestPlugin : public AudioEffectX {
public:
    // The plug-in has 1 program and 4 parameters; setParameter ignores indexes outside 0..3, and
    // getParameter answers 0 for them.
    TestPlugin() : AudioEffectX(recordHostCall, 1, 4) { editor = new TestEditor(this); }
    void setParameter(int32_t index, float value) override
    {
        if (index >= 0 && index < 4)
            values[index] = value;
    }
    float getParameter(int32_t index) override
    {
        return index >= 0 && index < 4 ? values[index].load() : 0.0f;
    }
    TestEditor* editor;
    std::atomic<float> values[4]{};
};

intptr_t dispatch(TestPlugin& plugin, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                  void* ptr = nullptr, float opt = 0.0f)
{
    return plugin.dispatcher(opcode, index, value, ptr, opt);
}

// The count includes "." and "..", so only comparisons between counts mean anything. A folder that
// cannot be opened counts 0.
std::size_t entriesIn(const char* folder)
{
    std::size_t count = 0;
    if (DIR* directory = opendir(folder)) {
        while (readdir(directory) != nullptr)
            ++count;
        closedir(directory);
    }
    return count;
}

class GuiEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A scale of 1 makes frame coordinates equal device pixels, so pixel checks can use view
        // coordinates.
        setenv("QEL_UI_SCALE", "1", 1);
        hostLog.reset();
    }
};

void click(Display* display, int x, int y)
{
    // Screen -1 moves the pointer on the current screen. XSync makes sure the server has the press
    // and release before the function returns.
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
}

}  // namespace

TEST_F(GuiEditor, OpensInTheParentDrawsTakesClicksAndKeysAndCloses)
{
    QEL_REQUIRE_DISPLAY();
    HostWindow host;
    ASSERT_TRUE(host.valid());
    TestPlugin plugin;

    // The rectangle is known before the first open.
    vst::ERect* rect = nullptr;
    ASSERT_EQ(dispatch(plugin, vst::effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right - rect->left, 200);
    EXPECT_EQ(rect->bottom - rect->top, 100);

    ASSERT_EQ(dispatch(plugin, vst::effEditOpen, 0, 0, host.parentHandle()), 1);
    std::vector<Window> children = host.children();
    ASSERT_EQ(children.size(), 1u);
    Display* display = host.connection();
    ASSERT_TRUE(waitFor([&] { return windowPixel(display, children[0], 10, 10) == 0xff0000; }))
        << "the swatch is drawn";
    EXPECT_EQ(windowPixel(display, children[0], 190, 90), 0x0000ffu) << "the frame's background";
    ASSERT_TRUE(waitFor([&] { return plugin.editor->idles.load() >= 3; })) << "idles without the host";

    // A click on the kick button: the listener hears of it, and the host's
    // begin edit, automation and end edit come with the host's idle.
    click(display, 80, 20);
    ASSERT_TRUE(waitFor([&] { return plugin.editor->changes.load() == 2; }));
    dispatch(plugin, vst::effEditIdle);
    EXPECT_EQ(hostLog.count(vst::audioMasterBeginEdit), 1);
    EXPECT_EQ(hostLog.count(vst::audioMasterAutomate), 2);
    EXPECT_EQ(hostLog.count(vst::audioMasterEndEdit), 1);

    // A click on the knob gives it the keys; the arrows are used, others not.
    click(display, 145, 2);
    ASSERT_TRUE(waitFor([&] { return plugin.editor->changes.load() >= 3; }));
    const float before = plugin.getParameter(2);
    // The key code travels in value. VKEY_DOWN is used and answers 1, while F1 and any key-up
    // answer 0.
    EXPECT_EQ(dispatch(plugin, vst::effEditKeyDown, 0, vst::VKEY_DOWN, nullptr, 0.0f), 1);
    EXPECT_NEAR(plugin.getParameter(2), before - 0.25f, 1e-6);
    EXPECT_EQ(dispatch(plugin, vst::effEditKeyDown, 0, vst::VKEY_F1, nullptr, 0.0f), 0);
    EXPECT_EQ(dispatch(plugin, vst::effEditKeyUp, 0, vst::VKEY_DOWN, nullptr, 0.0f), 0);

    dispatch(plugin, vst::effEditClose);
    EXPECT_TRUE(host.children().empty());
    EXPECT_EQ(plugin.editor->knob, nullptr);
    // Closed: keys and idles reach nothing.
    EXPECT_EQ(dispatch(plugin, vst::effEditKeyDown, 0, vst::VKEY_DOWN, nullptr, 0.0f), 0);
    dispatch(plugin, vst::effEditIdle);
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

TEST_F(GuiEditor, EffCloseAndDestructionCloseAnOpenEditorFirst)
{
    QEL_REQUIRE_DISPLAY();
    HostWindow host;
    ASSERT_TRUE(host.valid());
    {
        TestPlugin plugin;
        ASSERT_EQ(dispatch(plugin, vst::effEditOpen, 0, 0, host.parentHandle()), 1);
        ASSERT_EQ(host.children().size(), 1u);
        // effClose must close the open editor and remove its window. The reopen that follows is
        // then left open for the plug-in's destructor to close.
        dispatch(plugin, vst::effClose);
        EXPECT_FALSE(plugin.editor->isOpen());
        EXPECT_TRUE(host.children().empty());
        ASSERT_EQ(dispatch(plugin, vst::effEditOpen, 0, 0, host.parentHandle()), 1);
    }  // deleted while open
    EXPECT_TRUE(host.children().empty());
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

TEST_F(GuiEditor, ABadParentOpensNothingAndLeavesNothing)
{
    QEL_REQUIRE_DISPLAY();
    TestPlugin plugin;
    // An address that names no window makes open answer 0. opens == 1 shows TestEditor::open still
    // ran, and its frame was released.
    EXPECT_EQ(dispatch(plugin, vst::effEditOpen, 0, 0, reinterpret_cast<void*>(0x7ffffff0)), 0);
    EXPECT_FALSE(plugin.editor->isOpen());
    EXPECT_EQ(plugin.editor->getFrame(), nullptr);
    EXPECT_EQ(plugin.editor->opens.load(), 1);
    dispatch(plugin, vst::effEditClose);
    dispatch(plugin, vst::effEditIdle);
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

TEST_F(GuiEditor, OpenWhileOpenReplacesTheWindowAndAHundredCyclesLeaveNothingBehind)
{
    QEL_REQUIRE_DISPLAY();
    HostWindow host;
    ASSERT_TRUE(host.valid());
    TestPlugin plugin;
    ASSERT_EQ(dispatch(plugin, vst::effEditOpen, 0, 0, host.parentHandle()), 1);
    // A second open while open leaves one child window, not two.
    ASSERT_EQ(dispatch(plugin, vst::effEditOpen, 0, 0, host.parentHandle()), 1);
    EXPECT_EQ(host.children().size(), 1u);
    dispatch(plugin, vst::effEditClose);

    std::size_t descriptors = 0;
    std::size_t threads = 0;
    for (int cycle = 0; cycle < 100; ++cycle) {
        ASSERT_EQ(dispatch(plugin, vst::effEditOpen, 0, 0, host.parentHandle()), 1) << cycle;
        dispatch(plugin, vst::effEditIdle);
        dispatch(plugin, vst::effEditClose);
        // The baseline is taken after the tenth cycle, so whatever the first opens create once is
        // already counted. The remaining 90 cycles must not add descriptors or threads.
        if (cycle == 9) {
            descriptors = entriesIn("/proc/self/fd");
            threads = entriesIn("/proc/self/task");
        }
    }
    EXPECT_EQ(entriesIn("/proc/self/fd"), descriptors);
    EXPECT_EQ(entriesIn("/proc/self/task"), threads);
    EXPECT_TRUE(host.children().empty());
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

TEST_F(GuiEditor, AtTheHostsScaleTheWindowAndTheReportedSizesAreScaled)
{
    QEL_REQUIRE_DISPLAY();
    HostWindow host(500, 300);
    ASSERT_TRUE(host.valid());
    TestPlugin plugin;
    EXPECT_EQ(dispatch(plugin, vst::effCanDo, 0, 0, const_cast<char*>("supportsViewDpiScaling")), 1);
    // The vendor-specific call with opt 2.0 sets the scale to 2, as the sizes after it show: 200 x
    // 100 becomes 400 x 200. The host window of 500 x 300 is large enough to hold it.
    EXPECT_EQ(dispatch(plugin, vst::effVendorSpecific, vst::fourCharCode('P', 'r', 'e', 'S'),
                       vst::fourCharCode('A', 'e', 'C', 's'), nullptr, 2.0f),
              1);
    vst::ERect* rect = nullptr;
    dispatch(plugin, vst::effEditGetRect, 0, 0, &rect);
    EXPECT_EQ(rect->right - rect->left, 400);
    EXPECT_EQ(rect->bottom - rect->top, 200);

    ASSERT_EQ(dispatch(plugin, vst::effEditOpen, 0, 0, host.parentHandle()), 1);
    dispatch(plugin, vst::effEditIdle);
    EXPECT_EQ(hostLog.count(vst::audioMasterSizeWindow), 1);
    EXPECT_EQ(hostLog.sizeWidth, 400);
    EXPECT_EQ(hostLog.sizeHeight, 200);
    const std::vector<Window> children = host.children();
    ASSERT_EQ(children.size(), 1u);
    XWindowAttributes attributes{};
    XGetWindowAttributes(host.connection(), children[0], &attributes);
    EXPECT_EQ(attributes.width, 400);
    EXPECT_EQ(attributes.height, 200);
    // The swatch covers 100 x 100 device pixels.
    ASSERT_TRUE(waitFor([&] { return windowPixel(host.connection(), children[0], 98, 98) == 0xff0000; }));
    EXPECT_EQ(windowPixel(host.connection(), children[0], 102, 98), 0x0000ffu);
    dispatch(plugin, vst::effEditClose);
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

TEST_F(GuiEditor, TheKnobModeIsOneForTheWholeLibrary)
{
    // Setting the mode through one plug-in is seen by the other, in both directions, so the knob
    // mode is a single setting shared across instances. No display is needed for this test.
    TestPlugin first;
    TestPlugin second;
    EXPECT_EQ(dispatch(first, vst::effSetEditKnobMode, 0, kLinearMode), 1);
    EXPECT_EQ(second.editor->getKnobMode(), kLinearMode);
    second.editor->setKnobMode(kCircularMode);
    EXPECT_EQ(first.editor->getKnobMode(), kCircularMode);
}

}  // namespace qel::test
