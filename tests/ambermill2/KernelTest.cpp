// The compressing kernels: against a plain model of the signal path over a
// table of kernels and switches, and by the properties a user relies on
// (small-signal gain, the ceiling, mix, DC removal, channel routing, the
// " BrickWall " bounds, bands that add back up, and the automatic release).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "KernelReference.h"
#include "SignalPathTestSupport.h"

namespace qel::test {
namespace {

struct ReferenceCase {
    const char* name;
    ReferenceLink link;
    bool multiBand;
    bool fat;
    std::vector<Setting> settings;
};

void PrintTo(const ReferenceCase& testCase, std::ostream* stream) { *stream << testCase.name; }

std::vector<Setting> linkSettings(ReferenceLink link)
{
    switch (link) {
    case ReferenceLink::MonoBoth:
        return {{kMonoStereo, 0.0f}, {kMonoSource, 0.0f}};
    case ReferenceLink::MonoLeft:
        return {{kMonoStereo, 0.0f}, {kMonoSource, 0.5f}};
    case ReferenceLink::MonoRight:
        return {{kMonoStereo, 0.0f}, {kMonoSource, 1.0f}};
    case ReferenceLink::Unlinked:
        return {{kMonoStereo, 1.0f}, {kLink, 0.0f}};
    case ReferenceLink::Linked:
        return {{kMonoStereo, 1.0f}, {kLink, 1.0f}};
    }
    return {};
}

// Hot settings so that every curve, envelope and clip has work to do.
const std::vector<Setting> kHot{{kDrive, 0.8f},      {kCeiling, 0.35f},  {kOutput, 0.6f},
                                {kHighAdjust, 0.7f}, {kLowAdjust, 0.3f}, {kMix, 0.8f}};

const ReferenceCase kReferenceCases[] = {
    {"MonoSingleBand", ReferenceLink::MonoBoth, false, false, {}},
    {"MonoLeftSingleBandRoundKnee", ReferenceLink::MonoLeft, false, false, {{kKnee, 0.6f}}},
    {"MonoRightSingleBandAutoBrickWall",
     ReferenceLink::MonoRight,
     false,
     false,
     {{kAuto, 1.0f}, {kBrickWall, 1.0f}}},
    {"UnlinkedSingleBandAuto", ReferenceLink::Unlinked, false, false, {{kAuto, 1.0f}, {kKnee, 0.0f}}},
    {"LinkedSingleBandAutoLong",
     ReferenceLink::Linked,
     false,
     false,
     {{kAuto, 1.0f}, {kLong, 1.0f}, {kRelease, 0.2f}}},
    {"LinkedSingleBandBrickWallFat", ReferenceLink::Linked, false, true, {{kBrickWall, 1.0f}, {kKnee, 1.0f}}},
    {"MonoMultiBandAuto",
     ReferenceLink::MonoBoth,
     true,
     false,
     {{kAuto, 1.0f}, {kLowSat, 0.2f}, {kHighSat, 0.9f}}},
    {"MonoRightMultiBandBrickWall",
     ReferenceLink::MonoRight,
     true,
     false,
     {{kBrickWall, 1.0f}, {kMidRel, 0.1f}}},
    {"UnlinkedMultiBandAutoBrickWall",
     ReferenceLink::Unlinked,
     true,
     false,
     {{kAuto, 1.0f}, {kBrickWall, 1.0f}}},
    {"LinkedMultiBandAutoRoundKnee",
     ReferenceLink::Linked,
     true,
     false,
     {{kAuto, 1.0f}, {kKnee, 0.4f}, {kSpeed, 0.0f}}},
    {"LinkedMultiBandAutoBrickWallFat",
     ReferenceLink::Linked,
     true,
     true,
     {{kAuto, 1.0f}, {kBrickWall, 1.0f}, {kSpeed, 1.0f}, {kHighRel, 1.0f}}},
    {"UnlinkedMultiBandFat", ReferenceLink::Unlinked, true, true, {{kLowFreq, 0.8f}, {kHighFreq, 0.2f}}},
};

class KernelReferenceTest : public SignalPathTest, public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(KernelReferenceTest, EngineFollowsThePlainModel)
{
    const ReferenceCase& testCase = GetParam();
    constexpr float kRate = 44100.0f;
    std::vector<Setting> settings = kHot;
    settings.push_back({kMode, testCase.multiBand ? 1.0f : 0.0f});
    settings.push_back({kFat, testCase.fat ? 1.0f : 0.0f});
    for (const Setting& setting : linkSettings(testCase.link))
        settings.push_back(setting);
    for (const Setting& setting : testCase.settings)
        settings.push_back(setting);
    ProbeAmbermill& am = prepare(kRate, settings);

    const std::size_t frames = 30000;
    const Stereo input(burstyNoise(frames, kRate, 0x1234567u, 1.5),
                       burstyNoise(frames, kRate, 0x7654321u, 0.7));
    const ReferenceConfig config{testCase.link, testCase.multiBand, am.getRingSize(), kRate};
    std::vector<double> expectedLeft, expectedRight;
    runReference(am.controls(), config, testCase.fat ? ReferencePath::TwiceRate : ReferencePath::Delays,
                 input.left, input.right, expectedLeft, expectedRight);
    const Stereo output = render(am, input, 333);

    EXPECT_GT(peakOf(expectedLeft), 0.1);
    EXPECT_GT(peakOf(expectedRight), 0.1);
    EXPECT_LT(largestDifference(output.left, expectedLeft), 1e-9);
    EXPECT_LT(largestDifference(output.right, expectedRight), 1e-9);
}

// The same kernels in an edition without oversampling: smaller rings, no
// delays around the kernel, the passed channel without output gain.
TEST_P(KernelReferenceTest, EditionWithoutOversamplingFollowsThePlainModel)
{
    const ReferenceCase& testCase = GetParam();
    if (testCase.fat)
        GTEST_SKIP() << "no twice-rate path in this edition";
    constexpr float kRate = 48000.0f;
    std::vector<Setting> settings = kHot;
    settings.push_back({kMode, testCase.multiBand ? 1.0f : 0.0f});
    for (const Setting& setting : linkSettings(testCase.link))
        settings.push_back(setting);
    for (const Setting& setting : testCase.settings)
        settings.push_back(setting);
    ProbeAmbermill& am = prepare(kRate, settings, &withoutOversampling());
    ASSERT_EQ(am.getRingSize(), 128);

    const std::size_t frames = 20000;
    const Stereo input(burstyNoise(frames, kRate, 0x2468ACEu, 1.2),
                       burstyNoise(frames, kRate, 0x13579BDu, 0.9));
    ReferenceConfig config{testCase.link, testCase.multiBand, 128, kRate};
    config.passedTakesOutputGain = false;
    std::vector<double> expectedLeft, expectedRight;
    runReference(am.controls(), config, ReferencePath::KernelOnly, input.left, input.right, expectedLeft,
                 expectedRight);
    const Stereo output = render(am, input, 100);
    EXPECT_LT(largestDifference(output.left, expectedLeft), 1e-9);
    EXPECT_LT(largestDifference(output.right, expectedRight), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Kernels, KernelReferenceTest, ::testing::ValuesIn(kReferenceCases),
                         [](const ::testing::TestParamInfo<ReferenceCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

using KernelTest = SignalPathTest;

constexpr float kRate = 44100.0f;
// The delay of every path at 44100 Hz.
constexpr std::size_t kLatency = 639;

// Quiet material passes with the curve's small-signal gain: wet (mix 1)
// against dry (mix 0, the DC-blocked input) is smallSignalGain for every
// knee, in both band modes (the bands add back up when the adjust gains
// are 1, whatever the saturation gains).
TEST_F(KernelTest, QuietMaterialPassesWithTheSmallSignalGain)
{
    // The envelope never falls below the detector's floor (-60 dB), where
    // the curve is a little below its tangent: by a fraction of a percent
    // for the single band, by up to a few percent for a band whose
    // saturation gain is low (it sees the floor four times higher).
    struct Case {
        float knee;
        float drive;
        float ceiling;
        float mode;
        std::vector<Setting> extra;
        double tolerance;
    };
    const Case cases[] = {
        {0.0f, 0.5f, 0.5f, 0.0f, {}, 0.005},
        {0.2f, 0.7f, 0.5f, 0.0f, {}, 0.005},
        {0.25f, 0.5f, 0.3f, 0.0f, {}, 0.005},
        {0.7f, 0.4f, 0.8f, 0.0f, {}, 0.005},
        {1.0f, 0.5f, 0.5f, 0.0f, {}, 0.005},
        {0.1f, 0.5f, 0.5f, 1.0f, {{kLowSat, 0.1f}, {kMidSat, 0.9f}, {kHighSat, 0.3f}}, 0.01},
        {0.6f, 0.6f, 0.4f, 1.0f, {{kLowSat, 1.0f}, {kHighSat, 0.0f}, {kLowRel, 0.0f}}, 0.03},
    };
    const std::size_t frames = 16384;
    const std::vector<double> quiet = sine(frames, 1e-4, 997.0, kRate);
    for (const Case& testCase : cases) {
        SCOPED_TRACE("knee " + std::to_string(testCase.knee) + " mode " + std::to_string(testCase.mode));
        std::vector<Setting> settings{{kKnee, testCase.knee},
                                      {kDrive, testCase.drive},
                                      {kCeiling, testCase.ceiling},
                                      {kMode, testCase.mode}};
        settings.insert(settings.end(), testCase.extra.begin(), testCase.extra.end());
        ProbeAmbermill& wetEngine = prepare(kRate, settings);
        const double smallSignalGain = wetEngine.controls().smallSignalGain;
        const Stereo wet = render(wetEngine, Stereo(quiet, quiet));
        settings.push_back({kMix, 0.0f});
        const Stereo dry = render(prepare(kRate, settings), Stereo(quiet, quiet));

        std::vector<double> scaled(dry.left);
        for (double& sample : scaled)
            sample *= smallSignalGain;
        EXPECT_LT(largestDifference(wet.left, scaled, 4096), testCase.tolerance * peakOf(scaled, 4096));
        EXPECT_GT(peakOf(scaled, 4096), 0.5e-4 * smallSignalGain);
    }
}

// Loud material settles just below the ceiling: ceilingOutGain / 1.0115795
// (0.1 dB under it). In multiband mode each band holds its own peaks and
// the summed bands can rise above (the crossovers shift their phases); the
// second stage of " BrickWall " holds the sum.
TEST_F(KernelTest, LoudMaterialSettlesJustBelowTheCeiling)
{
    const std::size_t frames = 44100;
    const std::vector<double> loud = sine(frames, 1.0, 200.0, kRate);
    for (float mode : {0.0f, 1.0f}) {
        for (float ceiling : {0.3f, 0.5f, 0.8f}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " ceiling " + std::to_string(ceiling));
            ProbeAmbermill& am = prepare(
                kRate,
                {{kDrive, 1.0f}, {kCeiling, ceiling}, {kMode, mode}, {kSpeed, 1.0f}, {kBrickWall, mode}});
            const double target = am.controls().ceilingOutGain / 1.0115795;
            const Stereo out = render(am, Stereo(loud, loud));
            const double settled = peakOf(out.left, frames / 2);
            EXPECT_NEAR(settled, target, 0.02 * target);
        }
    }
}

TEST_F(KernelTest, MixZeroIsTheDcBlockedInputAndMixOneOnlyTheWetPath)
{
    const std::size_t frames = 20000;
    const Stereo input(burstyNoise(frames, kRate, 11), burstyNoise(frames, kRate, 12));
    // Mix 0: the 15 Hz high-pass alone, times the output gain, N + 127 late.
    ProbeAmbermill& dryOnly = prepare(kRate, {{kMix, 0.0f}, {kOutput, 0.75f}, {kDrive, 1.0f}, {kMode, 1.0f}});
    const double outputGain = dryOnly.controls().outputGain;
    const SharedCoefficients& k = dryOnly.controls().dcBlockCoefs;
    const Stereo dry = render(dryOnly, input);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    std::vector<double> expected(frames, 0.0);
    for (std::size_t i = 0; i + kLatency < frames; ++i) {
        const double y = k.b0 * input.left[i] + k.b1 * x1 + k.b2 * x2 - k.a1 * y1 - k.a2 * y2;
        x2 = x1;
        x1 = input.left[i];
        y2 = y1;
        y1 = y;
        expected[i + kLatency] = outputGain * y;
    }
    EXPECT_LT(largestDifference(dry.left, expected), 1e-9);

    // Mix 1 with everything hot: nothing of the dry path is left, so the
    // wet path's clip (" BrickWall ") bounds the whole output.
    ProbeAmbermill& wetOnly = prepare(kRate, {{kDrive, 1.0f}, {kBrickWall, 1.0f}, {kCeiling, 0.2f}});
    const double bound = wetOnly.controls().ceilingOutGain * wetOnly.controls().outputGain;
    const Stereo wet = render(wetOnly, Stereo(input.left, input.left));
    EXPECT_LE(peakOf(wet.left), bound + 1e-12);
    EXPECT_GT(peakOf(wet.left), 0.9 * bound);
}

TEST_F(KernelTest, ConstantInputIsRemovedFromBothPaths)
{
    const std::size_t frames = 3 * 44100;
    const std::vector<double> constant(frames, 0.5);
    for (float mode : {0.0f, 1.0f}) {
        for (float mix : {0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " mix " + std::to_string(mix));
            const Stereo out =
                render(prepare(kRate, {{kMode, mode}, {kMix, mix}}), Stereo(constant, constant));
            EXPECT_GT(peakOf(out.left, 0, 2000), 0.1);  // the step does come through
            EXPECT_LT(peakOf(out.left, frames - 4410), 1e-3);
            EXPECT_LT(peakOf(out.right, frames - 4410), 1e-3);
        }
    }
}

// " OO-O" processes the left input to both sides and ignores the right;
// " L " and " R " process one side and pass the other, N + 127 late, with
// the output gain in Ambermill2 and without it in an edition that says so.
TEST_F(KernelTest, MonoKernelsRouteTheChannels)
{
    const std::size_t frames = 12000;
    const std::vector<double> left = burstyNoise(frames, kRate, 21);
    const std::vector<double> right = burstyNoise(frames, kRate, 22, 0.5);
    const std::vector<double> otherRight = burstyNoise(frames, kRate, 23, 0.5);
    for (float mode : {0.0f, 1.0f}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const std::vector<Setting> both{
            {kMonoStereo, 0.0f}, {kMonoSource, 0.0f}, {kMode, mode}, {kOutput, 0.8f}};
        const Stereo fromBoth = render(prepare(kRate, both), Stereo(left, right));
        const Stereo fromOther = render(prepare(kRate, both), Stereo(left, otherRight));
        EXPECT_EQ(fromBoth.left, fromBoth.right);
        EXPECT_EQ(fromBoth.left, fromOther.left);

        for (const Edition* edition : {&ambermill2Edition(), &withoutOversampling()}) {
            ProbeAmbermill& leftOnly = prepare(
                kRate, {{kMonoStereo, 0.0f}, {kMonoSource, 0.5f}, {kMode, mode}, {kOutput, 0.8f}}, edition);
            const double passedGain =
                edition->passedChannelTakesOutputGain ? leftOnly.controls().outputGain.load() : 1.0;
            const std::size_t latency = static_cast<std::size_t>(leftOnly.getLatencySamples());
            const Stereo l = render(leftOnly, Stereo(left, right));
            ProbeAmbermill& rightOnly = prepare(
                kRate, {{kMonoStereo, 0.0f}, {kMonoSource, 1.0f}, {kMode, mode}, {kOutput, 0.8f}}, edition);
            const Stereo r = render(rightOnly, Stereo(right, left));
            for (std::size_t i = 0; i + latency < frames; ++i) {
                ASSERT_NEAR(l.right[i + latency], passedGain * right[i], 1e-12) << i;
                ASSERT_NEAR(r.left[i + latency], passedGain * right[i], 1e-12) << i;
            }
            // The processed side is the same chain whichever side it is on.
            EXPECT_LT(largestDifference(l.left, r.right), 1e-12);
            if (edition == &ambermill2Edition()) {
                EXPECT_LT(largestDifference(l.left, fromBoth.left), 1e-12);
            }
        }
    }
}

// With " BrickWall " the wet path never leaves the ceiling, in every
// compressing kernel; with " FAT " as well the final clip holds the output
// at the output gain. Without it, loud material can go above.
TEST_F(KernelTest, BrickWallBoundsTheWetPathAndTheOversampledOutput)
{
    const std::size_t frames = 20000;
    const Stereo input(burstyNoise(frames, kRate, 31, 3.0), burstyNoise(frames, kRate, 32, 2.0));
    const std::vector<Setting> hot{{kDrive, 1.0f},  {kSpeed, 0.0f},   {kCeiling, 0.4f}, {kHighAdjust, 1.0f},
                                   {kLowSat, 1.0f}, {kHighSat, 1.0f}, {kOutput, 0.7f}};
    const std::vector<Setting> kernels[] = {
        {{kMonoStereo, 0.0f}},
        {{kMonoStereo, 1.0f}, {kLink, 0.0f}},
        {{kMonoStereo, 1.0f}, {kLink, 1.0f}},
    };
    for (float mode : {0.0f, 1.0f}) {
        for (const std::vector<Setting>& kernel : kernels) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " stereo " + std::to_string(kernel.front().second) +
                         " link " + std::to_string(kernel.back().second));
            std::vector<Setting> settings = hot;
            settings.insert(settings.end(), kernel.begin(), kernel.end());
            settings.push_back({kMode, mode});
            settings.push_back({kBrickWall, 1.0f});
            ProbeAmbermill& am = prepare(kRate, settings);
            const double ceiling = am.controls().ceilingOutGain * am.controls().outputGain;
            const Stereo out = render(am, input);
            EXPECT_LE(std::max(peakOf(out.left), peakOf(out.right)), ceiling + 1e-12);

            settings.push_back({kFat, 1.0f});
            settings.push_back({kOutput, 0.3f});
            ProbeAmbermill& fat = prepare(kRate, settings);
            const double outputGain = fat.controls().outputGain;
            const Stereo fatOut = render(fat, input);
            EXPECT_LE(std::max(peakOf(fatOut.left), peakOf(fatOut.right)), outputGain);
        }
    }
    // Multiband without " BrickWall ": nothing holds the summed bands, and
    // loud material goes above the ceiling.
    ProbeAmbermill& open = prepare(kRate, {{kDrive, 1.0f}, {kSpeed, 0.0f}, {kCeiling, 0.4f}, {kMode, 1.0f}});
    const double openCeiling = open.controls().ceilingOutGain * open.controls().outputGain;
    const Stereo openOut = render(open, input);
    EXPECT_GT(peakOf(openOut.left), 1.05 * openCeiling);
}

// An identical signal on both sides: unlinked with " Auto ", the left
// chain releases faster than the right (single band), and the right chain's
// band detectors run at 200/20 Hz (multiband); without " Auto " both sides
// come out the same.
TEST_F(KernelTest, UnlinkedAutomaticReleaseDiffersBetweenTheSides)
{
    const std::size_t frames = 30000;
    const std::vector<double> signal = burstyNoise(frames, kRate, 41, 1.5);
    for (float mode : {0.0f, 1.0f}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const std::vector<Setting> unlinked{
            {kMonoStereo, 1.0f}, {kLink, 0.0f}, {kMode, mode}, {kDrive, 0.9f}};
        std::vector<Setting> automatic = unlinked;
        automatic.push_back({kAuto, 1.0f});
        const Stereo manual = render(prepare(kRate, unlinked), Stereo(signal, signal));
        EXPECT_EQ(manual.left, manual.right);
        const Stereo released = render(prepare(kRate, automatic), Stereo(signal, signal));
        EXPECT_GT(largestDifference(released.left, released.right), 1e-3);
    }
}

}  // namespace
}  // namespace qel::test
