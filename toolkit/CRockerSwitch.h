// A rocker with a middle rest position: pressing its left (or upper) half
// gives -1, the other half +1, and it springs back to 0 at release. Drawn
// from three frames: -1, rest, +1. Its range is -1..1.
#pragma once

#include "toolkit/CControl.h"
#include "toolkit/IMultiBitmapControl.h"

namespace VSTGUI {

enum CRockerOrientation : int32_t { kHorizontal = 1 << 0, kVertical = 1 << 1 };

class CRockerSwitch : public CControl, public IMultiBitmapControl {
public:
    CRockerSwitch(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                  CCoord frameHeight, CBitmap* bitmap, const CPoint& offset = CPoint(),
                  int32_t orientation = kHorizontal);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    bool isTypeOf(const char* name) const override;
    int32_t getOrientation() const { return orientation; }

protected:
    // -1 or +1 for a point (parent coordinates) on the control.
    float sideOf(const CPoint& where) const;
    void changeTo(float newValue);
    int32_t orientation;
};

}  // namespace VSTGUI
