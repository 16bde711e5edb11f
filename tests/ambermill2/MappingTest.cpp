/*
 * Checks how normalised parameter values become the engine's derived controls. These include
 * drive, ceiling, output, band-adjust and saturation gains, knee mode and shape with the
 * transfer-curve inverse, look-ahead with attack and release coefficients, split and DC-block
 * biquads, and meter ballistics. Bad values are clamped, and the tests show which parameters
 * spread to every preset and which queue a reset of the signal path for the audio thread. Many
 * tests set parameter 24 first, because several gains are recomputed from it and from the kept
 * position of their own parameter. Results are read back through controls() and the probe's
 * kernel-state and buffer accessors.
 */
#include <cmath>
#include <limits>

#include "AmbermillTestSupport.h"
#include "ambermill2/Ambermill2FactoryPresets.h"
#include "ambermill2/SaturationCurve.h"
#include "dsp/TransferCurve.h"

namespace qel::test {
namespace {

// Non-finite inputs for the clamping test.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST_F(Ambermill2ControlTest, DriveIsUnityAtHalfWhateverTheFineTune)
{
    Ambermill& am = make();
    // Drive at 0.5 gives unity for every value of 24, so the fine tune only widens or narrows the
    // range around it.
    for (float fineTune : {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}) {
        am.setParameter(24, fineTune);
        am.setParameter(4, 0.5f);
        EXPECT_DOUBLE_EQ(am.controls().driveGain, 1.0) << fineTune;
    }
    am.setParameter(24, 1.0f);
    am.setParameter(4, 1.0f);
    // Drive at 1.0 with 24 at full gives a factor of 16 above unity.
    EXPECT_NEAR(am.controls().driveGain, 16.0, 1e-9);
    // The fine tune re-applies Drive at its kept position: 16^0.125.
    am.setParameter(24, 0.0f);
    EXPECT_NEAR(am.controls().driveGain, std::pow(16.0, 0.125), 1e-9);
    EXPECT_NEAR(am.controls().driveGain, 1.414, 0.001);
}

TEST_F(Ambermill2ControlTest, CeilingAndOutputSpanTwelveDecibelsAtFullFineTune)
{
    Ambermill& am = make();
    am.setParameter(24, 1.0f);
    am.setParameter(13, 0.0f);
    // With 24 at full, ceiling 0 gives 1/4 for both the ceiling and its output gain, and output 1
    // gives 4, about ±12 dB.
    EXPECT_NEAR(am.controls().ceilingGain, 0.25, 1e-12);
    EXPECT_NEAR(am.controls().ceilingOutGain, 0.25, 1e-12);
    am.setParameter(14, 1.0f);
    EXPECT_NEAR(am.controls().outputGain, 4.0, 1e-12);
    // Narrower fine tune: the square root of the range applies.
    am.setParameter(24, 0.0f);
    // With 24 at 0 the exponent is √0.125 ≈ 0.354, so output 1 gives 4^0.354 ≈ 1.63.
    EXPECT_NEAR(am.controls().outputGain, std::pow(4.0, std::sqrt(0.125)), 1e-12);
    EXPECT_NEAR(am.controls().ceilingGain, std::pow(4.0, -std::sqrt(0.125)), 1e-12);
}

TEST_F(Ambermill2ControlTest, AdjustAndSaturationGains)
{
    Ambermill& am = make();
    am.setParameter(24, 1.0f);
    am.setParameter(8, 1.0f);
    am.setParameter(9, 0.0f);
    // Adjust and saturation share the factor-4 range at full fine tune; each inverse field is the
    // reciprocal of its gain, so 0.25 pairs with 4.
    EXPECT_NEAR(am.controls().highAdjustGain, 4.0, 1e-12);
    EXPECT_NEAR(am.controls().lowAdjustGain, 0.25, 1e-12);
    am.setParameter(15, 0.0f);
    am.setParameter(16, 0.5f);
    am.setParameter(17, 1.0f);
    EXPECT_NEAR(am.controls().lowSatGain, 0.25, 1e-12);
    EXPECT_NEAR(am.controls().lowSatInverse, 4.0, 1e-12);
    EXPECT_NEAR(am.controls().midSatGain, 1.0, 1e-12);
    EXPECT_NEAR(am.controls().highSatGain, 4.0, 1e-12);
    EXPECT_NEAR(am.controls().highSatInverse, 0.25, 1e-12);
    am.setParameter(18, 0.0f);
    am.setParameter(20, 1.0f);
    // Release factors span 16 each way: 0 gives 1/16 and 1 gives 16.
    EXPECT_NEAR(am.controls().lowReleaseFactor, 0.0625, 1e-12);
    EXPECT_NEAR(am.controls().highReleaseFactor, 16.0, 1e-12);
}

TEST_F(Ambermill2ControlTest, KneeSelectsModeAndShape)
{
    Ambermill& am = make();
    // From 0.25 up, mode 1 is chosen with its shape rising from 0 at 0.25 to 1 at 1.0; below 0.25,
    // mode 0 takes the shape 4 × value, so 0.2 gives 0.8 and 0 gives 0.
    am.setParameter(5, 0.25f);
    EXPECT_EQ(am.controls().kneeMode, 1);
    EXPECT_DOUBLE_EQ(am.controls().kneeShape, 0.0);
    am.setParameter(5, 0.2f);
    EXPECT_EQ(am.controls().kneeMode, 0);
    EXPECT_NEAR(am.controls().kneeShape, 0.8, 1e-6);
    am.setParameter(5, 1.0f);
    EXPECT_EQ(am.controls().kneeMode, 1);
    EXPECT_DOUBLE_EQ(am.controls().kneeShape, 1.0);
}

TEST_F(Ambermill2ControlTest, SmallSignalGainOfTheNeutralChainIsUnity)
{
    Ambermill& am = make();
    am.setParameter(24, 1.0f);
    am.setParameter(5, 0.0f);  // knee mode 0, no curvature
    am.setParameter(13, 0.5f);
    am.setParameter(4, 0.5f);
    // Ceiling and drive at 0.5 with zero curvature make both the curve input scale and the overall
    // small-signal gain 1.
    EXPECT_NEAR(am.controls().curveInputScale, 1.0, 1e-6);
    EXPECT_NEAR(am.controls().smallSignalGain, 1.0, 1e-4);
    // With curvature k the curve's slope at zero is 1 + k, scaled by the
    // inverse at the ceiling.
    am.setParameter(5, 0.2f);
    const double k = am.controls().kneeShape;
    EXPECT_NEAR(am.controls().smallSignalGain, (1.0 + k) * am.controls().curveInputScale, 1e-3);
}

TEST_F(Ambermill2ControlTest, CurveInverseUndoesTheCurve)
{
    for (float shape : {0.1f, 0.5f, 0.8f, 1.0f}) {
        for (float level : {0.01f, 0.3f, 0.7f, 0.95f}) {
            // The mode-0 curve is y = (1 + s)x − s·x²; for s = 0.5, x = 0.3 it gives 0.45 − 0.045
            // = 0.405, and the inverse must return 0.3.
            const float y = (1.0f + shape) * level - shape * level * level;
            EXPECT_NEAR(transferCurveInverse<float>(0, shape, y), level, 1e-4) << shape << " " << level;
        }
    }
    for (float shape : {0.0f, 0.3f, 1.0f}) {
        // Mode 1 bends the level with knee factor a, then applies 2b − b², which peaks at b = 1,
        // so bends reaching 1 are skipped. For shape 1, a = 1.4 and level 0.3 bends to 0.42 / 0.7
        // = 0.6, giving y = 0.84.
        const float a = curveKneeFactor(shape);
        for (float level : {0.01f, 0.3f, 1.0f}) {
            const float bent = a * level / (level + a - 1.0f);
            if (bent >= 1.0f)
                continue;
            const float y = 2.0f * bent - bent * bent;
            EXPECT_NEAR(transferCurveInverse<float>(1, shape, y), level, 2e-3) << shape << " " << level;
        }
    }
    // At and above full scale, and with no curvature, the curve is the identity.
    EXPECT_FLOAT_EQ(transferCurveInverse<float>(1, 0.5f, 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(transferCurveInverse<float>(0, 0.0f, 0.5f), 0.5f);
    // The knee factor runs from 42 at shape 0 down to 1.4 at shape 1.
    EXPECT_FLOAT_EQ(curveKneeFactor(1.0f), 1.4f);
    EXPECT_FLOAT_EQ(curveKneeFactor(0.0f), 42.0f);
    // Mode 2 yields a small-signal gain of 0 for these arguments.
    EXPECT_FLOAT_EQ(saturationSmallSignalGain(2, 0.5f, 1.0f, 1.0f, 1.0f), 0.0f);
}

TEST_F(Ambermill2ControlTest, SpeedZeroAt44100GivesShortestLookAheads)
{
    Ambermill& am = make();
    am.setSampleRate(44100.0f);
    am.setParameter(6, 0.0f);
    // At 44100 Hz with speed 0 the look-aheads are 3 and 9 samples; each coefficient 1 −
    // 0.05^(1/N) makes an envelope cover 95% of a step in N samples.
    EXPECT_EQ(am.controls().lookAheadSamples, 3);
    EXPECT_EQ(am.controls().bandLookAheadSamples, 9);
    EXPECT_NEAR(am.controls().attackCoef, 1.0 - std::pow(0.05, 1.0 / 3.0), 1e-12);
    EXPECT_NEAR(am.controls().bandAttackCoef, 1.0 - std::pow(0.05, 1.0 / 9.0), 1e-12);
}

TEST_F(Ambermill2ControlTest, ReleaseTimeConstants)
{
    Ambermill& am = make();
    am.setSampleRate(48000.0f);
    am.setParameter(26, 0.0f);
    am.setParameter(6, 0.0f);
    am.setParameter(27, 0.0f);
    am.setParameter(7, 0.5f);   // factor 1
    am.setParameter(19, 0.5f);  // factor 1
    // 0.65 ms per unit factor at 48 samples per ms: 0.65 × 48 = 31.2 samples.
    const double samples = 0.65 * 1.0 * 48.0;
    EXPECT_NEAR(am.controls().releaseCoef, 1.0 - std::pow(0.05, 1.0 / samples), 1e-12);
    EXPECT_NEAR(am.controls().midReleaseCoef, am.controls().releaseCoef, 1e-12);
    // The band release base is 2 ms, which is 96 samples at 48 kHz.
    EXPECT_NEAR(am.controls().bandReleaseBaseCoef, 1.0 - std::pow(0.05, 1.0 / (48.0 * 2.0)), 1e-12);
    // 0.5 × 4^0.25 ≈ 0.707; with " Long " it becomes 0.5 × 64^0.25 ≈ 1.414, the fourth root
    // turning the extra factor 16 into a doubling.
    EXPECT_NEAR(am.controls().linkedReleaseScale, 0.5 * std::pow(4.0, 0.25), 1e-12);
    // " Long " makes the release 17 times longer.
    am.setParameter(27, 1.0f);
    EXPECT_NEAR(am.controls().releaseCoef, 1.0 - std::pow(0.05, 1.0 / (17.0 * samples)), 1e-12);
    EXPECT_NEAR(am.controls().linkedReleaseScale, 0.5 * std::pow(4.0 * 16.0, 0.25), 1e-12);
}

TEST_F(Ambermill2ControlTest, FatIsForcedOffAbove100kHz)
{
    ProbeAmbermill& am = make();
    am.setSampleRate(96000.0f);
    am.setParameter(26, 1.0f);
    EXPECT_EQ(am.controls().fatOn, 1);
    // With FAT on at 96 kHz the filters run at twice the host rate, 192000.
    EXPECT_DOUBLE_EQ(am.controls().filterRateHz, 192000.0);
    am.setSampleRate(192000.0f);
    am.setParameter(26, 1.0f);
    EXPECT_EQ(am.controls().fatOn, 0);
    // The stored parameter keeps 1 while the effective switch is forced off.
    EXPECT_FLOAT_EQ(am.getParameter(26), 1.0f);
    EXPECT_DOUBLE_EQ(am.controls().filterRateHz, 192000.0);
    // Back at a rate that allows it, the switch counts again; the detector
    // sections run at the processing rate.
    am.setSampleRate(48000.0f);
    EXPECT_EQ(am.controls().fatOn, 1);
    // At 48 kHz with FAT counted again, the detector filter runs at the doubled rate of 96000.
    EXPECT_DOUBLE_EQ(am.detectorFilter(0).getSampleRate(), 96000.0);
}

TEST_F(Ambermill2ControlTest, MetersAndOverIndicatorSteps)
{
    Ambermill& am = make();
    am.setParameter(21, 1.0f);
    // The meter source has three steps: 1.0 gives 2, 0.66 gives 1 and 0.0 gives 0.
    EXPECT_EQ(am.controls().meterSource, 2);
    am.setParameter(21, 0.66f);
    EXPECT_EQ(am.controls().meterSource, 1);
    am.setParameter(21, 0.0f);
    EXPECT_EQ(am.controls().meterSource, 0);
    // 0.05 snaps to the lowest step (threshold 1) and the stored parameter is rewritten to 0; 1.0
    // gives threshold 10.
    am.setParameter(47, 0.05f);
    EXPECT_DOUBLE_EQ(am.controls().overThreshold, 1.0);
    EXPECT_FLOAT_EQ(am.getParameter(47), 0.0f);
    am.setParameter(47, 1.0f);
    EXPECT_DOUBLE_EQ(am.controls().overThreshold, 10.0);
}

TEST_F(Ambermill2ControlTest, MeterSettingsMapToBallistics)
{
    ProbeAmbermill& am = make();
    am.setParameter(43, 0.0f);
    EXPECT_DOUBLE_EQ(am.controls().vuTimeMs, 30.0);
    // The meter filter is read after an audio block has applied the new time: 700 / 30 ≈ 23.33.
    am.runAudioBlock();
    EXPECT_NEAR(am.meterFilter().getFrequency(), 700.0 / 30.0, 1e-9);
    am.setParameter(44, 0.0f);
    // VU reference 0 gives 0.06125, and vuScale is its reciprocal, about 16.33.
    EXPECT_NEAR(am.controls().vuReference, 0.06125, 1e-12);
    EXPECT_NEAR(am.controls().vuScale, 1.0 / 0.06125, 1e-9);
    am.setParameter(45, 1.0f);
    am.setParameter(46, 0.0f);
    // Attack and release both come to 100 ms here, so the PPM ratio is 1.
    EXPECT_NEAR(am.controls().ppmAttackMs, 100.0, 1e-9);
    EXPECT_NEAR(am.controls().ppmReleaseMs, 100.0, 1e-9);
    EXPECT_NEAR(am.controls().ppmRatio, 1.0f, 1e-6);
}

TEST_F(Ambermill2ControlTest, SplitFiltersAreUnityGainWhereTheyPass)
{
    Ambermill& am = make();
    am.setSampleRate(44100.0f);
    am.setParameter(10, 0.5f);
    am.setParameter(11, 0.5f);
    // Biquad gain at DC comes from z = 1, giving (b0 + b1 + b2) / (1 + a1 + a2); at Nyquist z = −1
    // flips the signs of b1 and a1.
    auto dcGain = [](const SharedCoefficients& c) { return (c.b0 + c.b1 + c.b2) / (1.0 + c.a1 + c.a2); };
    auto nyquistGain = [](const SharedCoefficients& c) { return (c.b0 - c.b1 + c.b2) / (1.0 - c.a1 + c.a2); };
    // highSplitCoefs passes DC at unity, while lowSplitCoefs passes Nyquist at unity and blocks
    // DC, as the DC block does.
    EXPECT_NEAR(dcGain(am.controls().highSplitCoefs), 1.0, 1e-12);
    EXPECT_NEAR(nyquistGain(am.controls().lowSplitCoefs), 1.0, 1e-12);
    EXPECT_NEAR(dcGain(am.controls().lowSplitCoefs), 0.0, 1e-12);
    EXPECT_NEAR(dcGain(am.controls().dcBlockCoefs), 0.0, 1e-12);
    // The DC block is the 15 Hz, Q 0.7071 high-pass at the host rate.
    const double w = 2.0 * 3.14159265358979323846 * 15.0 / 44100.0;
    const double alpha = std::sin(w) / 1.4142;
    EXPECT_NEAR(am.controls().dcBlockCoefs.a2, (1.0 - alpha) / (1.0 + alpha), 1e-15);
    EXPECT_NEAR(am.controls().dcBlockCoefs.b0, (1.0 + std::cos(w)) / 2.0 / (1.0 + alpha), 1e-15);
}

TEST_F(Ambermill2ControlTest, SplitFiltersStayStableWhenTheSplitIsAboveNyquist)
{
    // 16 kHz at 22050 Hz lies above the Nyquist frequency.
    Ambermill& am = make();
    am.setSampleRate(22050.0f);
    am.setParameter(10, 1.0f);
    const SharedCoefficients& c = am.controls().highSplitCoefs;
    // These two inequalities are the stability triangle of a second-order denominator: |a2| < 1
    // and |a1| < 1 + a2.
    EXPECT_LT(std::fabs(c.a2), 1.0);
    EXPECT_LT(std::fabs(c.a1), 1.0 + c.a2);
    EXPECT_NEAR((c.b0 + c.b1 + c.b2) / (1.0 + c.a1 + c.a2), 1.0, 1e-9);
}

TEST_F(Ambermill2ControlTest, OutOfRangeAndNonFiniteValuesAreClamped)
{
    Ambermill& am = make();
    struct Case {
        float value;
        float kept;
    };
    // Values above 1 clamp to 1 and below 0 to 0, while NaN and both infinities become 0; the
    // clamped value is what the current preset stores.
    for (const Case& c : {Case{2.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{kNaN, 0.0f}, Case{kInfinity, 0.0f},
                          Case{-kInfinity, 0.0f}}) {
        SCOPED_TRACE(c.value);
        am.setParameter(4, c.value);
        EXPECT_FLOAT_EQ(am.getParameter(4), c.kept);
        EXPECT_TRUE(std::isfinite(am.controls().driveGain.load()));
        EXPECT_FLOAT_EQ(am.presetValue(am.currentPresetIndex(), 4), c.kept);
        // The meter-time parameter 43 gets the same inputs and must still yield a finite time.
        am.setParameter(43, c.value);
        EXPECT_TRUE(std::isfinite(am.controls().vuTimeMs.load()));
    }
}

TEST_F(Ambermill2ControlTest, LookAheadStaysInsideItsRingsAtEveryRate)
{
    ProbeAmbermill& am = make();
    // The rates straddle each latency band edge (49999/50000 and 99999/100000) and include the
    // lowest and highest kept rates.
    for (float rate :
         {22050.0f, 44100.0f, 49999.0f, 50000.0f, 96000.0f, 99999.0f, 100000.0f, 176400.0f, 192000.0f}) {
        am.setSampleRate(rate);
        for (float fat : {0.0f, 1.0f}) {
            // Speed 50 is clamped like any out-of-range value, so it must bound the look-ahead the
            // same way 1.0 does.
            for (float speed : {0.0f, 1.0f, 50.0f}) {
                am.setParameter(26, fat);
                am.setParameter(1, 1.0f);
                am.setParameter(6, speed);
                am.runAudioBlock();
                SCOPED_TRACE(testing::Message() << rate << " fat " << fat << " speed " << speed);
                const int half = am.getHalfRingSize();
                const int look = am.controls().lookAheadSamples;
                const int band = am.controls().bandLookAheadSamples;
                // Each look-ahead plus its margin must fit the half ring, and their sum plus 3 the
                // full ring, so each read position stays behind its write position.
                EXPECT_GE(look, 1);
                EXPECT_LT(look + 1, half);
                EXPECT_LT(band + 1, half);
                EXPECT_LT(look + band + 3, am.getRingSize());
                // The read indices trail the write index by the look-aheads.
                const KernelState& k = am.kernelState();
                // Adding half before % keeps the difference non-negative after the write index
                // wraps; with write 2, read 250 and half 256, (2 − 250 + 256) % 256 = 8.
                EXPECT_EQ((k.peakWriteIndex - k.peakReadIndex + half) % half, look + 1);
                EXPECT_EQ((k.peakWriteIndex - k.bandReadIndex + half) % half, band + 1);
                // With parameter 1 at 1, the wet read leads the dry index by look + band + 3.
                EXPECT_EQ(k.wetReadIndex, (k.dryIndex + look + band + 3) % am.getRingSize());
            }
        }
    }
}

TEST_F(Ambermill2ControlTest, WetReadIndexFollowsTheMode)
{
    ProbeAmbermill& am = make();
    am.setParameter(1, 0.0f);
    am.runAudioBlock();
    const KernelState& k = am.kernelState();
    // With parameter 1 at 0 the band look-ahead drops out of the offset, which becomes look + 2.
    EXPECT_EQ(k.wetReadIndex, (k.dryIndex + am.controls().lookAheadSamples + 2) % am.getRingSize());
}

TEST_F(Ambermill2ControlTest, GlobalParametersSpreadToEveryPreset)
{
    Ambermill& am = make();
    // Parameters 0 and 21 are written to every preset, so selecting preset 5 keeps process off.
    am.setParameter(0, 0.0f);
    am.setParameter(21, 1.0f);
    for (int32_t preset = 0; preset < kAmbermill2PresetCount; ++preset) {
        EXPECT_FLOAT_EQ(am.presetValue(preset, 0), 0.0f) << preset;
        EXPECT_FLOAT_EQ(am.presetValue(preset, 21), 1.0f) << preset;
    }
    am.selectPreset(5);
    EXPECT_FLOAT_EQ(am.getParameter(0), 0.0f);
    EXPECT_EQ(am.controls().processOn, 0);
}

TEST_F(Ambermill2ControlTest, OtherParametersStayWithTheirPreset)
{
    Ambermill& am = make();
    // Drive stays with preset 0 alone: preset 1 keeps its factory value, and switching back
    // restores 0.9.
    am.setParameter(4, 0.9f);
    EXPECT_FLOAT_EQ(am.presetValue(1, 4), static_cast<float>(ambermill2FactoryValues[1][4]));
    am.selectPreset(1);
    EXPECT_FLOAT_EQ(am.getParameter(4), static_cast<float>(ambermill2FactoryValues[1][4]));
    am.selectPreset(0);
    EXPECT_FLOAT_EQ(am.getParameter(4), 0.9f);
}

TEST_F(Ambermill2ControlTest, ChannelModeSetsBothParametersWithoutTouchingThePreset)
{
    Ambermill& am = make();
    const float storedStereo = am.presetValue(0, 2);
    // Parameter 57 writes the stereo and mono-source values directly, not the preset. Traced from
    // the cases: 0.1 gives mono source 0, 0.4 gives 0.5, 0.6 gives 1 with stereo 0, and 0.8 gives
    // stereo 1 with mono source 0.
    am.setParameter(57, 0.4f);
    EXPECT_FLOAT_EQ(am.controls().stereoValue, 0.0f);
    EXPECT_FLOAT_EQ(am.controls().monoSourceValue, 0.5f);
    EXPECT_FLOAT_EQ(am.presetValue(0, 2), storedStereo);
    am.setParameter(57, 0.1f);
    EXPECT_FLOAT_EQ(am.controls().monoSourceValue, 0.0f);
    am.setParameter(57, 0.6f);
    EXPECT_FLOAT_EQ(am.controls().monoSourceValue, 1.0f);
    am.setParameter(57, 0.8f);
    EXPECT_FLOAT_EQ(am.controls().stereoValue, 1.0f);
    EXPECT_FLOAT_EQ(am.controls().monoSourceValue, 0.0f);
}

// Fills every ring with a marker so a clear shows.
void markRings(ProbeAmbermill& am)
{
    // Sets one slot in the left dry ring and one in the right high-band peak ring to 1;
    // ringsMarked reports whether either survived.
    am.signalBuffers().dry(Channel::Left)[7] = 1.0;
    am.signalBuffers().bandPeak(Band::High, Channel::Right)[3] = 1.0;
}

bool ringsMarked(ProbeAmbermill& am)
{
    return am.signalBuffers().dry(Channel::Left)[7] != 0.0 ||
           am.signalBuffers().bandPeak(Band::High, Channel::Right)[3] != 0.0;
}

TEST_F(Ambermill2ControlTest, StructuralChangesClearTheSignalPathOnTheAudioThread)
{
    ProbeAmbermill& am = make();
    am.resume();
    for (int32_t index : {0, 1, 26}) {
        SCOPED_TRACE(index);
        // The opposite switch position is picked so that the change is structural.
        const float switched = am.getParameter(index) < 0.5f ? 1.0f : 0.0f;
        markRings(am);
        am.setParameter(index, switched);
        // Only requested: the audio thread may be inside a block right now.
        EXPECT_TRUE(ringsMarked(am));
        EXPECT_TRUE(am.hasPendingResets());
        am.runAudioBlock(1);
        EXPECT_FALSE(am.hasPendingResets());
        // For parameter 1 only the pending reset is checked, not the two marks.
        if (index != 1) {
            EXPECT_FALSE(ringsMarked(am));
        }
        // The same switch position again, as hosts re-send it, keeps the
        // running state: clearing would silence a whole ring of output.
        markRings(am);
        am.setParameter(index, switched == 1.0f ? 0.9f : 0.1f);
        am.runAudioBlock(1);
        EXPECT_TRUE(ringsMarked(am));
    }
    // Other parameters leave the running state alone.
    markRings(am);
    // Parameter 12 leaves the marks in place through a block.
    am.setParameter(12, 0.3f);
    am.runAudioBlock();
    EXPECT_TRUE(ringsMarked(am));
}

TEST_F(Ambermill2ControlTest, ChannelModeClearsOnlyWhenTheSelectionChanges)
{
    ProbeAmbermill& am = make();
    am.resume();
    am.setParameter(57, 0.9f);
    am.runAudioBlock();
    markRings(am);
    // Re-sending the same channel mode queues nothing.
    am.setParameter(57, 0.9f);
    EXPECT_FALSE(am.hasPendingResets());
    am.runAudioBlock();
    EXPECT_TRUE(ringsMarked(am));
    // A different selection (0.1) clears the rings at the next block.
    am.setParameter(57, 0.1f);
    am.runAudioBlock();
    EXPECT_FALSE(ringsMarked(am));
}

TEST_F(Ambermill2ControlTest, ResetDetectorsRestartsEnvelopes)
{
    ProbeAmbermill& am = make();
    // Process off: the pass-through kernel leaves envelopes and sections
    // alone, so what the block shows is the reset's work.
    am.setParameter(0, 0.0f);
    am.runAudioBlock();
    // Envelopes and one DC-block state are dirtied after the first block, so the reset's values
    // are visible.
    am.mutableKernelState().envelopes.fill(0.5);
    am.mutableKernelState().dcBlocks[0].y1 = 0.25;
    am.setParameter(1, 1.0f);
    // Before a block runs, the reset is only queued, so the envelopes still read 0.5.
    EXPECT_DOUBLE_EQ(am.kernelState().envelopes[3], 0.5);
    am.runAudioBlock();
    // The reset zeroes the DC-block state and returns the envelopes to 0.0001, the same rest value
    // suspend uses.
    EXPECT_DOUBLE_EQ(am.kernelState().dcBlocks[0].y1, 0.0);
    for (double envelope : am.kernelState().envelopes)
        EXPECT_DOUBLE_EQ(envelope, 0.0001);
}

}  // namespace
}  // namespace qel::test
