// The mouse and wheel handling the panel knobs share, in place of the
// toolkit knob's own: a press picks reset, value entry or a drag; a drag
// turns the knob linearly (300 pixels for the range, 1500 with Shift,
// sideways at half the rate) or around its centre with the jump guard;
// the wheel moves 0.01 per notch, 0.001 with Shift. The knob forwards its
// events here. Editor thread.
#pragma once

#include "controls/KnobDrag.h"
#include "toolkit/CKnob.h"

namespace qel {

class PanelKnobGestures {
public:
    VSTGUI::CMouseEventResult mouseDown(VSTGUI::CKnob& knob, VSTGUI::CPoint& where,
                                        const VSTGUI::CButtonState& buttons);
    VSTGUI::CMouseEventResult mouseMoved(VSTGUI::CKnob& knob, VSTGUI::CPoint& where,
                                         const VSTGUI::CButtonState& buttons);
    bool wheel(VSTGUI::CKnob& knob, float distance, const VSTGUI::CButtonState& buttons);

    // The drag of the last press; kept between drags.
    const KnobDrag& drag() const { return knobDrag; }

private:
    KnobDrag knobDrag;
};

}  // namespace qel
