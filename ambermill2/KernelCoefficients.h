// Every coefficient and switch a kernel reads, taken from the shared engine
// controls once per kernel call (one sub-block of at most 128 samples). A
// parameter changed on another thread therefore takes effect at the next
// sub-block boundary, and all values a sub-block uses belong together.
// Audio thread.
#pragma once

#include "ambermill2/Edition.h"
#include "ambermill2/EngineControls.h"
#include "dsp/SectionCoefficients.h"
#include "dsp/TransferCurve.h"

namespace qel {

// Which channel the mono kernels process and where the two results go.
enum class MonoRouting {
    BothFromLeft,  // " OO-O": the left input processed, to both outputs
    LeftOnly,      // " L ": left processed, right passed
    RightOnly,     // " R ": right processed, left passed
};

struct KernelCoefficients {
    // Switches the kernels are compiled for (one instance per combination).
    bool autoRelease;
    bool roundKnee;  // knee mode 1
    bool brickWall;
    MonoRouting monoRouting;
    // Transfer curve.
    double driveGain;
    double curveInputScale;
    CurveShape curve;
    double ceilingOutGain;
    // Detector time constants.
    double attackCoef;
    double releaseCoef;
    double linkedReleaseScale;
    double bandAttackCoef;
    double bandReleaseBaseCoef;
    double bandReleaseCoefs[3];  // low, mid, high
    // Tilt and band split.
    SectionCoefficients dcBlock;
    SectionCoefficients lowSplit;
    SectionCoefficients highSplit;
    double lowAdjustGain;
    double highAdjustGain;
    double satGains[3];     // low, mid, high
    double satInverses[3];  // low, mid, high
    // Output.
    double mix;
    double outputGain;
    // The gain of the channel the mono kernels pass unprocessed (" L " and
    // " R "): the output gain, or 1 in an edition that leaves it alone.
    double passedChannelGain;
    // Meter gain display: the gain a quiet signal gets.
    double smallSignalGain;

    static MonoRouting routingOf(float monoSourceValue) noexcept
    {
        if (monoSourceValue < 0.333f)
            return MonoRouting::BothFromLeft;
        return monoSourceValue < 0.66f ? MonoRouting::LeftOnly : MonoRouting::RightOnly;
    }

    static KernelCoefficients load(const EngineControls& engine, const Edition& edition) noexcept
    {
        const double outputGain = engine.outputGain;
        return {
            .autoRelease = engine.autoRelease != 0,
            .roundKnee = engine.kneeMode == 1,
            .brickWall = engine.brickWall != 0,
            .monoRouting = routingOf(engine.monoSourceValue),
            .driveGain = engine.driveGain,
            .curveInputScale = engine.curveInputScale,
            .curve = CurveShape::of(engine.kneeShape),
            .ceilingOutGain = engine.ceilingOutGain,
            .attackCoef = engine.attackCoef,
            .releaseCoef = engine.releaseCoef,
            .linkedReleaseScale = engine.linkedReleaseScale,
            .bandAttackCoef = engine.bandAttackCoef,
            .bandReleaseBaseCoef = engine.bandReleaseBaseCoef,
            .bandReleaseCoefs = {engine.lowReleaseCoef, engine.midReleaseCoef, engine.highReleaseCoef},
            .dcBlock = engine.dcBlockCoefs.load(),
            .lowSplit = engine.lowSplitCoefs.load(),
            .highSplit = engine.highSplitCoefs.load(),
            .lowAdjustGain = engine.lowAdjustGain,
            .highAdjustGain = engine.highAdjustGain,
            .satGains = {engine.lowSatGain, engine.midSatGain, engine.highSatGain},
            .satInverses = {engine.lowSatInverse, engine.midSatInverse, engine.highSatInverse},
            .mix = engine.mix,
            .outputGain = outputGain,
            .passedChannelGain = edition.passedChannelTakesOutputGain ? outputGain : 1.0,
            .smallSignalGain = engine.smallSignalGain,
        };
    }
};

}  // namespace qel
