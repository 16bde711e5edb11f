#include "presets/PresetStore.h"

#include <cstring>

#include "platform/SettingsKey.h"

namespace qel {

namespace {

// One folder-state string: at most kMaxLength bytes and a terminator that the
// zero-filled buffer always keeps.
void readString(const SettingsKey& key, const char* valueName, char (&text)[FolderState::kMaxLength + 1])
{
    std::size_t size = 0;
    if (!key.query(valueName, text, FolderState::kMaxLength, size))
        text[0] = '\0';
    text[FolderState::kMaxLength] = '\0';
}

}  // namespace

PresetStore::PresetStore(const char* subKey) : key(subKey != nullptr ? subKey : "") {}

bool PresetStore::writeImage(const char* valueName, const unsigned char* image, std::size_t size) const
{
    if (image == nullptr)
        return false;
    SettingsKey settings = SettingsKey::open(key.c_str(), true);
    return settings.isOpen() && settings.set(valueName, image, size);
}

bool PresetStore::readImage(const char* valueName, unsigned char* image, std::size_t capacity) const
{
    if (image == nullptr)
        return false;
    std::memset(image, 0, capacity);
    const SettingsKey settings = SettingsKey::open(key.c_str(), false);
    std::size_t size = 0;
    if (settings.isOpen() && settings.query(valueName, image, capacity, size) && size == capacity)
        return true;
    // A short default bank read into the front of a zeroed buffer would
    // carry the right ID and marker and blank every preset behind them.
    std::memset(image, 0, capacity);
    return false;
}

bool PresetStore::removeValue(const char* valueName) const
{
    SettingsKey settings = SettingsKey::open(key.c_str(), false);
    // No key, no value: nothing is left to delete.
    return !settings.isOpen() || settings.remove(valueName);
}

bool PresetStore::saveFolders(const FolderState& folders) const
{
    SettingsKey settings = SettingsKey::open(key.c_str(), true);
    if (!settings.isOpen())
        return false;
    // Each value on its own: one that fails does not keep the others.
    bool stored = settings.setString(kCurrentFolder, folders.currentFolder());
    stored = settings.setString(kLastBankFile, folders.lastBankFile()) && stored;
    stored = settings.setString(kLastPresetFile, folders.lastPresetFile()) && stored;
    return stored;
}

void PresetStore::loadFolders(FolderState& folders) const
{
    char folder[FolderState::kMaxLength + 1] = {};
    char bankFile[FolderState::kMaxLength + 1] = {};
    char presetFile[FolderState::kMaxLength + 1] = {};
    const SettingsKey settings = SettingsKey::open(key.c_str(), false);
    if (settings.isOpen()) {
        readString(settings, kCurrentFolder, folder);
        readString(settings, kLastBankFile, bankFile);
        readString(settings, kLastPresetFile, presetFile);
    }
    folders.setCurrentFolder(folder);
    folders.setLastBankFile(bankFile);
    folders.setLastPresetFile(presetFile);
}

}  // namespace qel
