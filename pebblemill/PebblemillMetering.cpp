// The signal path's level meters and over detection: the VU sections, the
// PPM ballistics, the over runs and the end-of-block over check. Audio
// thread, apart from the resets (see PebblemillSignalPath.h).
#include "pebblemill/PebblemillSignalPath.h"

#include <cmath>

#include "dsp/MeterBallistics.h"

namespace qel {

void PebblemillSignalPath::resetMeters()
{
    const double rest = controls.meterSource == 1 ? 1.0 : 0.0;
    meterValues = {rest, rest};
    controls.meterLeft = static_cast<float>(rest);
    controls.meterRight = static_cast<float>(rest);
}

// Each VU section takes the new rate and is redesigned for it. Its state is cleared so that no
// history from the previous design carries into the new coefficients.
void PebblemillSignalPath::rerateMeterFilters(double rateHz)
{
    for (BiquadFilter& filter : meterFilters) {
        filter.setSampleRate(rateHz);
        filter.clearState();
        filter.design();
    }
}

// Called with 700 / VU time in ms. For example, 300 ms gives about 2.33 Hz. The state is cleared
// so the needle restarts from the new integration time.
void PebblemillSignalPath::retuneMeterFilters(double frequencyHz)
{
    for (BiquadFilter& filter : meterFilters) {
        filter.setFrequency(frequencyHz);
        filter.clearState();
        filter.design();
    }
}

// While the editor is closed, this returns with running false and every other field
// zero-initialised. The rate-dependent PPM coefficients are then not computed.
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
    // VU: with GainRed (source 1) the gain view goes straight into the section. Pre and Post are
    // first converted by vuLevel with the reference scale.
    if (m.vu) {
        const double level = m.source == 1 ? gainView : vuLevel(m.source == 0 ? pre : post, m.vuScale);
        meter = meterFilters[static_cast<std::size_t>(side)].processSample(level);
    } else if (m.source == 1) {
        meter = ppmStep(meter, gainView, m.ppmAttack, m.ppmRelease, PpmAttack::Falling, offset);
    } else {
        const double target = m.ppmScale * std::fabs(m.source == 0 ? pre : post);
        meter = ppmStep(meter, target, m.ppmAttack, m.ppmRelease, PpmAttack::Rising, offset);
    }

    // Runs count on the input only for Pre. GainRed and Post both count on the output.
    countOverRun(overRuns[static_cast<std::size_t>(side)], m.source == 0 ? pre : post, m.overThreshold);
}

void PebblemillSignalPath::publishMeters()
{
    controls.meterLeft = static_cast<float>(meterValues[0]);
    controls.meterRight = static_cast<float>(meterValues[1]);
    controls.overRunLeft = static_cast<float>(overRuns[0]);
    controls.overRunRight = static_cast<float>(overRuns[1]);
}

// A side whose run has reached the threshold raises its flag, which the editor clears, and
// restarts its run at 0. For example, a threshold of 3 and a run of 4 give flag 1 and run 0. The
// runs are republished only when a flag was raised.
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
