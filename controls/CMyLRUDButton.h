// A four-way button: up (0), left (0.33), right (0.67) and down (1), picked
// by where the mouse is on it while pressed; dragging switches live, and
// the corners and the outside give back the choice of the press. The
// bitmap holds the four images stacked in that order. Editor thread.
#pragma once

#include "toolkit/COnOffButton.h"

namespace qel {

class CMyLRUDButton : public VSTGUI::COnOffButton {
public:
    CMyLRUDButton(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag,
                  VSTGUI::CBitmap* background);

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    bool isTypeOf(const char* name) const override;

protected:
    ~CMyLRUDButton() override = default;

private:
    float valueAtPress = 0.0f;
};

}  // namespace qel
