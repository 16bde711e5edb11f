// A panel knob and the value-entry field in an editor opened through the
// dispatcher inside a parent window on a private X server, driven with
// synthesised X input: a double-click opens typed entry, the typed value
// reaches the plug-in, and drags, the wheel and Control-click work through
// the window layer's buttons and modifiers.
// gtest first: Xlib's macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <cstdlib>

#include "controls/CAnimKnob2.h"
#include "controls/CMyTextEdit.h"
#include "controls/ValueEntryEditor.h"
#include "host/AudioEffectX.h"
#include "tests/toolkit/HostWindow.h"
#include "tests/toolkit/XvfbDisplay.h"
#include "toolkit/AEffGUIEditor.h"

namespace qel::test {
namespace {

using namespace VSTGUI;

// Edit brackets the host was told of, for the value-entry field's tag.
std::atomic<int> entryEditsBegun{0};
std::atomic<int> entryEditsEnded{0};

intptr_t quietHost(vst::AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float)
{
    if (opcode == vst::audioMasterBeginEdit && index == 3)
        ++entryEditsBegun;
    if (opcode == vst::audioMasterEndEdit && index == 3)
        ++entryEditsEnded;
    return opcode == vst::audioMasterVersion ? vst::kVstVersion : 0;
}

constexpr int32_t kKnobTag = 0;
constexpr int32_t kEntryTag = 3;

// 200 x 100: the knob (tag 0) at (20, 20)-(80, 80), the field at
// (100, 40)-(180, 58), in the frame only while an entry is open, as in the
// products' editors. The editor parses what was typed as the value.
class EntryEditor : public AEffGUIEditor, public ValueEntryEditor {
public:
    explicit EntryEditor(AudioEffect* owner) : AEffGUIEditor(owner) { rect = vst::ERect{0, 0, 100, 200}; }

    bool open(void* parent) override
    {
        AEffGUIEditor::open(parent);
        frame = new CFrame(CRect(0, 0, 200, 100), parent, this);
        knob = new CAnimKnob2(CRect(20, 20, 80, 80), this, kKnobTag, 101, 60, nullptr);
        knob->setDefaultValue(0.5f);
        knob->setValue(effect->getParameter(kKnobTag));
        frame->addView(knob);
        field = new CMyTextEdit(CRect(100, 40, 180, 58), this, kEntryTag, "", nullptr, 0);
        return true;
    }
    void close() override
    {
        if (field->getFrame() == nullptr)
            field->forget();
        knob = nullptr;
        field = nullptr;
        AEffGUIEditor::close();
    }
    void valueChanged(CControl* control) override
    {
        if (control->getTag() == kKnobTag)
            effect->setParameterAutomated(kKnobTag, control->getValue());
    }
    void openValueEntry(int32_t tag) override
    {
        openedTag = tag;
        frame->addView(field);
        field->setText("");
        field->beginEdit();
        frame->setFocusView(field);
        field->beginValueEntry(tag);
    }
    void commitValueEntry(int32_t tag, const char* text) override
    {
        frame->removeView(field, false);
        const float typed = std::strtof(text, nullptr);
        effect->setParameter(tag, typed);
        knob->setValue(typed);
        ++commits;
    }

    CAnimKnob2* knob = nullptr;
    CMyTextEdit* field = nullptr;
    std::atomic<int32_t> openedTag{-1};
    std::atomic<int> commits{0};
};

class EntryPlugin : public AudioEffectX {
public:
    EntryPlugin() : AudioEffectX(quietHost, 1, 1) { editor = new EntryEditor(this); }
    void setParameter(int32_t index, float newValue) override
    {
        if (index == kKnobTag)
            value = newValue;
    }
    float getParameter(int32_t index) override { return index == kKnobTag ? value.load() : 0.0f; }
    EntryEditor* entryEditor() { return static_cast<EntryEditor*>(editor); }
    std::atomic<float> value{0.2f};
};

void press(Display* display, unsigned int button, bool down)
{
    XTestFakeButtonEvent(display, button, down ? True : False, 0);
    XSync(display, False);
}

void moveTo(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XSync(display, False);
}

void key(Display* display, KeySym symbol, bool down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down ? True : False, 0);
    XSync(display, False);
}

void tap(Display* display, KeySym symbol)
{
    key(display, symbol, true);
    key(display, symbol, false);
}

TEST(ValueEntryInAWindow, DoubleClickTypedValueDragWheelAndControlClick)
{
    QEL_REQUIRE_DISPLAY();
    setenv("QEL_UI_SCALE", "1", 1);
    HostWindow host;
    ASSERT_TRUE(host.valid());
    EntryPlugin plugin;
    ASSERT_EQ(plugin.dispatcher(vst::effEditOpen, 0, 0, host.parentHandle(), 0.0f), 1);
    const std::vector<Window> children = host.children();
    ASSERT_EQ(children.size(), 1u);
    Display* display = host.connection();
    ASSERT_TRUE(waitFor([&] { return isViewable(display, children[0]); }));
    EntryEditor& editor = *plugin.entryEditor();

    // A double-click on the knob opens the field for its tag. In linear mode
    // its first click, a press without travel, keeps the value as well.
    plugin.dispatcher(vst::effSetEditKnobMode, 0, kLinearMode, nullptr, 0.0f);
    moveTo(display, 50, 30);
    for (int click = 0; click < 2; ++click) {
        press(display, 1, true);
        press(display, 1, false);
    }
    ASSERT_TRUE(waitFor([&] { return editor.openedTag.load() == kKnobTag; }));
    EXPECT_FLOAT_EQ(plugin.getParameter(kKnobTag), 0.2f);
    ASSERT_TRUE(waitFor([&] {
        Window focused = 0;
        int revertTo = 0;
        XGetInputFocus(display, &focused, &revertTo);
        return focused == children[0];
    })) << "the field takes the keyboard";
    for (KeySym symbol : {XK_0, XK_period, XK_2, XK_5})
        tap(display, symbol);
    tap(display, XK_Return);
    ASSERT_TRUE(waitFor([&] { return editor.commits.load() == 1; }));
    EXPECT_FLOAT_EQ(plugin.getParameter(kKnobTag), 0.25f);
    EXPECT_EQ(editor.field->getFrame(), nullptr);
    plugin.dispatcher(vst::effEditIdle, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(entryEditsBegun.load(), 1);
    EXPECT_EQ(entryEditsEnded.load(), 1);

    // A linear drag of 30 pixels up: a tenth of the range.
    moveTo(display, 50, 60);
    press(display, 1, true);
    moveTo(display, 50, 45);
    moveTo(display, 50, 30);
    press(display, 1, false);
    ASSERT_TRUE(waitFor([&] { return std::abs(plugin.getParameter(kKnobTag) - 0.35f) < 1e-4f; }))
        << plugin.getParameter(kKnobTag);

    // One wheel notch up: a hundredth.
    press(display, 4, true);
    press(display, 4, false);
    ASSERT_TRUE(waitFor([&] { return std::abs(plugin.getParameter(kKnobTag) - 0.36f) < 1e-4f; }))
        << plugin.getParameter(kKnobTag);

    // Control-click: the default.
    key(display, XK_Control_L, true);
    press(display, 1, true);
    press(display, 1, false);
    key(display, XK_Control_L, false);
    ASSERT_TRUE(waitFor([&] { return plugin.getParameter(kKnobTag) == 0.5f; }))
        << plugin.getParameter(kKnobTag);
    EXPECT_EQ(editor.commits.load(), 1);

    plugin.dispatcher(vst::effEditClose, 0, 0, nullptr, 0.0f);
    EXPECT_TRUE(host.children().empty());
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

}  // namespace
}  // namespace qel::test
