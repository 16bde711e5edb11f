// The envelope step: it covers 95 % of a step in the samples its coefficient
// was made for, attacks and releases with the right coefficient, and never
// falls below the floor, not even from a value that is not a number.
#include "dsp/Envelope.h"

#include <gtest/gtest.h>

#include <limits>

namespace qel {
namespace {

TEST(EnvelopeTest, CoversNinetyFivePercentOfAStepInTheGivenSamples)
{
    for (double samples : {1.0, 7.0, 64.0, 4410.0}) {
        const double coefficient = coverageCoefficient(samples);
        double rising = 0.0;
        double falling = 1.0;
        for (int n = 0; n < static_cast<int>(samples); ++n) {
            rising = envelopeStep(rising, 1.0, coefficient, 0.0);
            falling = envelopeStep(falling, 0.0, 0.0, coefficient);
        }
        EXPECT_NEAR(rising, 0.95, 1e-9) << samples;
        EXPECT_NEAR(falling, 0.05, 1e-9) << samples;
    }
}

TEST(EnvelopeTest, AttackAboveReleaseBelowAndNeverUnderTheFloor)
{
    EXPECT_DOUBLE_EQ(envelopeStep(0.5, 1.0, 0.5, 0.1), 0.75);
    EXPECT_DOUBLE_EQ(envelopeStep(0.5, 0.0, 0.5, 0.1), 0.45);
    EXPECT_DOUBLE_EQ(envelopeStep(0.5, 0.5, 0.5, 0.1), 0.5);
    EXPECT_EQ(envelopeStep(kEnvelopeRest, 0.0, 0.5, 1.0), kEnvelopeFloor);
    EXPECT_EQ(envelopeStep(0.5, std::numeric_limits<double>::quiet_NaN(), 0.5, 0.1), kEnvelopeFloor);
}

}  // namespace
}  // namespace qel
