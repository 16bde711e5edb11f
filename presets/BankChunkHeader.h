// The header in front of the bank in the preset system's chunk: 32 bytes,
// of which the first four native 32-bit words are used (the rest is zero).
// A host reaches the presets behind the single host program only through
// this chunk, so qelhost reads the same layout to select them.
#pragma once

#include <cstdint>

namespace qel {

struct BankChunkHeader {
    static constexpr int32_t kSize = 32;
    static constexpr int32_t kFormat = 0x01000000;

    // Byte offsets of the words.
    static constexpr int32_t kFormatOffset = 0;
    static constexpr int32_t kPluginIdOffset = 4;
    static constexpr int32_t kPresetCountOffset = 8;
    static constexpr int32_t kCurrentPresetOffset = 12;
};

}  // namespace qel
