// The meter ballistics: a settling coefficient covers 99 % of a step in its
// samples, the PPM attacks instantly at the shortest integration times and
// reads a sine's peak at ratio 0, and over runs count, end and wait for the
// end-of-block check as the table says.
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
