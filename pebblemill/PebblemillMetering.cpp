// The signal path's level meters and over detection: the VU sections, the
// PPM ballistics, the over runs and the end-of-block over check. Audio
// thread, apart from the resets (see PebblemillSignalPath.h).
#include "pebblemill/PebblemillSignalPath.h"

#include <cmath>

#include "dsp/MeterBallistics.h"

namespace qel {

namespace {

// A sine's peak read as its VU level (sqrt 2), with the meter's calibration.
constexpr double kVuCalibration = 1.4142136 * 1.096;

}  // namespace

void PebblemillSignalPath::resetMeters()
{
    const double rest = controls.meterSource == 1 ? 1.0 : 0.0;
    meterValues = {rest, rest};
    controls.meterLeft = static_cast<float>(rest);
    controls.meterRight = static_cast<float>(rest);
}

void PebblemillSignalPath::rerateMeterFilters(double rateHz)
{
    for (BiquadFilter& filter : meterFilters) {
        filter.setSampleRate(rateHz);
        filter.clearState();
        filter.design();
    }
}

void PebblemillSignalPath::retuneMeterFilters(double frequencyHz)
{
    for (BiquadFilter& filter : meterFilters) {
        filter.setFrequency(frequencyHz);
        filter.clearState();
        filter.design();
    }
}

PebblemillSignalPath::MeterConstants PebblemillSignalPath::loadMeterConstants() const
{
    MeterConstants m{};
    m.running = controls.editorOpen != 0;
    if (!m.running)
        return m;
    const double rate = controls.sampleRate;
    m.vu = controls.meterTypeValue < 0.5f;
    m.source = controls.meterSource;
    m.vuScale = controls.vuScale;
    m.ppmAttack = ppmAttackCoefficient(controls.ppmAttackMs, rate);
    m.ppmRelease = ppmReturnCoefficient(controls.ppmReleaseMs, rate);
    m.ppmScale = ppmReadingScale(controls.ppmRatio.load());
    m.overThreshold = controls.overThreshold;
    return m;
}

void PebblemillSignalPath::meterSample(int side, double pre, double post, double gainView, double offset,
                                       const MeterConstants& m)
{
    double& meter = meterValues[static_cast<std::size_t>(side)];
    if (m.vu) {
        double level;
        if (m.source == 0)
            level = std::fabs(pre) * kVuCalibration * m.vuScale;
        else if (m.source == 1)
            level = gainView;
        else
            level = std::fabs(post) * kVuCalibration * m.vuScale;
        meter = meterFilters[static_cast<std::size_t>(side)].processSample(level);
    } else if (m.source == 1) {
        // Gain reduction falls fast (the attack) and recovers slowly.
        const double target = gainView;
        meter += (target - meter) * (meter > target ? m.ppmAttack : m.ppmRelease) + offset;
    } else {
        const double target = m.ppmScale * std::fabs(m.source == 0 ? pre : post);
        meter += (target - meter) * (meter < target ? m.ppmAttack : m.ppmRelease) + offset;
    }

    countOverRun(overRuns[static_cast<std::size_t>(side)], m.source == 0 ? pre : post, m.overThreshold);
}

void PebblemillSignalPath::publishMeters()
{
    controls.meterLeft = static_cast<float>(meterValues[0]);
    controls.meterRight = static_cast<float>(meterValues[1]);
    controls.overRunLeft = static_cast<float>(overRuns[0]);
    controls.overRunRight = static_cast<float>(overRuns[1]);
}

void PebblemillSignalPath::finishBlock() noexcept
{
    const double threshold = controls.overThreshold;
    bool changed = false;
    for (int side = 0; side < 2; ++side) {
        double& run = overRuns[static_cast<std::size_t>(side)];
        if (run >= threshold) {
            (side == 0 ? controls.overFlagLeft : controls.overFlagRight) = 1.0f;
            run = 0.0;
            changed = true;
        }
    }
    if (changed) {
        controls.overRunLeft = static_cast<float>(overRuns[0]);
        controls.overRunRight = static_cast<float>(overRuns[1]);
    }
}

}  // namespace qel
