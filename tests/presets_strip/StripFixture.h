// The preset strip of a test product on a frame without a window: a product
// editor that lays out nothing of its own, and synthetic mouse and key events
// in frame coordinates. Stored values go to a private XDG_CONFIG_HOME.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "presets/CMyPresetSystemEditor.h"
#include "presets_files/PresetTestFixture.h"
#include "toolkit/CFrame.h"
#include "toolkit/COptionMenu.h"
#include "toolkit/CTextEdit.h"

namespace qel::test {

inline const PresetStripLayout& layoutFor(const char* subKey)
{
    const std::string key = subKey;
    return key == kPebblemill.subKey ? kPebblemillPresetStrip
           : key == kAmbermill.subKey ? kAmbermillPresetStrip
                                      : kAmbermill2PresetStrip;
}

// A product editor in the way the products make theirs: its own open makes
// the frame, then the strip is added; every control goes to the strip first.
class StripEditor : public CMyPresetSystemEditor {
public:
    StripEditor(CPresetSystemEffect* owner, const char* subKey)
        : CMyPresetSystemEditor(owner, subKey, layoutFor(subKey))
    {
    }

    bool open(void* parentWindow) override
    {
        AEffGUIEditor::open(parentWindow);
        if (withFrame)
            frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 440, 460), nullptr, this);
        return CPresetSystemEditor::open(parentWindow);
    }
    void valueChanged(VSTGUI::CControl* control) override
    {
        CPresetSystemEditor::valueChanged(control);
        heard.push_back(control->getTag());
    }
    void openValueEntry(int32_t) override {}
    void commitValueEntry(int32_t, const char*) override {}

    VSTGUI::CFrame* editorFrame() const { return frame; }

    bool withFrame = true;
    std::vector<int32_t> heard;
};

using StripProduct = TestPresetProduct<StripEditor>;

class StripFixture : public PresetTestFixture {
protected:
    // Opens the strip of a new product of `shape`; the product stays alive
    // with the fixture.
    StripEditor& openStrip(const ProductShape& shape)
    {
        product = std::make_unique<StripProduct>(shape);
        StripEditor& editor = *product->presetEditor();
        EXPECT_TRUE(editor.open(nullptr));
        return editor;
    }
    void TearDown() override
    {
        if (product) {
            product->presetEditor()->close();
            product.reset();
        }
        PresetTestFixture::TearDown();
    }

    StripEditor& editor() { return *product->presetEditor(); }
    VSTGUI::CFrame& frame() { return *editor().editorFrame(); }
    int32_t tag(PresetStripControl control) { return editor().presetStripLayout().tagBase + control; }
    VSTGUI::CControl* control(PresetStripControl which)
    {
        for (int32_t i = 0; i < frame().getNbViews(); ++i)
            if (auto* found = dynamic_cast<VSTGUI::CControl*>(frame().getView(i)); found && found->getTag() == tag(which))
                return found;
        return nullptr;
    }
    // Centre of a control in frame coordinates.
    VSTGUI::CPoint centreOf(PresetStripControl which)
    {
        const VSTGUI::CRect rect = control(which)->getViewSize();
        return VSTGUI::CPoint((rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
    }

    VSTGUI::CMouseEventResult down(VSTGUI::CPoint where, int32_t buttons = VSTGUI::kLButton)
    {
        return frame().onMouseDown(where, buttons);
    }
    void up(VSTGUI::CPoint where) { frame().onMouseUp(where, 0); }
    void click(VSTGUI::CPoint where, int32_t buttons = VSTGUI::kLButton)
    {
        down(where, buttons);
        up(where);
    }
    void hover(VSTGUI::CPoint where) { frame().onMouseMoved(where, 0); }
    void type(const std::string& text)
    {
        for (char character : text) {
            vst::VstKeyCode key{character, 0, 0};
            frame().onKeyDown(key);
        }
    }
    void pressReturn()
    {
        vst::VstKeyCode key{0, vst::VKEY_RETURN, 0};
        frame().onKeyDown(key);
    }

    std::string fieldText() { return editor().presetNameField()->getText(); }
    std::string menuTitle() { return editor().presetMenu()->getCurrent()->getTitle(); }

    std::unique_ptr<StripProduct> product;
};

}  // namespace qel::test
