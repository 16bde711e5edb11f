#include "presets/HeadlessPresetEditor.h"

namespace qel {

HeadlessPresetEditor::HeadlessPresetEditor(CPresetSystemEffect* owner, const char* settingsSubKey)
    : AEffEditor(owner), presetSystem(owner), persistence(*owner, settingsSubKey)
{
    persistence.images().setView(this);
    presetSystem->setEditorNotifications(this);
}

HeadlessPresetEditor::~HeadlessPresetEditor()
{
    // The persistence outlives this body and writes the folder state; the
    // strip is gone by then.
    persistence.images().setView(nullptr);
}

void HeadlessPresetEditor::presetNameChanged()
{
    char name[CPresetSystemEffect::kNameLength + 1] = {};  // 24 name bytes and a terminator
    presetSystem->getProgramName(name);
    showPresetName(name);
}

}  // namespace qel
