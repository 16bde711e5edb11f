// The default bank, the default preset and the two memories in the
// product's per-user store, behind the strip's default and memory buttons and
// the start-up of every instance. Images are stored exactly as files hold
// them; only a whole image is ever read back (PresetStore::readImage).
// User-interface thread (and the effect's construction).
#pragma once

#include "presets/PresetImages.h"
#include "presets/PresetStore.h"

namespace qel {

class StoredPresets {
public:
    enum class Memo { A, B };

    StoredPresets(PresetImages& presetImages, const PresetStore& presetStore)
        : images(presetImages), store(presetStore)
    {
    }

    // Store answers true when the value was written, clear when it is gone
    // afterwards, recall when a stored image was loaded and applied. A
    // missing or refused stored value changes nothing, except that a bank
    // recall always selects preset 0 first.
    bool storeDefaultBank();
    bool clearDefaultBank();
    bool recallDefaultBank();
    // The preset that is current when stored; recalled into the current preset.
    bool storeDefaultPreset();
    bool clearDefaultPreset();
    bool recallDefaultPreset();
    bool storeMemo(Memo memo);
    bool recallMemo(Memo memo);

private:
    bool storePresetImage(const char* valueName);
    bool recallPresetImage(const char* valueName);

    PresetImages& images;
    const PresetStore& store;
};

}  // namespace qel
