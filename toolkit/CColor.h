// An 8-bit RGBA colour, alpha 255 opaque.
#pragma once

#include <cstdint>

namespace VSTGUI {

// Each channel runs 0 to 255, and == compares all four channels, alpha included.
struct CColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    // Alpha defaults to 255, so a default-constructed CColor is opaque black.
    uint8_t alpha = 255;
    constexpr bool operator==(const CColor& other) const = default;
};

constexpr CColor MakeCColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
{
    return CColor{red, green, blue, alpha};
}

// White with zero alpha, so it equals only a colour with exactly these four channels, not every
// colour with alpha 0.
inline constexpr CColor kTransparentCColor{255, 255, 255, 0};
inline constexpr CColor kBlackCColor{0, 0, 0, 255};
inline constexpr CColor kWhiteCColor{255, 255, 255, 255};
// Half intensity per channel, rounded down from 127.5.
inline constexpr CColor kGreyCColor{127, 127, 127, 255};
inline constexpr CColor kRedCColor{255, 0, 0, 255};
inline constexpr CColor kGreenCColor{0, 255, 0, 255};
inline constexpr CColor kBlueCColor{0, 0, 255, 255};
inline constexpr CColor kYellowCColor{255, 255, 0, 255};

}  // namespace VSTGUI
