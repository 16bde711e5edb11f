// Where a frame of a knob strip too tall for one bitmap column sits: frames
// run down the first column, then continue at the top of the next column
// one column width to the right. Pure; any thread.
#pragma once

#include <cstdint>

#include "controls/PixelOffset.h"

namespace qel {

struct MultiColumnStrip {
    int32_t frameCount = 0;     // frames in the whole strip
    int32_t frameHeightPx = 0;  // height of one frame, above 0
    int32_t stripHeightPx = 0;  // height of the bitmap: one column of frames
    int32_t columnWidthPx = 0;  // distance from one column to the next
};

// Distance in pixels from the top of the first frame to the frame that shows
// value (0..1 the whole strip), as if all columns were stacked in one.
int32_t stackedFrameTopPx(const MultiColumnStrip& strip, float value);

// The source offset of the frame that shows value.
PixelOffset multiColumnSourceOffset(const MultiColumnStrip& strip, float value);

}  // namespace qel
