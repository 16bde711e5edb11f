// The strip's default and memory buttons: a kick button that tells its
// listener when pressed (1, or 0.5 for a double-click-only button pressed with
// Control) and springs back silently at release. A double-click-only button
// ignores single clicks, so a stray click never stores or clears a default.
// Three frames: idle, hovered, pressed. Editor thread.
#pragma once

#include "toolkit/CKickButton.h"

namespace qel {

class CPSKickButton : public VSTGUI::CKickButton {
public:
    CPSKickButton(const VSTGUI::CRect& rect, VSTGUI::CControlListener* controlListener, int32_t controlTag,
                  VSTGUI::CCoord frameHeight, VSTGUI::CBitmap* bitmap, bool doubleClickOnly = false);

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    bool isHovered() const { return hover; }
    bool isPressed() const { return pressed; }
    // 0 idle, 1 hovered and not pressed, 2 pressed.
    int32_t frameShown() const { return pressed ? 2 : hover ? 1 : 0; }

private:
    bool hover = false;
    bool pressed = false;
    const bool doubleClickOnly;
};

}  // namespace qel
