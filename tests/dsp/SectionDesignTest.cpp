// The low- and high-pass designs against the analogue prototypes' defining
// properties: unity gain in the pass band, none at the other end, and a
// gain of Q at the corner (1/sqrt 2 is the -3 dB point); both ways of
// normalising give the same section to rounding.
#include "dsp/SectionDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace qel {
namespace {

double magnitudeAt(const SectionCoefficients& c, double w)
{
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    return std::abs((c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2));
}

struct SectionCase {
    double frequencyHz;
    double rateHz;
    double q;
};

class SectionDesignTest : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SectionDesignTest, PassBandCornerAndStopBandMatchThePrototype)
{
    const SectionCase c = GetParam();
    const double w = angularFrequency(c.frequencyHz, c.rateHz);
    const double alpha = std::sin(w) / (2.0 * c.q);
    for (Normalisation normalisation : {Normalisation::DivideByA0, Normalisation::MultiplyByReciprocal}) {
        const SectionCoefficients low = lowPassSection(w, alpha, normalisation);
        const SectionCoefficients high = highPassSection(w, alpha, normalisation);
        // Far below the rate the denominator cancels to a few significant
        // digits less than a double holds.
        EXPECT_NEAR(magnitudeAt(low, 0.0), 1.0, 1e-8);
        EXPECT_NEAR(magnitudeAt(low, std::numbers::pi), 0.0, 1e-12);
        EXPECT_NEAR(magnitudeAt(low, w), c.q, 1e-8);
        EXPECT_NEAR(magnitudeAt(high, 0.0), 0.0, 1e-12);
        EXPECT_NEAR(magnitudeAt(high, std::numbers::pi), 1.0, 1e-12);
        EXPECT_NEAR(magnitudeAt(high, w), c.q, 1e-8);
        EXPECT_EQ(low.b2, low.b0);
        EXPECT_EQ(high.b2, high.b0);
    }
    const SectionCoefficients divided = highPassSection(w, alpha, Normalisation::DivideByA0);
    const SectionCoefficients scaled = highPassSection(w, alpha, Normalisation::MultiplyByReciprocal);
    for (auto member : {&SectionCoefficients::b0, &SectionCoefficients::b1, &SectionCoefficients::a1,
                        &SectionCoefficients::a2})
        EXPECT_NEAR(divided.*member, scaled.*member, 4e-16 * std::abs(divided.*member));
}

// The engines' DC block, splits at their extremes, and a corner near the
// Nyquist frequency.
INSTANTIATE_TEST_SUITE_P(
    Sections, SectionDesignTest,
    ::testing::Values(SectionCase{15.0, 44100.0, 1.4142 / 2.0}, SectionCase{15.0, 384000.0, 1.4142 / 2.0},
                      SectionCase{12.5, 22050.0, 0.5}, SectionCase{16000.0, 44100.0, 0.5},
                      SectionCase{1000.0, 48000.0, 0.5}, SectionCase{0.45 * 96000.0, 96000.0, 0.7071}));

TEST(SectionDesignLimits, FrequenciesAreHeldBelowTheNyquistFrequency)
{
    EXPECT_EQ(belowNyquist(12000.0, 22050.0), 0.499 * 22050.0);
    EXPECT_EQ(belowNyquist(1000.0, 22050.0), 1000.0);
    EXPECT_DOUBLE_EQ(angularFrequency(11025.0, 44100.0), std::numbers::pi / 2.0);
}

}  // namespace
}  // namespace qel
