// An over lamp drawn from a film strip (frame 0 dark) that flashes and then
// holds: a level above 0.45 falls by one frame per redraw, a level at or
// below it stays lit until the lamp is reset (a click, or resetHold), and
// a new level above the shown one lights it again, also when a lower one
// was set after it before the redraw. Fed by the editor's idle with
// setValue. Editor thread.
#pragma once

#include "toolkit/CControl.h"

namespace qel {

class CMovieLED : public VSTGUI::CControl {
public:
    CMovieLED(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag, int32_t frameCount,
              int32_t frameHeight, VSTGUI::CBitmap* background, const VSTGUI::CPoint& stripOffset);

    // Darkens the lamp and forgets the held level.
    void resetHold();
    // The idle feeds the over flag at every look and the redraw comes later:
    // a level above the shown one waits until it has been drawn, so the next
    // look's "no over" cannot hide it.
    void setValue(float level) override;
    // The level shown at the last redraw.
    float shownLevel() const { return levelShown; }

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    bool isTypeOf(const char* name) const override;
    CMovieLED* newCopy() const;

protected:
    ~CMovieLED() override = default;

private:
    int32_t frameCount;
    int32_t frameHeight;
    VSTGUI::CPoint stripOffset;
    // Kept apart from the toolkit's old value, which invalid() overwrites
    // with the value just set: the decay must start from what was drawn.
    float levelShown = 0.0f;
    bool flashPending = false;  // a level above levelShown waits for its redraw
};

}  // namespace qel
