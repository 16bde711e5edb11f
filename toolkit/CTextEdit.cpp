/*
 * Implements the editable text field. A left click while idle asks the frame to focus the field,
 * or focuses it directly when there is no frame. takeFocus then starts an edit that saves the text
 * and puts the caret at the end. While editing, keys move the caret or change the text; Return or
 * Enter ends keeping the typed text, and Escape ends restoring the saved text. draw records where
 * each caret gap lies, which later clicks use to place the caret, and looseFocus hands the
 * keyboard back and tells the listener when the text is kept.
 */
#include "toolkit/CTextEdit.h"

#include <cmath>
#include <cstring>

#include "toolkit/CBitmap.h"
#include "toolkit/CControlListener.h"
#include "toolkit/CFrame.h"
#include "toolkit/FittedText.h"

namespace VSTGUI {

namespace {

using namespace qel::vst;

// The character a key types, or 0 for none.
char typedCharacter(const VstKeyCode& keyCode)
{
    // With no virtual key, the raw character is used only when it is printable ASCII; anything
    // else types nothing.
    if (keyCode.virt == 0)
        return keyCode.character >= 0x20 && keyCode.character < 0x7f ? static_cast<char>(keyCode.character)
                                                                     : 0;
    // Numpad digits map in order, so NUMPAD3 gives '3'; this assumes the ten digit codes are
    // consecutive.
    if (keyCode.virt >= VKEY_NUMPAD0 && keyCode.virt <= VKEY_NUMPAD9)
        return static_cast<char>('0' + (keyCode.virt - VKEY_NUMPAD0));
    switch (keyCode.virt) {
    case VKEY_SPACE:
        return ' ';
    case VKEY_DECIMAL:
        return '.';
    case VKEY_SUBTRACT:
        return '-';
    case VKEY_ADD:
        return '+';
    case VKEY_MULTIPLY:
        return '*';
    case VKEY_DIVIDE:
        return '/';
    case VKEY_EQUALS:
        return '=';
    default:
        return 0;
    }
}

}  // namespace

CTextEdit::CTextEdit(const CRect& rect, CControlListener* controlListener, int32_t controlTag,
                     const char* initial, CBitmap* bitmap, int32_t displayStyle)
    : CParamDisplay(rect, bitmap, displayStyle)
{
    setListener(controlListener);
    setTag(controlTag);
    setText(initial);
    setWantsFocus(true);
}

void CTextEdit::setText(const char* newText)
{
    text = newText != nullptr ? newText : "";
    // Longer text is cut to kMaxTextLength, the same cap that insert keeps while typing.
    if (text.size() > kMaxTextLength)
        text.resize(kMaxTextLength);
    // Keeps the caret inside the new text; for example, caret 8 on a 5-character text becomes 5.
    caret = std::min(caret, text.size());
    setDirty(true);
}

void CTextEdit::getText(char* buffer) const
{
    if (buffer == nullptr)
        return;
    // Writes at most kTextCapacity bytes including the terminator, so the caller's buffer needs
    // that much room.
    const size_t length = std::min(text.size(), kTextCapacity - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

void CTextEdit::draw(CDrawContext* context)
{
    // A field under kNoDrawStyle is drawn only while it is being edited.
    if ((style & kNoDrawStyle) != 0 && !editing) {
        setDirty(false);
        return;
    }
    if (editing) {
        // The field being typed in shows its own box, whatever lies behind.
        context->setFillColor(backColor);
        context->fillRect(size);
        context->setFrameColor(frameColor);
        context->setLineWidth(1);
        context->drawRect(size);
    } else {
        drawBackground(context);
    }
    context->setFont(font);
    const CCoord width = context->getStringWidth(text.c_str());
    CCoord left = size.left;
    if (horizontalAlign == kCenterText)
        left = size.left + (size.width() - width) / 2.0;
    else if (horizontalAlign == kRightText)
        left = size.right - width;
    // Both are refreshed on every draw. caretPositions[i] is the width of the first i characters,
    // so a text of n characters has n+1 gaps.
    textOrigin = left;
    caretPositions.assign(1, 0.0);
    for (size_t i = 1; i <= text.size(); ++i)
        caretPositions.push_back(context->getStringWidth(text.substr(0, i).c_str()));
    if (editing) {
        context->setFontColor(fontColor);
        context->drawString(text.c_str(), size, horizontalAlign, antialias);
    } else if ((style & kNoTextStyle) == 0) {
        context->setFontColor(fontColor);
        // Idle text may be fitted, but while editing the full text is drawn at the normal size, so
        // it matches the measured caret positions.
        if (fitMinimumSize > 0.0) {
            // A pixel clear of each edge, so no glyph touches the field's end.
            const FittedText fitted =
                fitText(context, font, text.c_str(), size.width() - 2.0, fitMinimumSize);
            context->setFont(font, fitted.fontSize);
            context->drawString(fitted.text.c_str(), size, horizontalAlign, antialias);
            context->setFont(font);
        } else {
            context->drawString(text.c_str(), size, horizontalAlign, antialias);
        }
    }
    if (editing) {
        // Rounding and then adding half a pixel centres the one-pixel line; for example, 12.3
        // becomes 12.5.
        const CCoord x = std::round(left + caretPositions[std::min(caret, text.size())]) + 0.5;
        context->setFrameColor(fontColor);
        context->setDrawMode(kAliasing);
        context->drawLine(CPoint(x, size.top + 2), CPoint(x, size.bottom - 2));
    }
    setDirty(false);
}

CMouseEventResult CTextEdit::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (editing) {
        // Place the caret at the gap between characters nearest the click.
        size_t best = 0;
        for (size_t i = 0; i < caretPositions.size(); ++i) {
            // Ties keep the earlier gap, and positions come from the last draw.
            if (std::abs(textOrigin + caretPositions[i] - where.h) <
                std::abs(textOrigin + caretPositions[best] - where.h))
                best = i;
        }
        // The clamp guards against positions measured for a longer text before a setText.
        caret = std::min(best, text.size());
        invalid();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // Without a frame, the field starts editing by itself.
    if (CFrame* owner = getFrame())
        owner->setFocusView(this);
    else
        takeFocus();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CTextEdit::takeFocus()
{
    if (editing)
        return;
    editing = true;
    // Reset, so an edit counts as kept unless endEditing(false) says otherwise.
    keepTypedText = true;
    textBeforeEdit = text;
    caret = text.size();
    if (CFrame* owner = getFrame())
        owner->takeKeyboardFocus();
    invalid();
}

void CTextEdit::looseFocus()
{
    if (!editing)
        return;
    editing = false;
    // This is the Escape path: it restores the text from before the edit.
    if (!keepTypedText)
        text = textBeforeEdit;
    if (CFrame* owner = getFrame())
        owner->returnKeyboardFocus();
    invalid();
    // The listener hears of every edit that ends keeping what was typed.
    if (keepTypedText && listener != nullptr)
        listener->valueChanged(this);
    // Reset to kept, so a later focus loss from elsewhere keeps the typed text.
    keepTypedText = true;
}

void CTextEdit::endEditing(bool keepTyped)
{
    keepTypedText = keepTyped;
    CFrame* owner = getFrame();
    // When the field holds the frame's focus, that focus is cleared; otherwise the edit ends here
    // directly.
    if (owner != nullptr && owner->getFocusView() == this)
        owner->setFocusView(nullptr);
    else
        looseFocus();
}

void CTextEdit::insert(char character)
{
    // Characters typed past kMaxTextLength are dropped without notice.
    if (text.size() >= kMaxTextLength)
        return;
    text.insert(caret, 1, character);
    ++caret;
}

int32_t CTextEdit::onKeyDown(VstKeyCode& keyCode)
{
    if (!editing)
        return -1;
    switch (keyCode.virt) {
    case VKEY_RETURN:
    case VKEY_ENTER:
        endEditing(true);
        return 1;
    case VKEY_ESCAPE:
        endEditing(false);
        return 1;
    case VKEY_BACK:
        // Backspace removes the character before the caret and moves back; Delete removes the one
        // after it and stays.
        if (caret > 0)
            text.erase(--caret, 1);
        break;
    case VKEY_DELETE:
        if (caret < text.size())
            text.erase(caret, 1);
        break;
    case VKEY_HOME:
        caret = 0;
        break;
    case VKEY_END:
        caret = text.size();
        break;
    case VKEY_LEFT:
        caret = caret > 0 ? caret - 1 : 0;
        break;
    case VKEY_RIGHT:
        caret = std::min(caret + 1, text.size());
        break;
    default:
        if (const char typed = typedCharacter(keyCode))
            insert(typed);
        break;
    }
    // Redrawn after every key, even one that changed nothing.
    invalid();
    // Every key belongs to the field while it is being edited, so none of
    // them triggers the host's shortcuts meanwhile.
    return 1;
}

// Key releases are likewise claimed only while editing.
int32_t CTextEdit::onKeyUp(VstKeyCode&) { return editing ? 1 : -1; }

bool CTextEdit::isTypeOf(const char* name) const
{
    return (name != nullptr && std::strcmp(name, "CTextEdit") == 0) || CParamDisplay::isTypeOf(name);
}

}  // namespace VSTGUI
