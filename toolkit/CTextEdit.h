// A one-line text field drawn in the frame. A click gives it the focus and
// starts editing (the window takes the keyboard); typing inserts at the
// caret, Backspace and Delete remove, Home, End and the arrows move the
// caret. Return, a click elsewhere or the loss of focus end the edit
// through looseFocus, which keeps the typed text and tells the listener;
// Escape ends it keeping the text from before.
#pragma once

#include <string>
#include <vector>

#include "toolkit/CParamDisplay.h"

namespace VSTGUI {

class CTextEdit : public CParamDisplay {
public:
    CTextEdit(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
              const char* text = nullptr, CBitmap* bitmap = nullptr, int32_t displayStyle = 0);

    // Longest text the field holds, in bytes.
    static constexpr size_t kMaxTextLength = 255;

    virtual void setText(const char* text);
    // Copies the text (at most kTextCapacity bytes with the terminator).
    virtual void getText(char* buffer) const;
    const std::string& getText() const { return text; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;
    void takeFocus() override;
    void looseFocus() override;
    bool isTypeOf(const char* name) const override;

    bool isTextEditing() const { return editing; }

    // Outside editing, a text too wide for the field is drawn smaller, down
    // to `minimumFontSize`, and then cut with an ellipsis; 0 (the default)
    // draws it at the font's size, clipped. Editing always shows the whole
    // text at the font's size, as typed.
    void setFitToWidth(CCoord minimumFontSize) { fitMinimumSize = minimumFontSize; }
    size_t getCaret() const { return caret; }

protected:
    // Ends the edit by giving up the frame's focus (or directly without a
    // frame), which comes back here as looseFocus.
    void endEditing(bool keepTyped);

    std::string text;

private:
    size_t caretFromPoint(CDrawContext* context, const CPoint& where);
    void insert(char character);

    bool editing = false;
    CCoord fitMinimumSize = 0.0;
    bool keepTypedText = true;
    std::string textBeforeEdit;
    size_t caret = 0;
    // Caret placement for the next click, measured at the last draw.
    CCoord textOrigin = 0.0;
    std::vector<CCoord> caretPositions;
};

}  // namespace VSTGUI
