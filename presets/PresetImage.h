// The byte layouts of the preset image and the bank image, shared by preset
// and bank files and by the stored defaults and memories:
//   preset image: unique ID (4), marker '!' (1), 24-byte name, P values
//   bank image:   unique ID (4), marker '7' (1), N preset records
// Every 32-bit word is in the writer's byte order and the unique ID tells the
// reader which order that was; names are bytes and never reordered. Values
// are not aligned within an image, so every access goes through memcpy.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qel {

class PresetImage {
public:
    static constexpr unsigned char kPresetMarker = 0x21;  // '!'
    static constexpr unsigned char kBankMarker = 0x37;    // '7'
    static constexpr std::size_t kIdOffset = 0;
    static constexpr std::size_t kMarkerOffset = 4;
    static constexpr std::size_t kHeaderSize = 5;
    static constexpr std::size_t kNameLength = 24;

    static constexpr std::size_t recordSize(int32_t parameterCount)
    {
        return kNameLength + 4 * static_cast<std::size_t>(parameterCount);
    }
    static constexpr std::size_t presetSize(int32_t parameterCount)
    {
        return kHeaderSize + recordSize(parameterCount);
    }
    static constexpr std::size_t bankSize(int32_t presetCount, int32_t parameterCount)
    {
        return kHeaderSize + static_cast<std::size_t>(presetCount) * recordSize(parameterCount);
    }

    // How an image's words relate to this machine's byte order, told by its ID.
    enum class Order { native, foreign, refused };

    // Reads the ID field of an image of at least kHeaderSize bytes. An ID
    // that is neither uniqueId nor uniqueId byte-reversed belongs to another
    // plug-in (or to no file at all, as an all-zero buffer) and is refused.
    static Order orderOf(const unsigned char* image, int32_t uniqueId);
    static unsigned char markerOf(const unsigned char* image) { return image[kMarkerOffset]; }

    // Writes uniqueId in native order and the marker.
    static void writeHeader(unsigned char* image, int32_t uniqueId, unsigned char marker);

    // Copies one preset record of parameterCount values into the bank: the
    // name bytes as they are, each value byte-reversed when reverse is set,
    // then made a normalised value (NormalisedValue.h) and stored whole (the
    // audio thread may be writing other values).
    static void copyRecord(const unsigned char* from, unsigned char* to, int32_t parameterCount,
                           bool reverse);

    static uint32_t reversedWord(uint32_t word);
};

}  // namespace qel
