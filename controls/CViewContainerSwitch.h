// An invisible click area that flips its value between 0 and 1 at each
// click and tells the listener: the editors switch pages with it. Nothing
// is drawn. Editor thread.
#pragma once

#include "toolkit/CControl.h"

namespace qel {

class CViewContainerSwitch : public VSTGUI::CControl {
public:
    CViewContainerSwitch(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag);

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    bool isTypeOf(const char* name) const override;
    CViewContainerSwitch* newCopy() const;

protected:
    ~CViewContainerSwitch() override = default;
};

}  // namespace qel
