// A knob drawn as one frame of a film strip: `subPixmaps` frames of
// `heightOfOneImage` stacked vertically, frame k for the k-th step of the
// value from min to max.
#pragma once

#include "toolkit/CKnob.h"
#include "toolkit/IMultiBitmapControl.h"

namespace VSTGUI {

class CAnimKnob : public CKnob, public IMultiBitmapControl {
public:
    CAnimKnob(const CRect& rect, CControlListener* controlListener, int32_t controlTag, int32_t frameCount,
              CCoord frameHeight, CBitmap* bitmap, const CPoint& offset = CPoint());
    // Frames as tall as the control, as many as the bitmap holds.
    CAnimKnob(const CRect& rect, CControlListener* controlListener, int32_t controlTag, CBitmap* bitmap,
              const CPoint& offset = CPoint());

    void draw(CDrawContext* context) override;
    // The frame drawn for the current value: floor(normalized × (frames − 1)),
    // held within the strip.
    int32_t currentFrame() const;
    bool isTypeOf(const char* name) const override;
};

}  // namespace VSTGUI
