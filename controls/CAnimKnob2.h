// The ordinary panel knob: a film-strip knob (one column of frames) with
// the panel knobs' mouse and wheel handling (PanelKnobGestures). The
// listener is the editor; a ValueEntryEditor also opens typed entry on a
// double-click. Editor thread.
#pragma once

#include "controls/PanelKnobGestures.h"
#include "toolkit/CAnimKnob.h"

namespace qel {

class CAnimKnob2 : public VSTGUI::CAnimKnob {
public:
    CAnimKnob2(const VSTGUI::CRect& size, VSTGUI::CControlListener* editor, int32_t tag, int32_t subPixmaps,
               int32_t heightOfOneImage, VSTGUI::CBitmap* background,
               const VSTGUI::CPoint& offset = VSTGUI::CPoint());

    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    bool isTypeOf(const char* name) const override;

    const KnobDrag& drag() const { return gestures.drag(); }

protected:
    ~CAnimKnob2() override = default;

private:
    PanelKnobGestures gestures;
};

}  // namespace qel
