// Everything of the preset system that outlives a window: the images of the
// current preset and the bank, the preset and bank files, the stored default
// bank and preset, the two memories and the dialogs' folder state. Headless:
// an editor composes one for the life of the plug-in and puts the strip's
// buttons on top of it; tests drive it without a display.
//
// The folder state comes from the store with the stored defaults and goes
// back to it when this object is destroyed, so the last instance closed wins.
// User-interface thread (and the effect's construction and destruction).
#pragma once

#include "presets/CPresetSystemEffect.h"
#include "presets/FolderState.h"
#include "presets/PresetFileDialogs.h"
#include "presets/PresetImages.h"
#include "presets/PresetStore.h"
#include "presets/StoredPresets.h"

namespace qel {

class PresetPersistence {
public:
    // settingsSubKey is the product's key in the per-user store, e.g. "Ambermill20".
    PresetPersistence(CPresetSystemEffect& effect, const char* settingsSubKey);
    ~PresetPersistence();
    PresetPersistence(const PresetPersistence&) = delete;
    PresetPersistence& operator=(const PresetPersistence&) = delete;

    // Start-up: the stored default bank, then the stored default preset into
    // the current preset (preset 0 then), then the folder state.
    void loadStoredDefaults();
    bool saveFolderState();
    void loadFolderState();

    PresetImages& images() { return presetImages; }
    StoredPresets& stored() { return storedPresets; }
    PresetFileDialogs& files() { return fileDialogs; }
    FolderState& folderState() { return folders; }
    const PresetStore& presetStore() const { return store; }

private:
    PresetStore store;
    FolderState folders;
    PresetImages presetImages;
    StoredPresets storedPresets;
    PresetFileDialogs fileDialogs;
};

}  // namespace qel
