#include "presets/CPresetSystemEditor.h"

namespace qel {

CPresetSystemEditor::CPresetSystemEditor(CPresetSystemEffect* owner, const char* settingsSubKey)
    : AEffEditor(owner), presetSystem(owner), persistence(*owner, settingsSubKey)
{
    persistence.images().setView(this);
    presetSystem->setEditorNotifications(this);
}

CPresetSystemEditor::~CPresetSystemEditor()
{
    // The persistence outlives this body and writes the folder state; the
    // strip is gone by then.
    persistence.images().setView(nullptr);
}

void CPresetSystemEditor::presetNameChanged()
{
    char name[CPresetSystemEffect::kNameLength + 1] = {};  // 24 name bytes and a terminator
    presetSystem->getProgramName(name);
    showPresetName(name);
}

}  // namespace qel
