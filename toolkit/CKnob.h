// A rotary control. The mouse turns it around its centre (circular mode,
// with a dead zone at the bottom) or by dragging up and right (linear mode,
// the frame's knob mode, swapped while Alt is held; Shift drags finer);
// Control-click returns it to its default. The wheel and the arrow keys
// step it by the wheel increment, a tenth of it with Shift. Drawn as a
// background bitmap with a line for the handle.
#pragma once

#include "toolkit/CColor.h"
#include "toolkit/CControl.h"

namespace VSTGUI {

class CKnob : public CControl {
public:
    CKnob(const CRect& rect, CControlListener* controlListener, int32_t controlTag, CBitmap* bitmap,
          CBitmap* handleBitmap, const CPoint& offset = CPoint());
    ~CKnob() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

    // The value (min..max) the knob points at from `where`, relative to the
    // knob's top-left corner. The travel runs clockwise through 270 degrees
    // from the lower left to the lower right; points in the gap at the
    // bottom give the end they are nearer to.
    virtual float valueFromPoint(CPoint& where) const;
    // The handle's end point (relative to the top-left corner) for `value`.
    virtual void valueToPoint(CPoint& point) const;

    void setHandleColor(const CColor& color) { handleColor = color; }
    void setInsetValue(CCoord inset) { insetValue = inset; }
    bool isTypeOf(const char* name) const override;

    // Pixels of linear drag for the whole range, and how much finer Shift is.
    static constexpr CCoord kLinearDragRange = 200.0;
    static constexpr CCoord kFineDragFactor = 10.0;

protected:
    CBitmap* handle;
    CColor handleColor = kWhiteCColor;
    CCoord insetValue = 3.0;

private:
    // One drag, from mouse-down to mouse-up.
    bool linearDrag = false;
    CPoint dragStart;
    float dragStartValue = 0.0f;
    float lastCircularValue = 0.0f;
    int32_t dragModifiers = 0;
    double valuePerPixel = 0.0;
};

}  // namespace VSTGUI
