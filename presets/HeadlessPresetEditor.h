// The window-less editor of a plug-in built without the toolkit, and of the
// preset tests: it composes the preset system's persistent side
// (PresetPersistence: images, files, stored defaults, memories, folder
// state) and hears from the effect as its EditorNotifications, so stored
// defaults load at start-up. It has no window: open answers false and hosts
// show nothing. The drawn strip is CPresetSystemEditor (presets library
// qel_presets_strip), which composes the same pieces.
//
// Everything here runs on the user-interface thread (and in the effect's
// constructor and destructor). The effect owns this object and deletes it
// when it is destroyed itself, so the destructor never reaches the effect.
#pragma once

#include <cstdint>

#include "host/AEffEditor.h"
#include "presets/CPresetSystemEffect.h"
#include "presets/EditorNotifications.h"
#include "presets/PresetPanelView.h"
#include "presets/PresetPersistence.h"

namespace qel {

class HeadlessPresetEditor : public AEffEditor, public EditorNotifications, public PresetPanelView {
public:
    // Registers with owner (never null) as its editor, which sets the
    // has-editor flag, and as its notification target. settingsSubKey is the
    // product's key for the stored defaults, memories and folders, e.g.
    // "Ambermill20". The folder state is written back when this object is
    // destroyed.
    HeadlessPresetEditor(CPresetSystemEffect* owner, const char* settingsSubKey);
    ~HeadlessPresetEditor() override;

    // EditorNotifications. Nothing is drawn yet, so parameter changes and
    // engine resets need no work here; product editors override them.
    void parameterChanged(int32_t, float) override {}
    void presetNameChanged() override;
    void loadStoredDefaults() override { persistence.loadStoredDefaults(); }
    void engineReset() override {}

    // PresetPanelView: there is no strip yet.
    void showPresetName(const char*) override {}
    void showPresetList() override {}

    // Finishes a file dialog the user has answered.
    void idle() override { persistence.files().finishDialog(); }

    PresetPersistence& presetPersistence() { return persistence; }
    CPresetSystemEffect* presetEffect() const { return presetSystem; }

private:
    CPresetSystemEffect* presetSystem;
    PresetPersistence persistence;
};

}  // namespace qel
