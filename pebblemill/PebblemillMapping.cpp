// Set-parameter: from each normalised value to the engine's switches, gains,
// filter designs and time constants. Runs on whichever thread sets the
// parameter; what would touch the audio thread's state is requested.
#include "pebblemill/Pebblemill.h"

#include <algorithm>
#include <cmath>

#include "dsp/Envelope.h"
#include "dsp/SectionDesign.h"
#include "dsp/TransferCurve.h"
#include "host/ParameterMapping.h"

namespace qel {

namespace {

// Out-of-range values would put the look-ahead beyond its ring, and one NaN
// would reach every coefficient derived from it.
float sanitized(float value)
{
    if (!std::isfinite(value))
        return 0.0f;
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

int32_t switchOf(double x) { return static_cast<int32_t>(std::trunc(x + 0.5)); }

// The tilt's split frequencies once LowAdjust and HighAdjust are set, Hz.
constexpr double kLowSplitHz = 80.0;
constexpr double kHighSplitHz = 12000.0;
// The DC block's corner, Hz, and its Q of 1/sqrt(2) as the denominator 2Q.
constexpr double kDcBlockHz = 15.0;
constexpr double kDcBlockTwoQ = 1.4142;

}  // namespace

void Pebblemill::setParameter(int32_t index, float value)
{
    const PebblemillParameterRow& row = pebblemillRow(index);
    if (row.role == PebblemillRole::Absent) {
        // Editor-only tags (the page switches) keep nothing here; the editor
        // acts on them when it hears of them.
        if (index >= 0)
            if (EditorNotifications* notifications = getEditorNotifications())
                notifications->parameterChanged(index, sanitized(value));
        return;
    }
    const float kept = applyParameter(row, sanitized(value));
    // Into the current preset (and every preset for the session settings),
    // unless a preset is being applied; then to the editor.
    writeThrough(index, kept);
}

float Pebblemill::getParameter(int32_t index)
{
    const PebblemillParameterRow& row = pebblemillRow(index);
    switch (row.role) {
    case PebblemillRole::Preset:
        return presetValue(currentPresetIndex(), index);
    case PebblemillRole::Absent:
        return 0.0f;
    default:
        return controls.keptValue(index);
    }
}

float Pebblemill::applyParameter(const PebblemillParameterRow& row, float x)
{
    using R = PebblemillRole;
    float kept = x;
    switch (row.role) {
    case R::Process: {
        // When the kernels change, start them from silence with no over
        // pending. Hosts and preset recalls re-send unchanged values, some
        // on every block; clearing then would cut a ring's length of audio.
        const int32_t wasOn = controls.processOn;
        controls.processOn = switchOf(x);
        if (controls.processOn != wasOn)
            requestReset(kClearRings);
        break;
    }
    case R::StereoMono:
        controls.stereoValue = x;
        break;
    case R::Link:
        controls.linked = switchOf(x);
        break;
    case R::Speed:
        controls.keep(row.index, x);
        updateTimeConstants();
        break;
    case R::ReleaseMultiplier:
        controls.releaseMultiplier = displayValueAt(row.mapping, x);
        controls.keep(row.index, x);
        updateTimeConstants();
        break;
    case R::Drive:
        controls.driveGain = gainAt(row.mapping, x);
        updateSmallSignalGain();
        break;
    case R::LowAdjust:
        controls.lowAdjustGain = gainAt(row.mapping, x);
        controls.lowFreqHz = kLowSplitHz;
        designFilters();
        break;
    case R::HighAdjust:
        controls.highAdjustGain = gainAt(row.mapping, x);
        controls.highFreqHz = kHighSplitHz;
        designFilters();
        break;
    case R::Knee:
        // Below a quarter the hard and the soft knee blend; above it the
        // curve itself softens.
        if (x < 0.25f) {
            controls.kneeMode = 0;
            controls.kneeShape = 4.0 * x;
        } else {
            controls.kneeMode = 1;
            controls.kneeShape = (x - 0.25) / 0.75;
        }
        updateSmallSignalGain();
        break;
    case R::Output:
        controls.outputGain = gainAt(row.mapping, x);
        break;
    case R::Meters:
        controls.meterSource = std::min(static_cast<int32_t>(std::trunc(3.0 * x)), 2);
        break;
    case R::MeterScale:
        controls.meterTypeValue = x;
        break;
    case R::VuIntegration:
        controls.vuTimeMs = displayValueAt(row.mapping, x);
        requestReset(kRetuneMeterFilters);
        break;
    case R::VuReference:
        controls.vuReference = displayValueAt(row.mapping, x);
        controls.vuScale = 1.0 / controls.vuReference;
        break;
    case R::PpmIntegration:
        controls.ppmAttackMs = displayValueAt(row.mapping, x);
        controls.ppmRatio = controls.ppmAttackMs / controls.ppmReleaseMs;
        break;
    case R::PpmReturn:
        controls.ppmReleaseMs = displayValueAt(row.mapping, x);
        controls.ppmRatio = controls.ppmAttackMs / controls.ppmReleaseMs;
        break;
    case R::OverIndicator: {
        // Whole samples from 1 to 10; the kept value snaps to its step.
        const double step = stepAt(row.mapping, x);
        kept = static_cast<float>(step) / static_cast<float>(row.mapping.high - row.mapping.low);
        controls.overThreshold = row.mapping.low + step;
        break;
    }
    case R::KnobMode:
        controls.knobMode = x;
        break;
    case R::MeterDelay:
    case R::Kept:
    case R::Preset:
    case R::Absent:
        // Stored only.
        break;
    }
    if (row.role != R::Preset && row.role != R::Absent)
        controls.keep(row.index, kept);
    return kept;
}

void Pebblemill::updateTimeConstants()
{
    const double rate = controls.sampleRate;
    const double speed = controls.keptValue(pebblemillIndexOf(PebblemillRole::Speed));
    const double speedScale = std::pow(16.0, speed);
    // 0.075 ms at Speed 0 up to 1.2 ms at Speed 1; at least one sample, and
    // short enough that the read index stays behind the write index.
    const int32_t ringSize = controls.ringSize;
    const auto lookAhead =
        std::clamp(static_cast<int32_t>(std::trunc(speedScale * 0.075 * 0.001 * rate)), 1, ringSize - 2);
    controls.lookAheadSamples = lookAhead;
    controls.attackCoef = coverageCoefficient(lookAhead);
    // A release of 0.65 ms * 48^Speed times the multiplier.
    const double releaseSamples = 0.65 * 0.001 * std::pow(48.0, speed) * controls.releaseMultiplier * rate;
    controls.releaseCoef = coverageCoefficient(releaseSamples);
    requestReset(kRealignReadIndex);
}

void Pebblemill::updateSmallSignalGain()
{
    // Pebblemill does not scale the envelope before its curve.
    constexpr double kInputScale = 1.0;
    controls.smallSignalGain =
        controls.driveGain *
        transferCurveSmallSignalGain<double>(controls.kneeMode, controls.kneeShape.load(), kInputScale);
}

void Pebblemill::designFilters()
{
    const double rate = controls.filterRate;
    requestReset(kRerateMeterFilters);

    // Q 0.5 for both splits: alpha = sin(w). A split at or above half the
    // rate (12 kHz at 22050 Hz) is held just below it.
    constexpr Normalisation reciprocal = Normalisation::MultiplyByReciprocal;
    const double dcW = angularFrequency(kDcBlockHz, rate);
    controls.dcBlockCoefs.store(highPassSection(dcW, std::sin(dcW) / kDcBlockTwoQ, reciprocal));
    const double lowW = angularFrequency(belowNyquist(controls.lowFreqHz, rate), rate);
    controls.lowSplitCoefs.store(highPassSection(lowW, std::sin(lowW), reciprocal));
    const double highW = angularFrequency(belowNyquist(controls.highFreqHz, rate), rate);
    controls.highSplitCoefs.store(lowPassSection(highW, std::sin(highW), reciprocal));
}

void Pebblemill::serviceResetRequests()
{
    const uint32_t requests = pendingResets.exchange(0, std::memory_order_relaxed);
    if (requests == 0)
        return;
    if (requests & kRerateMeterFilters)
        signalPath.rerateMeterFilters(controls.filterRate);
    if (requests & kRetuneMeterFilters) {
        // A second-order low-pass at 700 / (VU time in ms) Hz gives the
        // needle its integration time.
        signalPath.retuneMeterFilters(700.0 / controls.vuTimeMs);
    }
    if (requests & kClearRings)
        signalPath.clearRings();
    if (requests & kRealignReadIndex)
        signalPath.realignReadIndex(controls.lookAheadSamples);
}

}  // namespace qel
