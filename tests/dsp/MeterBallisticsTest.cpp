// The meter ballistics: a settling coefficient covers 99 % of a step in its
// samples, the PPM attacks instantly at the shortest integration times and
// reads a sine's peak at ratio 0, the PPM step attacks the way its view
// says, the VU level of a full-scale sine averages near 0.987 of the
// reference, and over runs count, end and wait for the end-of-block check as
// the table says.
#include "dsp/MeterBallistics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qel {
namespace {

TEST(MeterBallisticsTest, CoefficientsCoverNinetyNinePercentInTheirTime)
{
    // 10 ms at 48 kHz: 480 samples.
    for (double coefficient : {ppmAttackCoefficient(10.0, 48000.0), ppmReturnCoefficient(10.0, 48000.0)}) {
        double level = 0.0;
        for (int n = 0; n < 480; ++n)
            level += (1.0 - level) * coefficient;
        EXPECT_NEAR(level, 0.99, 1e-9);
    }
    EXPECT_EQ(ppmAttackCoefficient(0.05, 48000.0), 1.0);
    EXPECT_EQ(ppmAttackCoefficient(0.0, 48000.0), 1.0);
    EXPECT_LT(ppmAttackCoefficient(0.06, 48000.0), 1.0);
    EXPECT_EQ(ppmReadingScale(0.0), 1.0);
    EXPECT_GT(ppmReadingScale(0.1), ppmReadingScale(0.01));
}

TEST(MeterBallisticsTest, PpmStepAttacksTheWayItsViewMoves)
{
    using enum PpmAttack;
    // clang-format off
    const struct {
        const char* name;
        double reading, target, attack, release;
        PpmAttack way;
        double offset, expected;
    } cases[] = {
        {"a level jumps to a peak with instant attack", 0.2, 0.8, 1.0, 0.1, Rising, 0.0, 0.8},
        {"a level above its target returns",          0.8, 0.2, 1.0, 0.1, Rising, 0.0, 0.74},
        {"growing gain reduction falls with attack",  1.0, 0.5, 0.5, 0.01, Falling, 0.0, 0.75},
        {"easing gain reduction recovers with return", 0.5, 1.0, 0.5, 0.01, Falling, 0.0, 0.505},
        {"the offset is added at rest too",           0.0, 0.0, 0.5, 0.01, Rising, 1e-20, 1e-20},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ppmStep(c.reading, c.target, c.attack, c.release, c.way, c.offset), c.expected)
            << c.name;
}

TEST(MeterBallisticsTest, VuLevelOfAFullScaleSineAveragesNearItsReference)
{
    for (double reference : {1.0, 0.5}) {
        constexpr int kPeriod = 4800;
        double sum = 0.0;
        for (int n = 0; n < kPeriod; ++n)
            sum += vuLevel(-std::sin(2.0 * M_PI * n / kPeriod), reference);
        EXPECT_NEAR(sum / kPeriod, 0.987 * reference, 0.001 * reference);
    }
}

TEST(MeterBallisticsTest, OverRunsCountEndAndWaitAtTheThreshold)
{
    // clang-format off
    const struct {
        const char* name;
        double runBefore;
        double sample;
        double threshold;
        double runAfter;
    } cases[] = {
        {"full scale lengthens", 2.0, 1.0, 3.0, 3.0},
        {"negative full scale too", 0.0, -1.5, 3.0, 1.0},
        {"below ends a short run", 2.0, 0.999, 3.0, 0.0},
        {"a run at the threshold waits", 3.0, 0.5, 3.0, 3.0},
        {"not a number ends a run", 1.0, std::nan(""), 3.0, 0.0},
    };
    // clang-format on
    for (const auto& c : cases) {
        double run = c.runBefore;
        countOverRun(run, c.sample, c.threshold);
        EXPECT_EQ(run, c.runAfter) << c.name;
        float floatRun = static_cast<float>(c.runBefore);
        countOverRun(floatRun, c.sample, c.threshold);
        EXPECT_EQ(floatRun, static_cast<float>(c.runAfter)) << c.name;
    }
}

}  // namespace
}  // namespace qel
