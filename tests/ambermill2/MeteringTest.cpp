// The meters of an open editor: VU and PPM ballistics, the gain-reduction
// display, the over runs that become over flags at the end of a block, and
// nothing at all while the editor is closed.
#include <gtest/gtest.h>

#include <string>

#include "SignalPathTestSupport.h"

namespace qel::test {
namespace {

using MeteringTest = SignalPathTest;

constexpr float kRate = 44100.0f;

// Settings that pick a meter: source 0 " Pre ", 0.5 " GainRed ", 1 " Post ";
// type 0 VU, 1 PPM.
std::vector<Setting> meter(float source, float type, std::vector<Setting> more = {})
{
    more.push_back({kMeters, source});
    more.push_back({kMeterType, type});
    return more;
}

TEST_F(MeteringTest, VuReadingOfAFullScaleSineIsNearTheReferenceScale)
{
    for (float process : {0.0f, 1.0f}) {
        SCOPED_TRACE("process " + std::to_string(process));
        // Mix 0 and unity gains: the output is the (DC-blocked) input.
        ProbeAmbermill& am = prepare(kRate, meter(1.0f, 0.0f, {{kProcess, process}, {kMix, 0.0f}}));
        am.setEditorOpen(true);
        const std::vector<double> tone = sine(3 * 44100, 1.0, 1000.0, kRate);
        render(am, Stereo(tone, tone));
        const double vuScale = am.controls().vuScale;
        EXPECT_NEAR(am.controls().meterLeft, 0.987 * vuScale, 0.01 * vuScale);
        EXPECT_NEAR(am.controls().meterRight, 0.987 * vuScale, 0.01 * vuScale);
    }
}

TEST_F(MeteringTest, PpmAttackIsInstantBelowTheSmallestIntegrationTime)
{
    // Integration 0 is an attack of 0 ms (instant); 0.5 is 101^0.5 - 1, about
    // 9 ms, of which one sample moves the meter a hundredth of the way.
    const struct {
        float integration;
        bool instant;
    } cases[] = {{0.0f, true}, {0.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("integration " + std::to_string(c.integration));
        ProbeAmbermill& am = prepare(kRate, meter(0.0f, 1.0f, {{kPpmIntegration, c.integration}}));
        am.setEditorOpen(true);
        // The meters see the kernel's input, 64 samples after the host's
        // (the plain path's input delay): a level that starts at sample 50
        // reaches them on the block's last sample.
        Stereo step(50 + 64 + 1);
        std::fill(step.left.begin() + 50, step.left.end(), 0.5);
        std::fill(step.right.begin() + 50, step.right.end(), -0.25);
        render(am, step);
        if (c.instant) {
            // The scale is 10^(0.19 * ratio^0.6), which is 1 at ratio 0.
            EXPECT_FLOAT_EQ(am.controls().meterLeft, 0.5f);
            EXPECT_FLOAT_EQ(am.controls().meterRight, 0.25f);
        } else {
            EXPECT_GT(am.controls().meterLeft, 0.0f);
            EXPECT_LT(am.controls().meterLeft, 0.05f);
            EXPECT_GT(am.controls().meterRight, 0.0f);
            EXPECT_LT(am.controls().meterRight, 0.025f);
        }
    }
}

TEST_F(MeteringTest, GainReductionMeter)
{
    // VU: a gain that, times the ceiling, falls below 0.01 shows 1.0.
    ProbeAmbermill& crushed = prepare(kRate, meter(0.5f, 0.0f, {{kCeiling, 0.0f}}));
    crushed.setEditorOpen(true);
    const std::vector<double> huge = sine(4410, 400.0, 1000.0, kRate);
    render(crushed, Stereo(huge, huge));
    EXPECT_EQ(crushed.controls().meterLeft, 1.0f);

    // A moderate signal shows its reduction through the needle's filter.
    ProbeAmbermill& moderate = prepare(kRate, meter(0.5f, 0.0f, {{kDrive, 0.9f}}));
    moderate.setEditorOpen(true);
    const std::vector<double> tone = sine(2 * 44100, 0.7, 1000.0, kRate);
    render(moderate, Stereo(tone, tone));
    EXPECT_GT(moderate.controls().meterLeft, 0.05f);
    EXPECT_LT(moderate.controls().meterLeft, 0.9f);

    // Process off: no reduction, the VU needle rests at 1.0.
    ProbeAmbermill& off = prepare(kRate, meter(0.5f, 0.0f, {{kProcess, 0.0f}}));
    off.setEditorOpen(true);
    render(off, Stereo(tone, tone));
    EXPECT_NEAR(off.controls().meterLeft, 1.0f, 1e-3f);

    // PPM, process off: the smoothed input level against the reference
    // level times the small-signal gain, so a full-scale tone reads near
    // its level over that gain.
    ProbeAmbermill& ppmOff = prepare(kRate, meter(0.5f, 1.0f, {{kProcess, 0.0f}}));
    ppmOff.setEditorOpen(true);
    render(ppmOff, Stereo(tone, tone));
    EXPECT_GT(ppmOff.controls().meterLeft, 0.1f);
    EXPECT_TRUE(std::isfinite(ppmOff.controls().meterLeft));
}

// Suspend and resume start the needles from where they rest: no gain
// reduction reads 1, the levels 0. The first quiet block leaves them there
// rather than swinging the gain-reduction needle to full reduction and back.
TEST_F(MeteringTest, AResetRestsEachMeterWhereItsSourceRests)
{
    const struct {
        const char* name;
        float source;
        float type;
        float rest;
    } cases[] = {{"VU gain reduction", 0.5f, 0.0f, 1.0f},
                 {"PPM gain reduction", 0.5f, 1.0f, 1.0f},
                 {"VU output", 1.0f, 0.0f, 0.0f},
                 {"PPM input", 0.0f, 1.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeAmbermill& am = prepare(kRate, meter(c.source, c.type, {{kDrive, 0.9f}}));
        am.setEditorOpen(true);
        const std::vector<double> tone = sine(44100 / 2, 0.7, 1000.0, kRate);
        render(am, Stereo(tone, tone));
        ASSERT_GT(std::abs(am.controls().meterLeft - c.rest), 0.05f) << "the music moved the needle";
        am.suspend();
        am.resume();
        EXPECT_EQ(am.controls().meterLeft, c.rest);
        EXPECT_EQ(am.controls().meterRight, c.rest);
        render(am, Stereo(64));
        EXPECT_NEAR(am.controls().meterLeft, c.rest, 0.01f);
        EXPECT_NEAR(am.controls().meterRight, c.rest, 0.01f);
        // A new VU time lets the needle rest where it was, too.
        am.setParameter(kVuIntegration, 0.8f);
        render(am, Stereo(64));
        EXPECT_NEAR(am.controls().meterLeft, c.rest, 0.01f);
    }
}

TEST_F(MeteringTest, MetersAndRunsFreezeWhileTheEditorIsClosed)
{
    ProbeAmbermill& am = prepare(kRate, meter(1.0f, 1.0f));
    const std::vector<double> loud = sine(4096, 1.5, 300.0, kRate);
    render(am, Stereo(loud, loud));
    EXPECT_EQ(am.controls().meterLeft, 0.0f);
    EXPECT_EQ(am.controls().overRunLeft, 0.0f);
    EXPECT_EQ(am.controls().overFlagLeft, 0.0f);

    am.setEditorOpen(true);
    render(am, Stereo(loud, loud));
    const float shown = am.controls().meterLeft;
    EXPECT_GT(shown, 0.1f);

    am.setEditorOpen(false);
    am.mutableEngine().overFlagLeft = 0.0f;
    const std::vector<double> other = sine(4096, 0.2, 900.0, kRate);
    render(am, Stereo(other, other));
    EXPECT_EQ(am.controls().meterLeft, shown);
    EXPECT_EQ(am.controls().overFlagLeft, 0.0f);
}

// " Pre " counts the input itself, so the runs sit where the input has them.
TEST_F(MeteringTest, RunsAtFullScaleBecomeOversAtTheEndOfTheBlock)
{
    struct Case {
        float overIndicator;  // threshold 9q + 1 samples
        std::size_t runLength;
        bool over;
    };
    const Case cases[] = {
        {2.0f / 9.0f, 3, true}, {2.0f / 9.0f, 2, false}, {0.0f, 1, true},
        {1.0f, 9, false},       {1.0f, 10, true},        {1.0f, 40, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE("threshold " + std::to_string(testCase.overIndicator) + " run " +
                     std::to_string(testCase.runLength));
        ProbeAmbermill& am = prepare(kRate, meter(0.0f, 0.0f, {{kOverIndicator, testCase.overIndicator}}));
        am.setEditorOpen(true);
        // The run, then one sample below full scale, on the left only.
        Stereo input(1000);
        for (std::size_t i = 0; i < testCase.runLength; ++i)
            input.left[300 + i] = (i % 2 == 0 ? 1.01 : -1.01);
        input.left[300 + testCase.runLength] = 0.99;
        render(am, input, 1000);
        EXPECT_EQ(am.controls().overFlagLeft, testCase.over ? 1.0f : 0.0f);
        EXPECT_EQ(am.controls().overFlagRight, 0.0f);
        EXPECT_EQ(am.controls().overRunLeft, 0.0f);
    }
}

TEST_F(MeteringTest, ARunCarriesAcrossBlocksAndAnEmptyBlockStillChecks)
{
    // Without oversampling the kernel sees the host's samples undelayed,
    // so the runs fall where the blocks put them.
    ProbeAmbermill& am =
        prepare(kRate, meter(0.0f, 0.0f, {{kOverIndicator, 2.0f / 9.0f}}), &withoutOversampling());
    am.setEditorOpen(true);
    // Two samples at the end of one block and one at the start of the next.
    Stereo first(64);
    first.right[62] = first.right[63] = 1.2;
    render(am, first, 64);
    EXPECT_EQ(am.controls().overFlagRight, 0.0f);
    EXPECT_EQ(am.controls().overRunRight, 2.0f);
    Stereo second(64);
    second.right[0] = -1.2;
    render(am, second, 64);
    EXPECT_EQ(am.controls().overFlagRight, 1.0f);

    // A run left open at the end of a block becomes an over when the
    // threshold comes down to it, at the next block even if it is empty.
    am.mutableEngine().overFlagRight = 0.0f;
    render(am, first, 64);
    EXPECT_EQ(am.controls().overFlagRight, 0.0f);
    am.setParameter(kOverIndicator, 1.0f / 9.0f);
    am.processDoubleReplacing(nullptr, nullptr, 0);
    EXPECT_EQ(am.controls().overFlagRight, 1.0f);
    EXPECT_EQ(am.controls().overRunRight, 0.0f);
}

}  // namespace
}  // namespace qel::test
