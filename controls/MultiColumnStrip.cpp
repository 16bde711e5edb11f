#include "controls/MultiColumnStrip.h"

namespace qel {

int32_t stackedFrameTopPx(const MultiColumnStrip& strip, float value)
{
    if (!(value > 0.0f) || strip.frameHeightPx <= 0 || strip.frameCount < 1)
        return 0;
    // Single precision throughout, as the frame is picked from a float value:
    // the last frame shows exactly at value 1.
    const auto totalPx = static_cast<float>(strip.frameCount - 1) * static_cast<float>(strip.frameHeightPx);
    const float reachedPx = totalPx * value;
    // Past the strip's end the position is kept as reached (a value above
    // 1 is never given: the knob bounces its value into range first).
    if (!(reachedPx <= totalPx))
        return reachedPx < 2.0e9f ? static_cast<int32_t>(reachedPx) : 0;
    const auto reached = static_cast<int32_t>(reachedPx);
    return reached / strip.frameHeightPx * strip.frameHeightPx;
}

PixelOffset multiColumnSourceOffset(const MultiColumnStrip& strip, float value)
{
    const int32_t topPx = stackedFrameTopPx(strip, value);
    if (strip.stripHeightPx <= 0)
        return {0, topPx};
    const int32_t column = topPx / strip.stripHeightPx;
    return {column * strip.columnWidthPx, topPx % strip.stripHeightPx};
}

}  // namespace qel
