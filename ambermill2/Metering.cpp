/*
 * Builds one sub-block's meter state from the engine controls, picking one of six modes from the
 * meter source and type. It carries the stored meter values and over runs through the samples and
 * writes them back at the end. Pass-through samples get a gain-reduction reading of their own.
 */
#include "ambermill2/Metering.h"

#include <cmath>

namespace qel {

Metering::Metering(const EngineControls& engine, BiquadFilter& leftFilter, BiquadFilter& rightFilter,
                   double rateHz) noexcept
{
    const int32_t source = engine.meterSource;
    const bool ppm = engine.meterTypeValue >= 0.5f;
    // Source 0 is the input view and 2 the output view; any other value, out-of-range ones
    // included, selects gain reduction. A type value at or above 0.5 selects PPM.
    if (source == 0)
        mode = ppm ? Mode::PpmPre : Mode::VuPre;
    else if (source == 2)
        mode = ppm ? Mode::PpmPost : Mode::VuPost;
    else
        mode = ppm ? Mode::PpmGainRed : Mode::VuGainRed;

    attack = ppmAttackCoefficient(engine.ppmAttackMs, rateHz);
    release = ppmReturnCoefficient(engine.ppmReleaseMs, rateHz);
    ppmScale = ppmReadingScale(static_cast<double>(engine.ppmRatio.load()));
    smoothing = settlingCoefficient(0.05 * rateHz);
    vuScale = engine.vuScale;
    ceilingGain = engine.ceilingGain;
    smallSignalGain = engine.smallSignalGain;
    overThreshold = engine.overThreshold;
    // Each side starts from its stored meter value and over run, so ballistics and over counts
    // continue across sub-blocks.
    sides[0] = {&leftFilter, engine.meterLeft, engine.overRunLeft};
    sides[1] = {&rightFilter, engine.meterRight, engine.overRunRight};
}

void Metering::updatePassThrough(double preLeft, double preRight, double postLeft, double postRight, double o,
                                 std::array<double, 4>& levels) noexcept
{
    if (mode != Mode::VuGainRed && mode != Mode::PpmGainRed) {
        update({preLeft, postLeft, 0.0}, {preRight, postRight, 0.0}, o);
        return;
    }
    const double pres[2] = {preLeft, preRight};
    const double posts[2] = {postLeft, postRight};
    for (int side = 0; side < 2; ++side) {
        Side& meter = sides[static_cast<std::size_t>(side)];
        if (mode == Mode::VuGainRed) {
            // With no gain to show, the VU filter is fed a constant 1 and settles on its response
            // to it.
            meter.meter = static_cast<float>(meter.filter->processSample(1.0));
        } else {
            double& input = levels[static_cast<std::size_t>(kInputLevelLeft + side)];
            double& reference = levels[static_cast<std::size_t>(kReferenceLevelLeft + side)];
            // The reference settles toward ppmScale and the input toward the input magnitude, both
            // with the 50 ms smoothing. The 0.001 terms keep t finite at silence. For example, an
            // input equal to reference times smallSignalGain gives t = 1.
            reference = reference + ((ppmScale - reference) * smoothing + o);
            input = input + ((std::abs(pres[side]) - input) * smoothing + o);
            const double t = (input + 0.001) / (reference * smallSignalGain + 0.001);
            ppm(meter, t, PpmAttack::Falling, o);
        }
        countOver(meter, posts[side]);
    }
}

void Metering::store(EngineControls& engine) const noexcept
{
    engine.meterLeft = sides[0].meter;
    engine.meterRight = sides[1].meter;
    engine.overRunLeft = sides[0].overRun;
    engine.overRunRight = sides[1].overRun;
}

}  // namespace qel
