// A vertical switch whose frame is picked by equal shares of the value
// range: frame trunc(positions × value), never past the third frame (the
// last of the three-position strips it shows). Mouse as CVerticalSwitch.
// Editor thread.
#pragma once

#include "toolkit/CVerticalSwitch.h"

namespace qel {

class CMyVerticalSwitch : public VSTGUI::CVerticalSwitch {
public:
    CMyVerticalSwitch(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag,
                      int32_t subPixmaps, int32_t heightOfOneImage, int32_t positionCount,
                      VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset = VSTGUI::CPoint());

    void draw(VSTGUI::CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;

protected:
    ~CMyVerticalSwitch() override = default;
};

}  // namespace qel
