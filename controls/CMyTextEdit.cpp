#include "controls/CMyTextEdit.h"

#include <cstring>

#include "controls/ValueEntryEditor.h"
#include "toolkit/CFrame.h"

namespace qel {

using namespace VSTGUI;

CMyTextEdit::CMyTextEdit(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                         const char* initialText, CBitmap* bitmap, int32_t displayStyle)
    : CTextEdit(rect, controlListener, controlTag, initialText, bitmap, displayStyle)
{
}

void CMyTextEdit::beginValueEntry(int32_t tagToEnter)
{
    targetTag = tagToEnter;
    cancelled = false;
    CFrame* owner = getFrame();
    // The editor may have begun the edit and focused the field already.
    if (owner == nullptr || owner->getFocusView() != this)
        beginEdit();
    if (owner != nullptr)
        owner->setFocusView(this);
    else
        takeFocus();
}

int32_t CMyTextEdit::onKeyDown(VstKeyCode& keyCode)
{
    if (isTextEditing() && keyCode.virt == qel::vst::VKEY_ESCAPE)
        cancelled = true;
    return CTextEdit::onKeyDown(keyCode);
}

void CMyTextEdit::looseFocus()
{
    const bool wasEditing = isTextEditing();
    CTextEdit::looseFocus();
    if (!wasEditing || targetTag == -1)
        return;
    // Once per entry: the edit bracket opened for it (here or by the
    // editor) closes while the field is still in the frame, before the
    // editor takes the text and detaches the field.
    const int32_t enteredTag = targetTag;
    const bool commit = !cancelled;
    targetTag = -1;
    cancelled = false;
    while (isEditing())
        endEdit();
    if (commit) {
        if (auto* editor = dynamic_cast<ValueEntryEditor*>(listener))
            editor->commitValueEntry(enteredTag, getText().c_str());
    }
}

bool CMyTextEdit::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CMyTextEdit") == 0) || CTextEdit::isTypeOf(name);
}

}  // namespace qel
