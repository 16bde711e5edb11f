#include "ambermill2/SaturationCurve.h"

#include <cmath>

namespace qel {

namespace {

// The level the small-signal slope is measured at.
constexpr float kProbeLevel = 0.000001f;
// What "no limit" reads as once the probe already saturates the curve.
constexpr float kSaturatedGain = 1000000.0f;

}  // namespace

float curveKneeFactor(float kneeShape)
{
    const float eighthRoot = std::sqrt(std::sqrt(std::sqrt(kneeShape)));
    return std::pow(30.0f, 1.0f - eighthRoot);
}

float saturationCurveInverse(int32_t kneeMode, float kneeShape, float x)
{
    const float k = kneeShape;
    if (kneeMode == 1 && x < 1.0f) {
        const float b = 1.0f - std::sqrt(1.0f - x);
        const float a = 1.4f * curveKneeFactor(k);
        return (a - 1.0f) * b / (a - b);
    }
    if (kneeMode == 0 && x < 1.0f && k > 0.0f) {
        // The smaller root of k·y² - (1 + k)·y + x = 0.
        const float u = 1.0f - k;
        const float root = std::sqrt(4.0f * k * u + u * u + 4.0f * k * k - 4.0f * k * x);
        return ((2.0f * k + u) - root) / (2.0f * k);
    }
    return x;
}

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
        const float a = 1.4f * curveKneeFactor(k);
        const float z = a * s / (s + a - 1.0f);
        gain = z < 1.0f ? (2.0f * z - z * z) / kProbeLevel : kSaturatedGain;
    }
    return gain * driveGain * ceilingOutGain;
}

}  // namespace qel
