// The preset system's per-user values under one product's settings key:
// the default bank and default preset that shape every new instance, the
// two memories, and the dialogs' folder state. Images are stored exactly as
// files hold them. Each call opens and closes the key on its own, so several
// instances share the values without coordination; the last writer wins.
// User-interface thread (and construction and destruction).
#pragma once

#include <cstddef>
#include <string>

#include "presets/FolderState.h"

namespace qel {

class PresetStore {
public:
    static constexpr const char* kDefaultBank = "DefaultBank";
    static constexpr const char* kDefaultPreset = "DefaultPreset";
    static constexpr const char* kMemoA = "MemoA";
    static constexpr const char* kMemoB = "MemoB";
    static constexpr const char* kCurrentFolder = "CurrDir";
    static constexpr const char* kLastBankFile = "CurrBank";
    static constexpr const char* kLastPresetFile = "CurrPreset";

    // subKey: the product's key, e.g. "Ambermill20".
    explicit PresetStore(const char* subKey);

    const char* subKey() const { return key.c_str(); }

    // Creates the key when needed and sets the value; false when either fails.
    bool writeImage(const char* valueName, const unsigned char* image, std::size_t size) const;
    // Reads a whole image of exactly capacity bytes into image and answers
    // true. Anything else (a missing value, a larger one, or a shorter one,
    // which only damage or another program can leave, since every write
    // replaces a value whole) leaves the buffer zero, which every image
    // reader refuses like a missing value, and answers false.
    bool readImage(const char* valueName, unsigned char* image, std::size_t capacity) const;
    // True when the value is gone afterwards.
    bool removeValue(const char* valueName) const;

    bool saveFolders(const FolderState& folders) const;
    // A missing value, or one longer than FolderState::kMaxLength, reads as
    // an empty string.
    void loadFolders(FolderState& folders) const;

private:
    std::string key;
};

}  // namespace qel
