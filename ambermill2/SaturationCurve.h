// Ambermill's control values of the transfer curve (dsp/TransferCurve.h),
// computed in single precision like the editions they keep the sound of:
// every intermediate result of the inverse and the small-signal gain is a
// float. Pure functions; any thread.
#pragma once

#include <cstdint>

namespace qel {

using ControlCurveReal = float;

// Gain the whole chain gives a very quiet signal: the curve's slope at the
// scaled input, times drive and ceiling. Unknown knee modes answer 0.
float saturationSmallSignalGain(int32_t kneeMode, float kneeShape, float curveInputScale, float driveGain,
                                float ceilingOutGain);

}  // namespace qel
