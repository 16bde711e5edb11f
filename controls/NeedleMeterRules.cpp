/*
 * Maps meter levels to a needle angle and line endpoints, and steps the over lamp through lit,
 * held and dark states. Inputs can be limited with clampMeterInput; the angle from
 * needleAngleRadians feeds needleLine and needleShadowLine.
 */
#include "controls/NeedleMeterRules.h"

#include <cmath>

namespace qel {

namespace {

constexpr double kRestAngleRadians = 2.6179938779914944;   // 150°
constexpr double kSwingAngleRadians = 2.0943951023931953;  // 120°
constexpr float kLowestShownLevel = 1e-6f;
constexpr float kSilence = 1e-8f;
constexpr float kSilenceFloor = 1e-9f;
constexpr float kLargestInput = 3.0f;

}  // namespace

double needleAngleRadians(float level)
{
    float shown = level;
    // Not a number rests the needle like silence.
    if (!(shown >= kLowestShownLevel))
        shown = kLowestShownLevel;
    if (shown > kNeedleFullScaleLevel)
        shown = kNeedleFullScaleLevel;
    const double swing =
        std::pow(static_cast<double>(shown) / static_cast<double>(kNeedleFullScaleLevel), 1.2);
    // Level 0.72 gives swing 0.5^1.2 ≈ 0.435, so the needle sits about 52° below rest, near 98°.
    return kRestAngleRadians - swing * kSwingAngleRadians;
}

NeedleLine needleLine(double pivotX, double pivotY, double startRadius, double endRadius, double angleRadians)
{
    // Lines are drawn through pixel centres, so the pivot is its pixel's centre.
    const double centreX = pivotX + 0.5;
    const double centreY = pivotY + 0.5;
    const double cosine = std::cos(angleRadians);
    const double sine = std::sin(angleRadians);
    // y subtracts the sine because screen y grows downwards while the angle turns
    // counter-clockwise.
    return {centreX + startRadius * cosine, centreY - startRadius * sine, centreX + endRadius * cosine,
            centreY - endRadius * sine};
}

NeedleLine needleShadowLine(double pivotX, double pivotY, double startRadius, double endRadius,
                            double angleRadians)
{
    return needleLine(pivotX + 3.0, pivotY + 2.0, startRadius, endRadius, angleRadians);
}

LampLook lampLook(float lampState)
{
    if (lampState >= 0.5f)
        return LampLook::Lit;
    if (lampState <= -0.5f)
        return LampLook::Held;
    return LampLook::Dark;
}

float clampMeterInput(float value)
{
    if (!(value >= kSilence))
        return kSilenceFloor;
    return value > kLargestInput ? kLargestInput : value;
}

float nextLampState(float lampState, float lamp)
{
    if (lampState >= 0.5f && !(lamp >= 0.5f))
        return kLampHeld;
    if (lampState > -0.5f)
        return lamp;
    // A held lamp keeps its state while the flag stays below 0.5, so the held look lasts until a
    // new over lights it.
    return lamp >= 0.5f ? lamp : lampState;
}

}  // namespace qel
