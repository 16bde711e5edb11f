// The DC block and tilt steps: the block removes a constant, the tilt with
// both adjust gains at 1 gives its input back exactly, and with a gain it
// raises only its own side of the split; a pair of channels in one register
// gives the same bits as each channel alone.
#include "dsp/DcBlockAndTilt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dsp/BiquadPair.h"
#include "dsp/SectionDesign.h"

namespace qel {
namespace {

constexpr double kRate = 48000.0;

SectionCoefficients dcBlock()
{
    const double w = angularFrequency(15.0, kRate);
    return highPassSection(w, std::sin(w) / 1.4142, Normalisation::DivideByA0);
}
SectionCoefficients lowSplit()
{
    const double w = angularFrequency(100.0, kRate);
    return highPassSection(w, std::sin(w), Normalisation::DivideByA0);
}
SectionCoefficients highSplit()
{
    const double w = angularFrequency(8000.0, kRate);
    return lowPassSection(w, std::sin(w), Normalisation::DivideByA0);
}

// The settled output amplitude of the tilt for a sine at hz.
double tiltGainAt(double hz, double lowExcess, double highExcess)
{
    TiltState state;
    double peak = 0.0;
    const int settle = static_cast<int>(kRate / 2);
    for (int n = 0; n < settle + static_cast<int>(kRate / hz) * 3; ++n) {
        const double x = std::sin(2.0 * std::numbers::pi * hz * n / kRate);
        const double y = tiltStep(state, lowSplit(), highSplit(), lowExcess, highExcess, x, 0.0);
        if (n >= settle)
            peak = std::max(peak, std::abs(y));
    }
    return peak;
}

TEST(DcBlockAndTiltTest, TheDcBlockRemovesAConstant)
{
    DcBlockState state;
    double y = 0.0;
    for (int n = 0; n < static_cast<int>(kRate); ++n)
        y = dcBlockStep(state, dcBlock(), 0.5, 0.0);
    EXPECT_LT(std::abs(y), 1e-4);
}

TEST(DcBlockAndTiltTest, TiltAtUnityGivesItsInputBackAndRaisesOnlyItsOwnSide)
{
    TiltState state;
    for (int n = 0; n < 1000; ++n) {
        const double x = std::sin(0.37 * n) + 0.3 * std::sin(0.011 * n);
        EXPECT_EQ(tiltStep(state, lowSplit(), highSplit(), 0.0, 0.0, x, 0.0), x);
    }
    // +6 dB below the low split, -6 dB above the high one, 1 in between.
    EXPECT_NEAR(tiltGainAt(20.0, 1.0, -0.5), 2.0, 0.1);
    EXPECT_NEAR(tiltGainAt(1500.0, 1.0, -0.5), 1.0, 0.05);
    EXPECT_NEAR(tiltGainAt(20000.0, 1.0, -0.5), 0.5, 0.05);
}

TEST(DcBlockAndTiltTest, APairOfChannelsStepsBitForBitLikeEachAlone)
{
    using Lanes = BiquadPair::Lanes;
    struct PairDcBlock {
        Lanes x1{}, x2{}, y1{}, y2{};
    } pairDc;
    struct PairTilt {
        Lanes lowW1{}, lowW2{}, lowOut{}, highW1{}, highW2{}, highOut{};
    } pairTilt;
    DcBlockState leftDc, rightDc;
    TiltState leftTilt, rightTilt;
    double o = 1e-16;
    for (int n = 0; n < 500; ++n) {
        o = -o;
        const double left = std::sin(0.05 * n) + o;
        const double right = 0.7 * std::cos(0.3 * n) + o;
        const Lanes pairY = dcBlockStep(pairDc, dcBlock(), Lanes{left, right}, o);
        const Lanes pair = tiltStep(pairTilt, lowSplit(), highSplit(), 0.4, -0.3, pairY, o);
        const double leftY = dcBlockStep(leftDc, dcBlock(), left, o);
        const double rightY = dcBlockStep(rightDc, dcBlock(), right, o);
        ASSERT_EQ(pair[0], tiltStep(leftTilt, lowSplit(), highSplit(), 0.4, -0.3, leftY, o));
        ASSERT_EQ(pair[1], tiltStep(rightTilt, lowSplit(), highSplit(), 0.4, -0.3, rightY, o));
    }
}

}  // namespace
}  // namespace qel
