/*
 * Owns the store, folder state, images, stored presets and file dialogs as one headless unit.
 * Members are built in declaration order, so store, folders and images exist before the pieces
 * that take references to them.
 */
#include "presets/PresetPersistence.h"

namespace qel {

PresetPersistence::PresetPersistence(CPresetSystemEffect& effect, const char* settingsSubKey)
    : store(settingsSubKey), presetImages(effect), storedPresets(presetImages, store),
      fileDialogs(presetImages, folders)
{
}

PresetPersistence::~PresetPersistence() { saveFolderState(); }

void PresetPersistence::loadStoredDefaults()
{
    storedPresets.recallDefaultBank();
    storedPresets.recallDefaultPreset();
    loadFolderState();
}

bool PresetPersistence::saveFolderState() { return store.saveFolders(folders); }
void PresetPersistence::loadFolderState() { store.loadFolders(folders); }

}  // namespace qel
