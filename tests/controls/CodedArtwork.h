// Artwork for the control tests, made with cairo when first asked for (the
// test program's own embeddedImages table), most of it coded pictures.
#pragma once

#include <cstdint>

#include "CodedImages.h"

namespace qel::test {

// Resource numbers of the test artwork: coded pictures of width x height.
constexpr int32_t kCentreKnobStrip = 1;  // 1243 x 930: 11 columns of 10 frames of 113 x 93
constexpr int32_t kTallStrip = 2;        // 8 x 320
constexpr int32_t kOtherTallStrip = 3;   // 8 x 320, told apart from kTallStrip
constexpr int32_t kGlyphStrip = 4;       // 9 x 306: 18 glyphs of 9 x 17
constexpr int32_t kGreyFace = 5;         // 100 x 80, plain light grey, not coded
constexpr int32_t kDarkGlass = 6;        // 20 x 10, black at half opacity, not coded
constexpr int32_t kLampStrip = 7;        // 6 x 12: three frames of 6 x 4

}  // namespace qel::test
