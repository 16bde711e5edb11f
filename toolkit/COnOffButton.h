// A two-state button: a click flips the value between min and max. The
// bitmap holds the off picture on top and the on picture below it.
#pragma once

#include "toolkit/CControl.h"

namespace VSTGUI {

// When the listener hears of the click relative to the redraw.
enum CButtonUpdateStyle : int32_t { kPreListenerUpdate = 0, kPostListenerUpdate = 1 };

class COnOffButton : public CControl {
public:
    COnOffButton(const CRect& rect, CControlListener* controlListener, int32_t controlTag, CBitmap* bitmap,
                 int32_t updateStyle = kPreListenerUpdate);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    bool isTypeOf(const char* name) const override;
    int32_t getStyle() const { return style; }

protected:
    int32_t style;
};

}  // namespace VSTGUI
