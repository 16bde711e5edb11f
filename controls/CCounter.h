// A six-glyph numeric readout drawn from a glyph strip (digits, point, k,
// signs, %, dB, Hz, blank): signed decibels, a frequency, a percentage or
// a plain number, as displayMode says. The editor shows a parameter's
// display value with setValueAndMode. Editor thread.
#pragma once

#include "controls/CounterGlyphs.h"
#include "toolkit/CControl.h"

namespace qel {

class CCounter : public VSTGUI::CControl {
public:
    // `value` is held within the control's range (0 to 1) like any value
    // set before the editor's first setValueAndMode. The glyph origin is in
    // the same coordinates as `size`.
    CCounter(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag, float value,
             int32_t displayMode, int32_t originX, int32_t originY, int32_t glyphWidth, int32_t glyphHeight,
             VSTGUI::CBitmap* glyphStrip);

    // Shows `value` as it is (no range applies) in `displayMode`.
    void setValueAndMode(float value, int32_t displayMode);
    int32_t getDisplayMode() const { return displayMode; }
    // The glyphs of the last redraw, left to right.
    const CounterGlyphs& shownGlyphs() const { return glyphs; }

    void draw(VSTGUI::CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;
    CCounter* newCopy() const;

protected:
    ~CCounter() override = default;

private:
    int32_t displayMode;
    CounterGlyphs glyphs;
    int32_t originX;
    int32_t originY;
    int32_t glyphWidth;
    int32_t glyphHeight;
};

}  // namespace qel
