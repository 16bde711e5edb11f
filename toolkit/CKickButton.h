// A push button: max while held down with the mouse over it, back to min
// at release. The bitmap holds the released picture on top and the pushed
// one below, each `heightOfOneImage` tall.
#pragma once

#include "toolkit/CControl.h"
#include "toolkit/IMultiBitmapControl.h"

namespace VSTGUI {

class CKickButton : public CControl, public IMultiBitmapControl {
public:
    CKickButton(const CRect& rect, CControlListener* controlListener, int32_t controlTag, CBitmap* bitmap,
                const CPoint& offset = CPoint());
    CKickButton(const CRect& rect, CControlListener* controlListener, int32_t controlTag, CCoord frameHeight,
                CBitmap* bitmap, const CPoint& offset = CPoint());

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    bool isTypeOf(const char* name) const override;

private:
    void changeTo(float newValue);
};

}  // namespace VSTGUI
