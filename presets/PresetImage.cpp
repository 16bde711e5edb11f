/*
 * Implements the byte-level helpers of the image layout: swapping a word's four bytes, telling an
 * image's byte order from its stored ID, writing a native header and copying one record into the
 * bank. Every access into an image goes through memcpy because its fields are unaligned.
 */
#include "presets/PresetImage.h"

#include <cstring>

#include "presets/BankWords.h"
#include "presets/NormalisedValue.h"

namespace qel {

uint32_t PresetImage::reversedWord(uint32_t word)
{
    // Swaps the outer and inner byte pairs: 0x11223344 becomes 0x44332211.
    return ((word & 0x000000ffu) << 24) | ((word & 0x0000ff00u) << 8) | ((word & 0x00ff0000u) >> 8) |
           ((word & 0xff000000u) >> 24);
}

PresetImage::Order PresetImage::orderOf(const unsigned char* image, int32_t uniqueId)
{
    uint32_t storedId;
    std::memcpy(&storedId, image + kIdOffset, sizeof storedId);
    const uint32_t ownId = static_cast<uint32_t>(uniqueId);
    // Native first: an ID whose bytes read the same both ways is ours either way.
    if (storedId == ownId)
        return Order::native;
    if (storedId == reversedWord(ownId))
        return Order::foreign;
    return Order::refused;
}

void PresetImage::writeHeader(unsigned char* image, int32_t uniqueId, unsigned char marker)
{
    std::memcpy(image + kIdOffset, &uniqueId, sizeof uniqueId);
    image[kMarkerOffset] = marker;
}

void PresetImage::copyRecord(const unsigned char* from, unsigned char* to, int32_t parameterCount,
                             bool reverse)
{
    storeBankName(to, from, static_cast<int32_t>(kNameLength));
    for (int32_t index = 0; index < parameterCount; ++index) {
        const std::size_t offset = kNameLength + 4 * static_cast<std::size_t>(index);
        uint32_t word;
        std::memcpy(&word, from + offset, sizeof word);
        if (reverse)
            word = reversedWord(word);
        // Reversal comes before normalising, since a foreign word only reads as the intended float
        // once it is in native order.
        storeBankWord(to + offset, normalisedValueWord(word));
    }
}

}  // namespace qel
