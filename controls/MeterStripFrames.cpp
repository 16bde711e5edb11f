#include "controls/MeterStripFrames.h"

#include <cmath>

namespace qel {

namespace {

// The needle's travel on the strip: where silence rests and how far the
// curve reaches per unit of (shaped) level.
constexpr double kRestPosition = 0.018;
constexpr double kTravelPerUnit = 0.617;

}  // namespace

float meterNeedlePosition(float level, bool squareRootFace)
{
    // A negative level or one that is not a number rests the needle.
    const double positive = level > 0.0f ? static_cast<double>(level) : 0.0;
    double shaped = std::pow(positive, 1.2);
    if (squareRootFace)
        shaped = std::sqrt(shaped);
    // Rounded to single precision before the frame is picked: 0 VU then
    // lands just below the half-way point between two frames.
    const auto position = static_cast<float>(kTravelPerUnit * shaped + kRestPosition);
    return position < 1.0f ? position : 1.0f;
}

int32_t meterStripFrame(float level, bool squareRootFace, int32_t frameCount)
{
    if (frameCount < 1)
        return 0;
    const float position = meterNeedlePosition(level, squareRootFace);
    return static_cast<int32_t>(static_cast<double>(frameCount - 1) * static_cast<double>(position) + 0.5);
}

}  // namespace qel
