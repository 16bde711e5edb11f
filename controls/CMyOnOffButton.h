// A two-state bitmap button (off on top, on below, each half the bitmap)
// showing the on state from 0.5 on; a click toggles it. Editor thread.
#pragma once

#include "toolkit/COnOffButton.h"

namespace qel {

class CMyOnOffButton : public VSTGUI::COnOffButton {
public:
    CMyOnOffButton(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag,
                   VSTGUI::CBitmap* background);

    void draw(VSTGUI::CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;

protected:
    ~CMyOnOffButton() override = default;
};

}  // namespace qel
