/*
 * Moves preset and bank images between PresetImages and the PresetStore. Each store builds a
 * zero-filled image of the full size and writes it only if the image was built. Each recall reads
 * the stored value into a full-size buffer and hands it to the image reader.
 */
#include "presets/StoredPresets.h"

#include <vector>

namespace qel {

namespace {

// Any memo other than A maps to the B value.
const char* memoValueName(StoredPresets::Memo memo)
{
    return memo == StoredPresets::Memo::A ? PresetStore::kMemoA : PresetStore::kMemoB;
}

}  // namespace

bool StoredPresets::storePresetImage(const char* valueName)
{
    std::vector<unsigned char> image(images.presetImageSize(), 0);
    // A missing bank builds no image; the stored value is kept then.
    return images.presetToImage(image.data(), image.size()) &&
           store.writeImage(valueName, image.data(), image.size());
}

bool StoredPresets::recallPresetImage(const char* valueName)
{
    std::vector<unsigned char> image(images.presetImageSize(), 0);
    // The read's answer is not needed here: a failed read leaves the buffer zero, which
    // presetFromImage refuses.
    store.readImage(valueName, image.data(), image.size());
    // false: no byte reversal beyond undoing the image's own order.
    return images.presetFromImage(image.data(), image.size(), false);
}

bool StoredPresets::storeDefaultBank()
{
    std::vector<unsigned char> image(images.bankImageSize(), 0);
    // Nothing is written when no bank exists.
    return images.bankToImage(image.data(), image.size()) &&
           store.writeImage(PresetStore::kDefaultBank, image.data(), image.size());
}

bool StoredPresets::clearDefaultBank() { return store.removeValue(PresetStore::kDefaultBank); }

bool StoredPresets::recallDefaultBank()
{
    std::vector<unsigned char> image(images.bankImageSize(), 0);
    store.readImage(PresetStore::kDefaultBank, image.data(), image.size());
    // Also with nothing stored: the zero image is refused after preset 0
    // was selected, as every bank read does.
    return images.bankFromImage(image.data(), image.size(), false);
}

bool StoredPresets::storeDefaultPreset() { return storePresetImage(PresetStore::kDefaultPreset); }
bool StoredPresets::clearDefaultPreset() { return store.removeValue(PresetStore::kDefaultPreset); }
bool StoredPresets::recallDefaultPreset() { return recallPresetImage(PresetStore::kDefaultPreset); }
bool StoredPresets::storeMemo(Memo memo) { return storePresetImage(memoValueName(memo)); }
bool StoredPresets::recallMemo(Memo memo) { return recallPresetImage(memoValueName(memo)); }

}  // namespace qel
