// A switch of `positionCount` positions stacked from top to bottom: a click
// (or a drag) at a height picks the position there. Drawn as frame k of a
// vertical film strip for the value's nearest step.
#pragma once

#include "toolkit/CControl.h"
#include "toolkit/IMultiBitmapControl.h"

namespace VSTGUI {

class CVerticalSwitch : public CControl, public IMultiBitmapControl {
public:
    CVerticalSwitch(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                    int32_t frameCount, CCoord frameHeight, int32_t positions, CBitmap* bitmap,
                    const CPoint& offset = CPoint());

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    bool isTypeOf(const char* name) const override;
    int32_t getPositionCount() const { return positionCount; }

protected:
    int32_t positionCount;
};

}  // namespace VSTGUI
