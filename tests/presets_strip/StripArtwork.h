// Artwork for the strip tests, made with cairo when first asked for (the
// test program's own embeddedImages table): the strip's bitmaps and the
// editor background as coded pictures, so the pixel a control draws at its
// corner shows which frame it chose.
#pragma once

#include "CodedImages.h"

namespace qel::test {

// Every strip bitmap is 48 pixels wide; its height is frames x 14 plus two
// rows, so a frame height of whole pixels is 14.
constexpr int kStripFrameHeight = 14;

}  // namespace qel::test
