// The strip's file buttons: a press of the left or right button tells the
// listener at once, with 0.5 for exactly a plain right click (the load
// buttons read that as "byte-reversed") and 1 otherwise, and the button is
// released again before the dialog even shows. Three frames: idle, hovered,
// acting. Editor thread.
#pragma once

#include "toolkit/CKickButton.h"

namespace qel {

class CSaveLoadButton : public VSTGUI::CKickButton {
public:
    CSaveLoadButton(const VSTGUI::CRect& rect, VSTGUI::CControlListener* controlListener, int32_t controlTag,
                    VSTGUI::CCoord frameHeight, VSTGUI::CBitmap* bitmap);

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    bool isHovered() const { return hover; }
    // 0 idle, 1 hovered, 2 while the value is not 0.
    int32_t frameShown() const { return getValue() != 0.0f ? 2 : hover ? 1 : 0; }

private:
    bool hover = false;
};

}  // namespace qel
