// The needle VU meter drawn as a line over its face, and its over lamp with
// a held state. Pure; UI thread.
#pragma once

#include <cstdint>

namespace qel {

// The level at which the needle reaches the end of the scale.
inline constexpr float kNeedleFullScaleLevel = 1.44f;

// Needle angle in radians, counter-clockwise from the positive x axis: 150°
// at rest, 30° at full scale, level^1.2 in between.
double needleAngleRadians(float level);

struct NeedleLine {
    double startX = 0.0;
    double startY = 0.0;
    double endX = 0.0;
    double endY = 0.0;
};

// The needle from startRadius to endRadius away from the pixel centre of
// (pivotX, pivotY), y growing downwards.
NeedleLine needleLine(double pivotX, double pivotY, double startRadius, double endRadius,
                      double angleRadians);

// The shadow: the same radii from a point 3 pixels right of and 2 below the
// needle's pivot.
NeedleLine needleShadowLine(double pivotX, double pivotY, double startRadius, double endRadius,
                            double angleRadians);

// Lamp states: at or above 0.5 lit, at or below -0.5 held (an over that has
// passed), otherwise dark.
inline constexpr float kLampHeld = -1.0f;
inline constexpr float kLampDark = 1e-7f;

enum class LampLook : int32_t { Lit = 0, Held = 1, Dark = 2 };  // the strip's frame order

LampLook lampLook(float lampState);

// Levels and lamp inputs are kept within [1e-9, 3]: below 1e-8 is silence.
float clampMeterInput(float value);

// The lamp after the engine reports `lamp` (its over flag): a lit lamp whose
// over has ended is held, a held lamp lights again only for a new over, and
// an unheld lamp follows the flag.
float nextLampState(float lampState, float lamp);

}  // namespace qel
