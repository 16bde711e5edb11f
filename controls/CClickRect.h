// An invisible click area: a click tells the listener, which reacts to the
// tag; the value never changes and nothing is drawn. Editor thread.
#pragma once

#include "toolkit/CControl.h"

namespace qel {

class CClickRect : public VSTGUI::CControl {
public:
    CClickRect(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag);

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    bool isTypeOf(const char* name) const override;
    CClickRect* newCopy() const;

protected:
    ~CClickRect() override = default;
};

}  // namespace qel
