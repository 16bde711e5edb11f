// A source position inside a film strip, in whole pixels: strips are blitted
// at integer offsets.
#pragma once

#include <cstdint>

namespace qel {

struct PixelOffset {
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const PixelOffset&, const PixelOffset&) = default;
};

}  // namespace qel
