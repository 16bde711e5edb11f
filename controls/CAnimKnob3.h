// The panel knob for a film strip too tall for one bitmap column: the
// frames run down the first column and continue at the top of the next,
// `columnWidth` pixels to the right. Mouse and wheel as CAnimKnob2.
// Editor thread.
#pragma once

#include "controls/MultiColumnStrip.h"
#include "controls/PanelKnobGestures.h"
#include "toolkit/CAnimKnob.h"

namespace qel {

class CAnimKnob3 : public VSTGUI::CAnimKnob {
public:
    // Without a bitmap, or with a frame height of 0, the knob draws nothing.
    CAnimKnob3(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag, int32_t subPixmaps,
               int32_t columnWidth, int32_t heightOfOneImage, VSTGUI::CBitmap* background,
               const VSTGUI::CPoint& offset = VSTGUI::CPoint());

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    bool isTypeOf(const char* name) const override;

    // Where in the bitmap the frame for the current value starts.
    PixelOffset currentSourceOffset() const;
    int32_t getFramesPerColumn() const { return framesPerColumn; }

protected:
    ~CAnimKnob3() override = default;

private:
    PanelKnobGestures gestures;
    int32_t columnWidth;
    int32_t stripHeight;
    int32_t framesPerColumn;
};

}  // namespace qel
