// Set-parameter: from each normalised value to the engine's switches, gains,
// filter designs and time constants. Runs on whichever thread sets the
// parameter; what would touch the audio thread's state is requested.
#include "ambermill2/Ambermill.h"

#include <cmath>

#include "ambermill2/SaturationCurve.h"
#include "dsp/Envelope.h"
#include "dsp/SectionDesign.h"
#include "dsp/TransferCurve.h"
#include "host/ParameterMapping.h"

namespace qel {

namespace {

// Above this host rate the twice-rate mode is refused: the Fat case and both update functions
// force fatOn to 0, so the processing rate never exceeds 200 kHz.
constexpr double kHighestFatRate = 100000.0;

// Out-of-range values would put the look-ahead beyond its ring, and one NaN
// would reach every coefficient derived from it.
float sanitized(float value)
{
    // Infinities are taken as 0 here too, not only NaN.
    if (!std::isfinite(value))
        return 0.0f;
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// Rounds halves up: 0.49 gives 0 and 0.5 gives 1. Inputs here lie in 0..1, so the result is 0 or
// 1.
int32_t switchOf(double x) { return static_cast<int32_t>(std::trunc(x + 0.5)); }

}  // namespace

void Ambermill::setParameter(int32_t index, float value)
{
    // One sanitised value feeds both the engine and the write-through, so 1.7 is applied and
    // stored as 1.
    const float x = sanitized(value);
    applyParameter(editionInUse.row(index), x);
    // Into the current preset (and every preset for the session settings),
    // unless a preset is being applied; then to the editor.
    writeThrough(index, x);
}

void Ambermill::reapplyParameter(ParameterRole role)
{
    // Roles the edition has no index for (indexOf below 0) are skipped.
    const int32_t index = editionInUse.indexOf(role);
    // Going through setParameter recomputes the gain under the current fine-tune range and writes
    // the value through again. No reapplied role is FineTune, so this cannot recurse back here.
    if (index >= 0)
        setParameter(index, engine.keptValue(role));
}

void Ambermill::applyParameter(const ParameterRow& row, float x)
{
    using R = ParameterRole;
    const R role = row.role;
    // Stored before the switch because updateTimeConstants reads the Speed and Release positions
    // back from the kept values; the Delay, OverIndicator and ChannelMode cases overwrite what is
    // kept here.
    if (static_cast<int32_t>(role) < kKeptValueCount)
        engine.keep(role, x);
    // Read once before the switch; the FineTune case reaches the ranged gains through
    // reapplyParameter, not through this copy.
    const double r = engine.fineTuneRange;

    switch (role) {
    // The structural switches clear the signal path only when they really
    // switch: hosts and preset recalls re-send unchanged values, sometimes on
    // every block, and each clear would silence the output for a whole ring.
    case R::Process: {
        const int wasOn = engine.processOn;
        engine.processOn = switchOf(x);
        if (engine.processOn != wasOn)
            requestReset(kClearRings);
        break;
    }
    case R::Mode: {
        const int wasMultiBand = engine.multiBand;
        engine.modeValue = x;
        engine.multiBand = switchOf(x);
        if (engine.multiBand != wasMultiBand)
            requestReset(kResetDetectors);
        // Both updates run on every Mode write, changed or not, and each posts its own structural
        // request.
        updateSplitFilters();
        updateTimeConstants();
        break;
    }
    case R::MonoStereo:
        engine.stereoValue = x;
        break;
    case R::Link:
        engine.linkValue = x;
        engine.linked = switchOf(x);
        break;
    case R::Drive:
        engine.driveGain = gainAt(row.mapping, x, r);
        // The small-signal gain depends on the drive, so it is refreshed after driveGain.
        engine.smallSignalGain = curveSmallSignalGain();
        break;
    case R::Knee:
        // Below 0.25 curve mode 0 takes a shape of 0..1 across that quarter (x = 0.1 gives 0.4);
        // from 0.25, mode 1 rescales to 0..1 (x = 0.625 gives 0.5).
        if (x < 0.25f) {
            engine.kneeMode = 0;
            engine.kneeShape = 4.0 * x;
        } else {
            engine.kneeMode = 1;
            engine.kneeShape = (x - 0.25) / 0.75;
        }
        // Order matters: the input scale is the curve's inverse at 1/ceiling under the new knee,
        // and curveSmallSignalGain reads that scale, so it runs last.
        engine.curveInputScale = curveInverse(static_cast<float>(1.0 / engine.ceilingGain));
        engine.ceilingOutGain = engine.ceilingGain.load();
        engine.smallSignalGain = curveSmallSignalGain();
        break;
    case R::Speed:
        updateTimeConstants();
        break;
    case R::Release:
        engine.releaseFactor = displayValueAt(row.mapping, x);
        updateTimeConstants();
        break;
    case R::HighAdjust:
        engine.highAdjustGain = gainAt(row.mapping, x, r);
        break;
    case R::LowAdjust:
        engine.lowAdjustGain = gainAt(row.mapping, x, r);
        break;
    case R::HighFreq:
        engine.highFreqHz = displayValueAt(row.mapping, x);
        updateSplitFilters();
        break;
    case R::LowFreq:
        // The row shows twice the split frequency.
        engine.lowFreqHz = displayValueAt(row.mapping, x) / 2.0;
        updateSplitFilters();
        break;
    case R::Mix:
        engine.mix = x;
        break;
    case R::Ceiling:
        engine.ceilingGain = gainAt(row.mapping, x, r);
        // Same three steps as Knee and in the same order, since the ceiling feeds the inverse.
        engine.curveInputScale = curveInverse(static_cast<float>(1.0 / engine.ceilingGain));
        engine.ceilingOutGain = engine.ceilingGain.load();
        engine.smallSignalGain = curveSmallSignalGain();
        break;
    case R::Output:
        engine.outputGain = gainAt(row.mapping, x, r);
        break;
    case R::LowSat:
    case R::MidSat:
    case R::HighSat: {
        const double gain = displayValueAt(row.mapping, x);
        // The ternaries pick the band's pair of fields, so one case serves all three bands; the
        // row's range keeps the gain within 0.25..4, so its reciprocal stays finite.
        RelaxedAtomic<double>& target = role == R::LowSat   ? engine.lowSatGain
                                        : role == R::MidSat ? engine.midSatGain
                                                            : engine.highSatGain;
        RelaxedAtomic<double>& inverse = role == R::LowSat   ? engine.lowSatInverse
                                         : role == R::MidSat ? engine.midSatInverse
                                                             : engine.highSatInverse;
        target = gain;
        inverse = 1.0 / gain;
        break;
    }
    case R::LowRelease:
        engine.lowReleaseFactor = displayValueAt(row.mapping, x);
        updateTimeConstants();
        break;
    case R::MidRelease:
        engine.midReleaseFactor = displayValueAt(row.mapping, x);
        updateTimeConstants();
        break;
    case R::HighRelease:
        engine.highReleaseFactor = displayValueAt(row.mapping, x);
        updateTimeConstants();
        break;
    case R::Meters:
        // trunc(3x) cuts 0..1 into thirds, and the min keeps x = 1 at 2 rather than 3: 0.5 gives
        // 1, 1.0 gives 2.
        engine.meterSource = std::min(2, static_cast<int32_t>(std::trunc(3.0 * x)));
        break;
    case R::MeterType:
        engine.meterTypeValue = x;
        break;
    case R::Delay:
        // Below 0.06125 the delay is automatic; otherwise at least 0.125,
        // which is 0 ms.
        if (x < 0.06125f) {
            engine.keep(role, 0.0f);
            // -1 stands for the automatic delay.
            engine.delayMs = -1.0;
        } else {
            const float kept = std::max(x, 0.125f);
            engine.keep(role, kept);
            // Worked: x = 0.5 gives (0.5 − 0.125) × 1000 / 0.875 ≈ 428.6 ms, x = 1 gives 1000 ms,
            // and x = 0.1 is raised to 0.125, giving 0 ms.
            engine.delayMs = (kept - 0.125) * 1000.0 / 0.875;
        }
        break;
    case R::FineTune: {
        // Rounds 3x to a step of 0..3; r = 0.125^(1 − step/3) then gives 0.125, 0.25, 0.5 or 1.
        const int32_t step = static_cast<int32_t>(std::trunc(3.0 * x + 0.5));
        engine.fineTuneRange = std::pow(0.125, 1.0 - step / 3.0);
        // The ranged gains follow the new range at their kept positions.
        for (R ranged : {R::Ceiling, R::Drive, R::HighAdjust, R::LowAdjust, R::Output})
            reapplyParameter(ranged);
        break;
    }
    case R::MeterScale:
        engine.meterScale = switchOf(x);
        break;
    case R::Fat: {
        const int wasFat = engine.fatOn;
        // fatOn stays 0 without oversampling or above 100 kHz whatever x is, while the kept value
        // still records x.
        engine.fatOn =
            (!editionInUse.hasOversampling || engine.sampleRate > kHighestFatRate) ? 0 : switchOf(x);
        updateSplitFilters();
        updateTimeConstants();
        // Requested only after both updates and only on a real change, since the rings and
        // oversamplers hold data at the old rate.
        if (engine.fatOn != wasFat)
            requestReset(kClearRings | kResetDetectors | kResetOversamplers);
        break;
    }
    case R::FatUnavailable:
        // Records x as Fat's kept value so the position is kept while the mode stays off.
        engine.keep(R::Fat, x);
        engine.fatOn = 0;
        break;
    case R::LongRelease:
        engine.longRelease = switchOf(x);
        updateTimeConstants();
        break;
    case R::AutoRelease:
        engine.autoRelease = switchOf(x);
        break;
    case R::BrickWall:
        engine.brickWall = switchOf(x);
        break;
    case R::MonoSource:
        engine.monoSourceValue = x;
        break;
    case R::VuIntegration:
        engine.vuTimeMs = displayValueAt(row.mapping, x);
        requestReset(kRetuneMeterFilters);
        break;
    case R::VuReference:
        engine.vuReference = displayValueAt(row.mapping, x);
        engine.vuScale = 1.0 / engine.vuReference;
        break;
    case R::PpmIntegration:
        engine.ppmAttackMs = displayValueAt(row.mapping, x);
        // Both PPM cases recompute the ratio from the pair: a 10 ms integration over a 1000 ms
        // return gives 0.01.
        engine.ppmRatio = static_cast<float>(engine.ppmAttackMs / engine.ppmReleaseMs);
        break;
    case R::PpmReturn:
        engine.ppmReleaseMs = displayValueAt(row.mapping, x);
        engine.ppmRatio = static_cast<float>(engine.ppmAttackMs / engine.ppmReleaseMs);
        break;
    case R::OverIndicator: {
        // Whole samples from 1 to 10; the kept value snaps to its step.
        const double step = stepAt(row.mapping, x);
        // If stepAt gives 4, the kept value is 4/9 ≈ 0.444 and the threshold is 5 samples.
        engine.keep(role, static_cast<float>(step) / static_cast<float>(row.mapping.high - row.mapping.low));
        engine.overThreshold = row.mapping.low + step;
        break;
    }
    case R::KnobMode:
        engine.knobModeValue = x;
        break;
    case R::ChannelMode: {
        // Compares hundredths, so a change that stays inside the same hundredth does not clear the
        // signal path.
        if (std::trunc(100.0f * x) != std::trunc(100.0f * engine.channelModeValue))
            requestReset(kClearRings | kResetDetectors | kResetOversamplers);
        engine.channelModeValue = x;
        // Mono (processed left to both), mono left, mono right, stereo.
        const float stereo = x < 0.75f ? 0.0f : 1.0f;
        // Worked: x = 0.3 gives mono with source 0.5, x = 0.6 gives source 1, and x = 0.8 gives
        // stereo with source 0. The kept values below are rewritten so the MonoStereo and
        // MonoSource rows follow the selector.
        const float monoSource = x < 0.25f ? 0.0f : (x < 0.5f ? 0.5f : (x < 0.75f ? 1.0f : 0.0f));
        engine.keep(R::MonoStereo, stereo);
        engine.keep(R::MonoSource, monoSource);
        engine.stereoValue = stereo;
        engine.monoSourceValue = monoSource;
        break;
    }
    case R::SpareStored:
    case R::SpareZero:
        break;
    }
}

void Ambermill::updateTimeConstants()
{
    const double speed = engine.keptValue(ParameterRole::Speed);
    const double release = engine.keptValue(ParameterRole::Release);
    const int32_t longRelease = engine.longRelease;
    const double releaseFactor = engine.releaseFactor;

    // With release 0.5 and Long off: 0.5 × (4 × 1)^0.25 ≈ 0.707; with Long on: 0.5 × 64^0.25 ≈
    // 1.414.
    engine.linkedReleaseScale = 0.5 * std::pow(std::pow(16.0, release) * (15.0 * longRelease + 1.0), 0.25);

    const double hostRate = engine.sampleRate;
    // Forced off here as well, so a host rate above 100 kHz never doubles even if Fat was switched
    // on at a lower rate.
    if (hostRate > kHighestFatRate)
        engine.fatOn = 0;
    // For example, 48 kHz with FAT on processes at 96 kHz, 96 samples per ms.
    const double rate = (engine.fatOn + 1) * hostRate;
    const double samplesPerMs = 0.001 * rate;

    // Look-ahead windows: 75 µs to 1.2 ms single band, 225 µs to 1.2 ms per
    // band. At least one sample, so the coefficients stay finite.
    const int32_t lookAhead = std::max(1, static_cast<int32_t>(std::pow(16.0, speed) * 0.075 * samplesPerMs));
    const int32_t bandLookAhead =
        std::max(1, static_cast<int32_t>((std::pow(14.0, speed) * 0.075 + 0.15) * samplesPerMs));
    engine.lookAheadSamples = lookAhead;
    engine.attackCoef = coverageCoefficient(lookAhead);
    engine.bandLookAheadSamples = bandLookAhead;
    engine.bandAttackCoef = coverageCoefficient(bandLookAhead);
    // Posted after the new lengths are stored, so the audio thread realigns to them.
    requestReset(kRealignReadIndices);

    // " Long " multiplies the release time by 17.
    const double releaseMs =
        std::pow(48.0, speed) * releaseFactor * (longRelease * (15.0 * longRelease + 1.0) + 1.0);
    // Worked: speed 0.5, factor 1, Long off gives 48^0.5 ≈ 6.93 ms, then 0.65 × 6.93 × 44.1 ≈
    // 198.6 samples at 44.1 kHz.
    const double releaseSamples = 0.65 * releaseMs * samplesPerMs;
    engine.releaseCoef = coverageCoefficient(releaseSamples);
    // Each band scales the same sample count by its own factor of 0.0625..16.
    engine.lowReleaseCoef = coverageCoefficient(engine.lowReleaseFactor * releaseSamples);
    engine.midReleaseCoef = coverageCoefficient(engine.midReleaseFactor * releaseSamples);
    engine.highReleaseCoef = coverageCoefficient(engine.highReleaseFactor * releaseSamples);

    const double bandReleaseMs =
        0.65 * std::pow(24.0,
                        speed * (0.7139 * longRelease * releaseFactor * speed + 1.0) * (longRelease + 1.0)) +
        1.35;
    // Speed 0 gives 0.65 + 1.35 = 2 ms; speed 1 with Long off gives 0.65 × 24 + 1.35 = 16.95 ms.
    engine.bandReleaseBaseCoef = coverageCoefficient(samplesPerMs * bandReleaseMs);
}

void Ambermill::updateSplitFilters()
{
    const double hostRate = engine.sampleRate;
    // Rates outside 22..200 kHz design the filters for 44.1 kHz instead.
    const double rate = (hostRate > 200000.0 || hostRate < 22000.0) ? 44100.0 : hostRate;
    if (hostRate > kHighestFatRate)
        engine.fatOn = 0;
    const double processingRate = (engine.fatOn + 1) * rate;

    engine.filterRateHz = processingRate;
    // filterRateHz is stored first, so the audio thread re-rates its sections to this rate.
    requestReset(kRerateFilters);

    // DC block: high-pass at 15 Hz, Q 0.7071. The splits: Q 0.5, so alpha is
    // sin(w) itself; low-pass at the high frequency, high-pass at the low one.
    constexpr Normalisation divided = Normalisation::DivideByA0;
    const double dcW = angularFrequency(15.0, processingRate);
    engine.dcBlockCoefs.store(highPassSection(dcW, std::sin(dcW) / 1.4142, divided));
    // A 16 kHz HighFreq lies above the 11.025 kHz Nyquist frequency of a 22.05 kHz rate, hence the
    // belowNyquist step before the design.
    const double highW = angularFrequency(belowNyquist(engine.highFreqHz, processingRate), processingRate);
    engine.highSplitCoefs.store(lowPassSection(highW, std::sin(highW), divided));
    const double lowW = angularFrequency(belowNyquist(engine.lowFreqHz, processingRate), processingRate);
    // lowFreqHz already holds half the shown LowFreq, as applyParameter stores it.
    engine.lowSplitCoefs.store(highPassSection(lowW, std::sin(lowW), divided));
}

float Ambermill::curveInverse(float x)
{
    // Uses the knee mode and shape as they stand, so the knee must be set before asking for the
    // inverse.
    return transferCurveInverse<ControlCurveReal>(engine.kneeMode,
                                                  static_cast<float>(engine.kneeShape.load()), x);
}

float Ambermill::curveSmallSignalGain()
{
    // Reads curveInputScale, so it must run after that scale is refreshed.
    return saturationSmallSignalGain(engine.kneeMode, static_cast<float>(engine.kneeShape.load()),
                                     static_cast<float>(engine.curveInputScale.load()),
                                     static_cast<float>(engine.driveGain.load()),
                                     static_cast<float>(engine.ceilingOutGain.load()));
}

}  // namespace qel
