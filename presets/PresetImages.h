// The current preset and the whole bank as preset and bank images
// (PresetImage.h): built from the bank for files and the store, and read back
// into it, applying what was read through the effect so the engine follows.
// Headless; the strip learns of new names through its PresetPanelView.
// User-interface thread (and the effect's construction).
#pragma once

#include <cstddef>

#include "presets/CPresetSystemEffect.h"
#include "presets/PresetPanelView.h"

namespace qel {

class PresetImages {
public:
    explicit PresetImages(CPresetSystemEffect& effect) : presetSystem(effect) {}

    // The strip to keep up to date, or null while there is none.
    void setView(PresetPanelView* panel) { view = panel; }

    std::size_t presetImageSize() const;
    std::size_t bankImageSize() const;

    // Readers. size may be anything: a shorter image reads as if zero-filled
    // up to the full image size, extra bytes are ignored. An image of another
    // plug-in or with the wrong marker is refused and changes nothing (a bank
    // read has always selected preset 0 first). reversed is the user's
    // "endian-reversed" choice: every value word is byte-reversed once more
    // after the image's own order was undone. Values are taken as normalised
    // values. Answers true when the image was loaded and applied.
    bool bankFromImage(const unsigned char* image, std::size_t size, bool reversed);
    bool presetFromImage(const unsigned char* image, std::size_t size, bool reversed);

    // Writers, in native byte order with the plug-in's unique ID. They write
    // exactly bankImageSize() / presetImageSize() bytes, and nothing at all
    // (answering false) when the buffer is smaller or there is no bank.
    bool bankToImage(unsigned char* image, std::size_t capacity) const;
    bool presetToImage(unsigned char* image, std::size_t capacity) const;

    CPresetSystemEffect& effect() const { return presetSystem; }

private:
    CPresetSystemEffect& presetSystem;
    PresetPanelView* view = nullptr;
};

}  // namespace qel
