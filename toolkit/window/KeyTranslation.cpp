/*
 * Turns a pugl key and its modifier bits into a VstKeyCode: the modifiers are copied bit by bit,
 * then the key is tried against a table of special keys, then the F1 to F12 range, and last taken
 * as a plain character.
 */
#include "toolkit/window/KeyTranslation.h"

#include "toolkit/window/PuglApi.h"

namespace VSTGUI::window {

namespace {

namespace vst = qel::vst;

struct KeyMapping {
    uint32_t puglKey;
    unsigned char virtualKey;
};

// Searched front to back, and the first match wins; left and right Shift, Control and Alt each
// collapse to one virtual key.
constexpr KeyMapping kKeyMappings[] = {
    {PUGL_KEY_BACKSPACE, vst::VKEY_BACK},
    {'\t', vst::VKEY_TAB},
    {'\r', vst::VKEY_RETURN},
    {PUGL_KEY_ESCAPE, vst::VKEY_ESCAPE},
    {' ', vst::VKEY_SPACE},
    {PUGL_KEY_DELETE, vst::VKEY_DELETE},
    {PUGL_KEY_END, vst::VKEY_END},
    {PUGL_KEY_HOME, vst::VKEY_HOME},
    {PUGL_KEY_LEFT, vst::VKEY_LEFT},
    {PUGL_KEY_UP, vst::VKEY_UP},
    {PUGL_KEY_RIGHT, vst::VKEY_RIGHT},
    {PUGL_KEY_DOWN, vst::VKEY_DOWN},
    {PUGL_KEY_PAGE_UP, vst::VKEY_PAGEUP},
    {PUGL_KEY_PAGE_DOWN, vst::VKEY_PAGEDOWN},
    {PUGL_KEY_INSERT, vst::VKEY_INSERT},
    {PUGL_KEY_PAUSE, vst::VKEY_PAUSE},
    {PUGL_KEY_PRINT_SCREEN, vst::VKEY_SNAPSHOT},
    {PUGL_KEY_NUM_LOCK, vst::VKEY_NUMLOCK},
    {PUGL_KEY_SCROLL_LOCK, vst::VKEY_SCROLL},
    {PUGL_KEY_SHIFT_L, vst::VKEY_SHIFT},
    {PUGL_KEY_SHIFT_R, vst::VKEY_SHIFT},
    {PUGL_KEY_CTRL_L, vst::VKEY_CONTROL},
    {PUGL_KEY_CTRL_R, vst::VKEY_CONTROL},
    {PUGL_KEY_ALT_L, vst::VKEY_ALT},
    {PUGL_KEY_ALT_R, vst::VKEY_ALT},
};

}  // namespace

bool translateKey(uint32_t key, uint32_t modifiers, vst::VstKeyCode& keyCode)
{
    // Cleared first, so a false answer carries only the modifiers and no virtual key or character.
    keyCode = vst::VstKeyCode{0, 0, 0};
    if ((modifiers & PUGL_MOD_SHIFT) != 0)
        keyCode.modifier |= vst::MODIFIER_SHIFT;
    if ((modifiers & PUGL_MOD_ALT) != 0)
        keyCode.modifier |= vst::MODIFIER_ALTERNATE;
    // Control is reported as the command modifier.
    if ((modifiers & PUGL_MOD_CTRL) != 0)
        keyCode.modifier |= vst::MODIFIER_COMMAND;
    for (const KeyMapping& mapping : kKeyMappings) {
        if (mapping.puglKey == key) {
            keyCode.virt = mapping.virtualKey;
            return true;
        }
    }
    if (key >= PUGL_KEY_F1 && key <= PUGL_KEY_F12) {
        // Both ranges are taken to run in order: F3 gives VKEY_F1 + 2.
        keyCode.virt = static_cast<unsigned char>(vst::VKEY_F1 + (key - PUGL_KEY_F1));
        return true;
    }
    // Tab, Return and Space were matched above; any other code below the special keys is sent as a
    // character with no virtual key.
    if (key >= 0x20 && key < PUGL_KEY_F1 && key != PUGL_KEY_DELETE) {
        keyCode.character = static_cast<int32_t>(key);
        return true;
    }
    return false;
}

}  // namespace VSTGUI::window
