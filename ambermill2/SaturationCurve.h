// The saturation transfer curve's helpers, in single precision like the
// curve they invert (every intermediate result is a float). Pure functions;
// any thread.
#pragma once

#include <cstdint>

namespace qel {

// Knee sharpness of the rounded curve (knee mode 1): 30^(1 - shape^(1/8)),
// the eighth root taken as three square roots in a row.
float curveKneeFactor(float kneeShape);

// The input level at which the curve gives x, for x < 1; x itself from 1 up.
// Knee mode 0 blends y = (1 + k)·y - k·y² with a hard clip, mode 1 is the
// rounded curve of sharpness curveKneeFactor(kneeShape).
float saturationCurveInverse(int32_t kneeMode, float kneeShape, float x);

// Gain the whole chain gives a very quiet signal: the curve's slope at the
// scaled input, times drive and ceiling. Unknown knee modes answer 0.
float saturationSmallSignalGain(int32_t kneeMode, float kneeShape, float curveInputScale, float driveGain,
                                float ceilingOutGain);

}  // namespace qel
