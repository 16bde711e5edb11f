#include "ambermill2/SaturationCurve.h"

#include <cmath>

#include "dsp/TransferCurve.h"

namespace qel {

namespace {

// The level the small-signal slope is measured at.
constexpr float kProbeLevel = 0.000001f;
// What "no limit" reads as once the probe already saturates the curve.
constexpr float kSaturatedGain = 1000000.0f;

}  // namespace

float saturationSmallSignalGain(int32_t kneeMode, float kneeShape, float curveInputScale, float driveGain,
                                float ceilingOutGain)
{
    const float k = kneeShape;
    const float s = curveInputScale * kProbeLevel;
    float gain = 0.0f;
    if (kneeMode == 0) {
        gain =
            s < 1.0f ? (1.0f - k) * s / kProbeLevel + k * (2.0f * s - s * s) / kProbeLevel : kSaturatedGain;
    } else if (kneeMode == 1) {
        const float a = curveKneeFactor(k);
        const float z = a * s / (s + a - 1.0f);
        gain = z < 1.0f ? (2.0f * z - z * z) / kProbeLevel : kSaturatedGain;
    }
    return gain * driveGain * ceilingOutGain;
}

}  // namespace qel
