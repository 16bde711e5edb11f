/*
 * Multiplies the transfer curve's small-signal slope, computed in float, by the drive and ceiling
 * gains.
 */
#include "ambermill2/SaturationCurve.h"

#include "dsp/TransferCurve.h"

namespace qel {

float saturationSmallSignalGain(int32_t kneeMode, float kneeShape, float curveInputScale, float driveGain,
                                float ceilingOutGain)
{
    // The float products round after each multiplication, left to right.
    return transferCurveSmallSignalGain<ControlCurveReal>(kneeMode, kneeShape, curveInputScale) * driveGain *
           ceilingOutGain;
}

}  // namespace qel
