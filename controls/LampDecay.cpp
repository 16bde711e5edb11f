#include "controls/LampDecay.h"

namespace qel {

namespace {

// Levels above this decay; the level that decays to it or below stays lit.
constexpr float kHoldLevel = 0.45f;

}  // namespace

LampStep lampRedraw(float level, float shownLevel, int32_t frameCount)
{
    if (frameCount < 2)
        return {};
    const float decayStep = 1.0f / static_cast<float>(frameCount - 1);
    float floor = shownLevel;
    if (shownLevel > kHoldLevel)
        floor = shownLevel - decayStep;
    if (!(floor > 0.0f))
        floor = 0.0f;
    // A level that is not a number counts as none.
    float shown = level > floor ? level : floor;
    // Drawn and kept as full scale, so a level above 1 decays like 1.
    if (shown > 1.0f)
        shown = 1.0f;
    LampStep step;
    step.shownLevel = shown;
    if (shown > 0.0f)
        step.frame = static_cast<int32_t>(static_cast<float>(frameCount - 1) * shown + 0.5f);
    return step;
}

}  // namespace qel
