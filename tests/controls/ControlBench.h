// A frame for driving controls with synthetic events, and an editor that
// logs what the controls tell it.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "controls/ValueEntryEditor.h"
#include "toolkit/CControl.h"
#include "toolkit/CFrame.h"
#include "toolkit/VSTGUIEditorInterface.h"

namespace qel::test {

using Log = std::vector<std::string>;

// Editor and listener in one, as the products' editors are: logs edits,
// changes (with the value at the time) and value-entry requests.
class RecordingEditor : public VSTGUI::VSTGUIEditorInterface, public ValueEntryEditor {
public:
    int32_t getKnobMode() const override { return knobMode; }
    void beginEdit(int32_t tag) override { log.push_back("begin " + std::to_string(tag)); }
    void endEdit(int32_t tag) override { log.push_back("end " + std::to_string(tag)); }
    void valueChanged(VSTGUI::CControl* control) override
    {
        char value[32];
        std::snprintf(value, sizeof value, "%.4g", control->getValue());
        log.push_back("changed " + std::to_string(control->getTag()) + " " + value);
    }
    void openValueEntry(int32_t tag) override { log.push_back("entry " + std::to_string(tag)); }
    void commitValueEntry(int32_t tag, const char* text) override
    {
        log.push_back("commit " + std::to_string(tag) + " " + text);
    }
    Log take() { return std::exchange(log, {}); }

    int32_t knobMode = VSTGUI::kCircularMode;
    Log log;
};

// A 400 x 400 frame; controls are added at the positions they were made with.
struct ControlBench {
    ControlBench() : frame(new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 400, 400), nullptr, &editor)) {}
    ~ControlBench() { frame->forget(); }

    template <typename Control> Control* add(Control* control)
    {
        frame->addView(control);
        return control;
    }
    VSTGUI::CMouseEventResult down(double x, double y, int32_t buttons = VSTGUI::kLButton)
    {
        VSTGUI::CPoint where(x, y);
        return frame->onMouseDown(where, buttons);
    }
    VSTGUI::CMouseEventResult move(double x, double y, int32_t buttons = VSTGUI::kLButton)
    {
        VSTGUI::CPoint where(x, y);
        return frame->onMouseMoved(where, buttons);
    }
    VSTGUI::CMouseEventResult up(double x, double y)
    {
        VSTGUI::CPoint where(x, y);
        return frame->onMouseUp(where, 0);
    }
    bool wheel(double x, double y, float distance, int32_t buttons = 0)
    {
        return frame->onWheel(VSTGUI::CPoint(x, y), distance, buttons);
    }

    RecordingEditor editor;
    VSTGUI::CFrame* frame;
};

}  // namespace qel::test
