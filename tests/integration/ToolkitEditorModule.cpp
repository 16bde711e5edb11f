// A test plug-in whose editor is a toolkit frame of 160 x 100: a red square
// at (10,10)-(50,50) on a blue background and an option menu, so that a
// screenshot taken through qelhost shows known pixels at known places.
#include "host/AudioEffectX.h"
#include "host/PluginEntry.h"
#include "toolkit/AEffGUIEditor.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/COptionMenu.h"

namespace qel {

namespace {

class Swatch : public VSTGUI::CView {
public:
    using CView::CView;
    void draw(VSTGUI::CDrawContext* context) override
    {
        context->setFillColor(VSTGUI::MakeCColor(255, 0, 0));
        context->fillRect(size);
        setDirty(false);
    }
};

class SwatchEditor : public VSTGUI::AEffGUIEditor {
public:
    explicit SwatchEditor(AudioEffect* owner) : AEffGUIEditor(owner) { rect = vst::ERect{0, 0, 100, 160}; }
    bool open(void* parent) override
    {
        AEffGUIEditor::open(parent);
        frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 160, 100), parent, this);
        frame->setBackgroundColor(VSTGUI::MakeCColor(0, 0, 255));
        frame->addView(new Swatch(VSTGUI::CRect(10, 10, 50, 50)));
        auto* menu = new VSTGUI::COptionMenu(VSTGUI::CRect(70, 10, 150, 30), nullptr, 1);
        menu->addEntry("First");
        menu->addEntry("Second");
        frame->addView(menu);
        return true;
    }
};

class ToolkitEditorEffect : public AudioEffectX {
public:
    explicit ToolkitEditorEffect(vst::HostCallback callback) : AudioEffectX(callback, 1, 1)
    {
        setNumInputs(2);
        setNumOutputs(2);
        setUniqueID(vst::fourCharCode('Q', 'l', 'T', 'E'));
        canProcessReplacing(true);
        setEditor(new SwatchEditor(this));
    }
    void processReplacing(float** inputs, float** outputs, int32_t frames) override
    {
        for (int32_t channel = 0; channel < 2; ++channel)
            for (int32_t i = 0; i < frames; ++i)
                outputs[channel][i] = inputs[channel][i];
    }
};

}  // namespace

AudioEffect* createEffectInstance(vst::HostCallback hostCallback)
{
    return createEffectFor<ToolkitEditorEffect>(hostCallback);
}

}  // namespace qel
