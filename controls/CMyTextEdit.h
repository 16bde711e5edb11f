// The field for typed value entry: the editor opens it for a parameter
// with beginValueEntry(tag); when it closes keeping the text (Return, a
// click elsewhere, the focus lost) the editor's commitValueEntry hears the
// tag and the text once, and the field is idle again (target tag -1).
// Escape closes it without a commit. The edit bracket of an entry, begun
// here or by the editor, ends with it. The listener must be the editor, a
// ValueEntryEditor. Editor thread.
#pragma once

#include "toolkit/CTextEdit.h"

namespace qel {

class CMyTextEdit : public VSTGUI::CTextEdit {
public:
    CMyTextEdit(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag, const char* text,
                VSTGUI::CBitmap* background, int32_t style);

    // Opens the field for the parameter `tag` and gives it the keyboard.
    void beginValueEntry(int32_t tag);
    // The parameter being typed for, -1 while idle.
    int32_t getTargetTag() const { return targetTag; }

    int32_t onKeyDown(VSTGUI::VstKeyCode& keyCode) override;
    void looseFocus() override;
    bool isTypeOf(const char* name) const override;

protected:
    ~CMyTextEdit() override = default;

private:
    int32_t targetTag = -1;
    bool cancelled = false;
};

}  // namespace qel
