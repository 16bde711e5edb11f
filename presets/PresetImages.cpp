/*
 * Converts between the preset system's bank and the preset and bank images used by files and the
 * store. The To calls write a native header and copy records out of the bank; the From calls pad
 * short input to the layout size, refuse images whose ID or marker does not match, then copy each
 * record in through PresetImage::copyRecord, which normalises every value. A preset load
 * overwrites only the current preset's record and renames it; a bank load overwrites every record
 * and leaves preset 0 selected. The optional view is told before the final selectPreset call.
 */
#include "presets/PresetImages.h"

#include <cstring>
#include <vector>

#include "presets/BankWords.h"
#include "presets/PresetImage.h"

namespace qel {

namespace {

// A name field may fill all 24 bytes without a terminator.
struct TerminatedName {
    char text[PresetImage::kNameLength + 1] = {};

    explicit TerminatedName(const unsigned char* field)
    {
        std::memcpy(text, field, PresetImage::kNameLength);
    }
};

// An image handed in shorter than its layout reads as zero-filled, as a short
// file does; longer ones are read only up to the layout.
class PaddedImage {
public:
    PaddedImage(const unsigned char* image, std::size_t size, std::size_t imageSize)
    {
        // A complete image is used in place without a copy; bytes past imageSize are never read.
        if (image != nullptr && size >= imageSize) {
            bytes = image;
            return;
        }
        padded.assign(imageSize, 0);
        // Here size is below imageSize, so the memcpy always fits inside padded.
        if (image != nullptr && size > 0)
            std::memcpy(padded.data(), image, size);
        bytes = padded.data();
    }

    const unsigned char* data() const { return bytes; }

private:
    std::vector<unsigned char> padded;
    const unsigned char* bytes = nullptr;
};

}  // namespace

std::size_t PresetImages::presetImageSize() const
{
    return PresetImage::presetSize(presetSystem.parameterCount());
}

std::size_t PresetImages::bankImageSize() const
{
    return PresetImage::bankSize(presetSystem.presetCount(), presetSystem.parameterCount());
}

bool PresetImages::presetToImage(unsigned char* image, std::size_t capacity) const
{
    // The capacity must hold the whole image; a buffer even one byte short fails without anything
    // being written.
    if (presetSystem.bank() == nullptr || image == nullptr || capacity < presetImageSize())
        return false;
    const int32_t current = presetSystem.currentPresetIndex();
    if (current < 0 || current >= presetSystem.presetCount())
        return false;
    const std::size_t recordSize = PresetImage::recordSize(presetSystem.parameterCount());
    PresetImage::writeHeader(image, presetSystem.uniqueId(), PresetImage::kPresetMarker);
    // The current record starts at current × recordSize: with 3 parameters a record is 36 bytes,
    // so preset 2 starts 72 bytes into the bank.
    copyRecordsFromBank(image + PresetImage::kHeaderSize,
                        presetSystem.bank() + static_cast<std::size_t>(current) * recordSize, 1,
                        static_cast<int32_t>(PresetImage::kNameLength), presetSystem.parameterCount());
    return true;
}

bool PresetImages::bankToImage(unsigned char* image, std::size_t capacity) const
{
    if (presetSystem.bank() == nullptr || image == nullptr || capacity < bankImageSize())
        return false;
    PresetImage::writeHeader(image, presetSystem.uniqueId(), PresetImage::kBankMarker);
    copyRecordsFromBank(image + PresetImage::kHeaderSize, presetSystem.bank(), presetSystem.presetCount(),
                        static_cast<int32_t>(PresetImage::kNameLength), presetSystem.parameterCount());
    return true;
}

bool PresetImages::presetFromImage(const unsigned char* image, std::size_t size, bool reversed)
{
    if (presetSystem.bank() == nullptr)
        return false;
    const int32_t current = presetSystem.currentPresetIndex();
    if (current < 0 || current >= presetSystem.presetCount())
        return false;
    const PaddedImage padded(image, size, presetImageSize());
    const unsigned char* bytes = padded.data();

    const PresetImage::Order order = PresetImage::orderOf(bytes, presetSystem.uniqueId());
    if (order == PresetImage::Order::refused || PresetImage::markerOf(bytes) != PresetImage::kPresetMarker)
        return false;

    const int32_t parameterCount = presetSystem.parameterCount();
    const std::size_t recordSize = PresetImage::recordSize(parameterCount);
    unsigned char* record = presetSystem.bank() + static_cast<std::size_t>(current) * recordSize;
    // Reverses when exactly one of the image's foreign order and the user's reversed choice holds:
    // a foreign image loaded as reversed is copied as it is.
    PresetImage::copyRecord(bytes + PresetImage::kHeaderSize, record, parameterCount,
                            (order == PresetImage::Order::foreign) != reversed);

    // The name comes from the image, and TerminatedName adds the terminator that a full 24-byte
    // field lacks.
    const TerminatedName name(bytes + PresetImage::kHeaderSize);
    if (view != nullptr)
        view->showPresetName(name.text);
    presetSystem.renameCurrentPreset(name.text);
    // Re-selecting the unchanged index comes after the record write, so whatever selectPreset does
    // with the record sees the new values.
    presetSystem.selectPreset(current);
    return true;
}

bool PresetImages::bankFromImage(const unsigned char* image, std::size_t size, bool reversed)
{
    if (presetSystem.bank() == nullptr)
        return false;
    // A bank load always leaves preset 0 current, also when the image is
    // then refused.
    presetSystem.selectPreset(0);
    const PaddedImage padded(image, size, bankImageSize());
    const unsigned char* bytes = padded.data();

    const PresetImage::Order order = PresetImage::orderOf(bytes, presetSystem.uniqueId());
    if (order == PresetImage::Order::refused || PresetImage::markerOf(bytes) != PresetImage::kBankMarker)
        return false;

    const int32_t parameterCount = presetSystem.parameterCount();
    const std::size_t recordSize = PresetImage::recordSize(parameterCount);
    // Computed once, as every record in one image shares the same byte order.
    const bool reverse = (order == PresetImage::Order::foreign) != reversed;
    for (int32_t preset = 0; preset < presetSystem.presetCount(); ++preset) {
        const std::size_t offset = static_cast<std::size_t>(preset) * recordSize;
        PresetImage::copyRecord(bytes + PresetImage::kHeaderSize + offset, presetSystem.bank() + offset,
                                parameterCount, reverse);
    }
    if (view != nullptr)
        view->showPresetList();
    // Selected again after the records change, as the first selection ran before the copy.
    presetSystem.selectPreset(0);
    return true;
}

}  // namespace qel
