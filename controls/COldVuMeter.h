// The needle VU meter: a face bitmap, the needle and its shadow drawn as
// lines over it from the pivot, an optional glass overlay, and an over lamp
// of three frames (lit, held, dark) that holds an over once it has passed
// until the editor resets it. A click tells the listener (the editor resets
// the lamp). Fed by the editor's idle. Editor thread.
#pragma once

#include "toolkit/CControl.h"

namespace qel {

class COldVuMeter : public VSTGUI::CControl {
public:
    // Positions and the pivot are in the same coordinates as `size`; glass
    // and lamp strip may be null.
    COldVuMeter(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag,
                VSTGUI::CBitmap* face, VSTGUI::CBitmap* glass, const VSTGUI::CPoint& lampPosition,
                const VSTGUI::CPoint& glassPosition, VSTGUI::CBitmap* lampStrip, const VSTGUI::CPoint& pivot,
                float startRadius, float endRadius);

    // The level and the engine's over flag of one idle.
    void setLevelAndLamp(float level, float lamp);
    void setLamp(float lamp);
    void resetLamp();
    float getLampState() const { return lampState; }

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    bool isTypeOf(const char* name) const override;
    COldVuMeter* newCopy() const;

protected:
    ~COldVuMeter() override;

private:
    VSTGUI::CBitmap* face;
    VSTGUI::CRect faceRect;
    VSTGUI::CBitmap* glass;
    VSTGUI::CPoint glassPosition;
    VSTGUI::CPoint pivot;
    float startRadius;
    float endRadius;
    VSTGUI::CBitmap* lampStrip;
    VSTGUI::CPoint lampPosition;
    VSTGUI::CPoint lampSources[3];
    VSTGUI::CRect lampRect;
    float lampState;
};

}  // namespace qel
