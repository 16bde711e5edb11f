// Which frame of a pre-rendered needle-meter strip shows a level. Pure; any
// thread.
#pragma once

#include <cstdint>

namespace qel {

// The needle position along the strip, 0 (frame 0) to 1 (last frame), for a
// linear level (1.0 the 0 VU reference). The plain face follows level^1.2;
// the wide face (squareRootFace) its square root, so both put 0 VU at the
// same frame. Silence rests a little above the first frame.
float meterNeedlePosition(float level, bool squareRootFace);

// The frame of a strip of frameCount frames that shows level.
int32_t meterStripFrame(float level, bool squareRootFace, int32_t frameCount);

}  // namespace qel
