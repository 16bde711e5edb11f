// A needle meter pre-rendered as a film strip, with two faces: the plain
// one (level^1.2) and a wide one (its square root) for the second scale
// range. A click switches the face and tells the listener, which reads the
// chosen face from the value. Fed by the editor's idle with setValue.
// Editor thread.
#pragma once

#include "toolkit/CControl.h"

namespace qel {

class CMovieMeter : public VSTGUI::CControl {
public:
    CMovieMeter(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag,
                int32_t frameCount, int32_t frameHeight, VSTGUI::CBitmap* background,
                VSTGUI::CBitmap* altStrip, const VSTGUI::CPoint& stripOffset, int32_t meterScale);

    // Stores the face flag (0 the plain face) and has the meter drawn again.
    int32_t setMeterScale(int32_t scale);
    int32_t getMeterScale() const { return meterScale; }
    // The frame the current level shows on the current face.
    int32_t currentFrame() const;

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    bool isTypeOf(const char* name) const override;
    CMovieMeter* newCopy() const;

protected:
    ~CMovieMeter() override;

private:
    int32_t frameCount;
    int32_t frameHeight;
    VSTGUI::CBitmap* altStrip;
    VSTGUI::CPoint stripOffset;
    int32_t meterScale;
};

}  // namespace qel
