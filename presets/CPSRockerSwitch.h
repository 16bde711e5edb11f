// The strip's step switch: a horizontal rocker whose left half steps back and
// right half forward (a press exactly on the centre is the right half). It
// tells the listener at the press (-1 or +1) and springs back to 0 at release
// silently. Five frames: idle, hovering left, hovering right, pressed left,
// pressed right; a press shows its frame wherever the pointer hovers.
// Editor thread.
#pragma once

#include "toolkit/CRockerSwitch.h"

namespace qel {

class CPSRockerSwitch : public VSTGUI::CRockerSwitch {
public:
    CPSRockerSwitch(const VSTGUI::CRect& rect, VSTGUI::CControlListener* controlListener, int32_t controlTag,
                    VSTGUI::CCoord frameHeight, VSTGUI::CBitmap* bitmap);

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    // The wheel does not step presets.
    bool onWheel(const VSTGUI::CPoint&, const float&, const VSTGUI::CButtonState&) override { return false; }

    // -1 hovering the left half, +1 the right half, 0 outside.
    int32_t getHoverSide() const { return hoverSide; }
    int32_t frameShown() const;

private:
    int32_t hoverSide = 0;
};

}  // namespace qel
