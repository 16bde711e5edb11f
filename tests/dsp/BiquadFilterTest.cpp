/*
 * Checks BiquadFilter, a second-order low-pass section, against its own coefficients. magnitudeAt
 * evaluates the transfer function analytically, and measuredGain passes a settled sine through
 * processSample for comparison. Other tests cover holding the cut-off below 0.499 times the rate
 * across rate changes, fallbacks for invalid settings, and a sign-flipping offset that keeps
 * silence clear of denormals. They also cover non-finite input and settleAt.
 */
#include "dsp/BiquadFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace qel {
namespace {

constexpr double pi = std::numbers::pi;

// Magnitude of the section's transfer function at a frequency, from its coefficients.
double magnitudeAt(const BiquadFilter& filter, double hz)
{
    const BiquadFilter::Coefficients c = filter.getCoefficients();
    // z1 is z^-1 = e^(-jω) with ω = 2π·hz/rate, and the denominator's leading coefficient is 1. At
    // 0 Hz z1 = 1, so the result is (b0+b1+b2)/(1+a1+a2).
    const std::complex<double> z1 = std::polar(1.0, -2.0 * pi * hz / filter.getSampleRate());
    const std::complex<double> z2 = z1 * z1;
    return std::abs((c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2));
}

// Peak output amplitude of a sine after the section has settled.
double measuredGain(BiquadFilter& filter, double hz)
{
    const double rate = filter.getSampleRate();
    // One second lets the transient decay, then four periods plus four samples are scanned. For
    // 1000 Hz at 44100 Hz that is 44100 + 44·4 + 4 = 44280 iterations. Sampling can miss the true
    // crest, hence the relative tolerance used below.
    const int settle = static_cast<int>(rate);
    double peak = 0.0;
    for (int n = 0; n < settle + static_cast<int>(rate / hz) * 4 + 4; ++n) {
        const double y = filter.processSample(std::sin(2.0 * pi * hz * n / rate));
        if (n >= settle) {
            peak = std::max(peak, std::abs(y));
        }
    }
    return peak;
}

struct DesignCase {
    double rateHz;
    double frequencyHz;
    double q;
};

// The cut-offs reach close to Nyquist (23000 Hz at 48000 Hz, 40000 Hz at 88200 Hz), where the
// widening matters.
constexpr DesignCase designCases[] = {
    {44100.0, 200.0, 0.5},   {44100.0, 20.0, 0.5},       {44100.0, 2.0, 0.583},
    {96000.0, 1000.0, 0.5},  {192000.0, 5.0, 0.5},       {44100.0, 15000.0, 0.5},
    {44100.0, 20000.0, 0.5}, {48000.0, 23000.0, 0.7071}, {88200.0, 40000.0, 0.583},
};

// A bilinear low-pass has magnitude Q at its cut-off. The widening divides the effective Q by
// 1/(1 - P) with P = (f / (0.50001 * rate))^8: negligible low down, strong near Nyquist.
TEST(BiquadFilterTest, LowPassHasUnityDcGainAndWidenedMagnitudeAtCutoff)
{
    for (const DesignCase& test : designCases) {
        SCOPED_TRACE(testing::Message() << test.rateHz << " Hz rate, " << test.frequencyHz << " Hz");
        const BiquadFilter filter(test.rateHz, test.frequencyHz, test.q);
        const BiquadFilter::Coefficients c = filter.getCoefficients();
        // A numerator of b0·(1 + z^-1)^2 puts a double zero at Nyquist, which is checked after DC.
        EXPECT_EQ(c.b0, c.b2);
        EXPECT_DOUBLE_EQ(c.b1, 2.0 * c.b0);
        EXPECT_NEAR(magnitudeAt(filter, 0.0), 1.0, 1e-7);
        EXPECT_NEAR(magnitudeAt(filter, 0.5 * test.rateHz), 0.0, 1e-12);
        // For 20000 Hz at 44100 Hz the ratio is about 0.907 and its eighth power about 0.458,
        // giving 0.5·0.542 ≈ 0.271 at the cut-off. For 200 Hz the term is near 1e-17.
        const double widening = std::pow(test.frequencyHz / (0.50001 * test.rateHz), 8.0);
        EXPECT_NEAR(magnitudeAt(filter, test.frequencyHz), test.q * (1.0 - widening), 1e-9);
        // Stable: both poles inside the unit circle.
        EXPECT_LT(c.a2, 1.0);
        // Together with a2 < 1, this is the stability triangle, and it also forces a2 > -1.
        EXPECT_LT(std::abs(c.a1), 1.0 + c.a2);
    }
}

TEST(BiquadFilterTest, WideningIsVisibleNearNyquistOnly)
{
    const BiquadFilter low(44100.0, 1000.0, 0.5);
    EXPECT_NEAR(magnitudeAt(low, 1000.0), 0.5, 1e-9);
    const BiquadFilter high(44100.0, 0.45 * 44100.0, 0.5);
    EXPECT_NEAR(magnitudeAt(high, 0.45 * 44100.0), 0.5 * (1.0 - std::pow(0.45 / 0.50001, 8.0)), 1e-12);
    // 0.45/0.50001 ≈ 0.9, whose eighth power is about 0.43, giving about 0.285.
    EXPECT_LT(magnitudeAt(high, 0.45 * 44100.0), 0.29);
}

TEST(BiquadFilterTest, ProcessingFollowsTheDesign)
{
    BiquadFilter constant(44100.0, 200.0, 0.5);
    double y = 0.0;
    for (int n = 0; n < 44100; ++n) {
        y = constant.processSample(1.0);
    }
    EXPECT_NEAR(y, 1.0, 1e-9);

    for (const double hz : {50.0, 200.0, 1000.0, 5000.0}) {
        BiquadFilter filter(44100.0, 200.0, 0.5);
        EXPECT_NEAR(measuredGain(filter, hz), magnitudeAt(filter, hz), 2e-3 * magnitudeAt(filter, hz) + 1e-9)
            << hz << " Hz";
    }
}

TEST(BiquadFilterTest, CutoffIsHeldBelowNyquistAndNotRestored)
{
    BiquadFilter filter(44100.0, 1000.0, 0.5);
    // 30000 Hz exceeds 0.499·44100 = 22005.9 Hz and is clamped.
    filter.setFrequency(30000.0);
    EXPECT_DOUBLE_EQ(filter.getFrequency(), 0.499 * 44100.0);

    // A higher rate does not bring back the 30000 Hz that was asked for.
    filter.setSampleRate(96000.0);
    EXPECT_DOUBLE_EQ(filter.getSampleRate(), 96000.0);
    EXPECT_DOUBLE_EQ(filter.getFrequency(), 0.499 * 44100.0);

    filter.setFrequency(40000.0);
    // 40000 Hz was accepted at 96000 Hz. 48000 Hz clamps it to 23952 Hz, and the later rise to
    // 192000 Hz keeps that value.
    filter.setSampleRate(48000.0);
    EXPECT_DOUBLE_EQ(filter.getFrequency(), 0.499 * 48000.0);
    filter.setSampleRate(192000.0);
    EXPECT_DOUBLE_EQ(filter.getFrequency(), 0.499 * 48000.0);

    BiquadFilter constructed(44100.0, 25000.0, 0.5);
    EXPECT_DOUBLE_EQ(constructed.getFrequency(), 0.499 * 44100.0);
}

// Rates outside 20000..200000 Hz count as 44100 Hz for the re-rating limit only; the design then
// still holds the cut-off below 0.499 times the stored rate.
TEST(BiquadFilterTest, OutOfRangeRateLimitsLikeFortyFourOneKilohertz)
{
    BiquadFilter high(192000.0, 90000.0, 0.5);
    // 400000 Hz lies outside the range, so 90000 Hz is limited as at 44100 Hz, to 22005.9 Hz.
    high.setSampleRate(400000.0);
    EXPECT_DOUBLE_EQ(high.getSampleRate(), 400000.0);
    EXPECT_DOUBLE_EQ(high.getFrequency(), 0.499 * 44100.0);

    BiquadFilter low(44100.0, 20000.0, 0.5);
    low.setSampleRate(10000.0);
    EXPECT_DOUBLE_EQ(low.getSampleRate(), 10000.0);
    // 20000 Hz passes the 44100 Hz limit, but the design holds it at 0.499·10000 = 4990 Hz.
    EXPECT_DOUBLE_EQ(low.getFrequency(), 0.499 * 10000.0);
}

TEST(BiquadFilterTest, InvalidValuesAreRefusedOrReplaced)
{
    BiquadFilter filter(44100.0, 200.0, 0.5);
    const BiquadFilter::Coefficients before = filter.getCoefficients();
    for (const double bad :
         {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        filter.setFrequency(bad);
        EXPECT_EQ(filter.getFrequency(), 200.0);
        // A refused frequency keeps both the stored value and the coefficients.
        EXPECT_EQ(filter.getCoefficients().a1, before.a1);
    }
    filter.setSampleRate(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(filter.getSampleRate(), 44100.0);
    filter.setSampleRate(-48000.0);
    EXPECT_EQ(filter.getSampleRate(), 44100.0);

    // Every argument falls back: the rate to 44100 Hz, the NaN frequency to the 22005.9 Hz limit,
    // and the negative Q to √0.5.
    const BiquadFilter fallback(0.0, std::numeric_limits<double>::quiet_NaN(), -1.0);
    EXPECT_EQ(fallback.getSampleRate(), 44100.0);
    EXPECT_DOUBLE_EQ(fallback.getFrequency(), 0.499 * 44100.0);
    EXPECT_NEAR(fallback.getQ(), std::sqrt(0.5), 1e-15);
    const BiquadFilter::Coefficients c = fallback.getCoefficients();
    for (const double value : {c.a1, c.a2, c.b0, c.b1, c.b2}) {
        EXPECT_TRUE(std::isfinite(value));
    }
}

// The flipping offset keeps a silent section's states near 1e-13, clear of denormal numbers.
TEST(BiquadFilterTest, SilenceSettlesNearTheOffsetWithoutDenormals)
{
    for (const DesignCase& test : designCases) {
        BiquadFilter filter(test.rateHz, test.frequencyHz, test.q);
        // One impulse excites the section, after which a million zero samples must never give a
        // subnormal output.
        filter.processSample(1.0);
        for (int n = 0; n < 1000000; ++n) {
            ASSERT_NE(std::fpclassify(filter.processSample(0.0)), FP_SUBNORMAL) << n;
        }
        double largest = 0.0;
        for (int n = 0; n < 1000; ++n) {
            largest = std::max(largest, std::abs(filter.processSample(0.0)));
        }
        // The tail stays between 1e-16 and 1e-11: it is the offset, not a decay to zero.
        EXPECT_LT(largest, 1e-11) << test.frequencyHz;
        EXPECT_GT(largest, 1e-16) << test.frequencyHz;
    }
}

// clearState leaves the offset's phase alone; only a design restarts it.
TEST(BiquadFilterTest, OffsetKeepsFlippingAcrossClearStateUntilADesign)
{
    BiquadFilter fresh(44100.0, 200.0, 0.5);
    BiquadFilter used(44100.0, 200.0, 0.5);
    used.processSample(0.3);
    used.clearState();
    const double freshFirst = fresh.processSample(0.0);
    EXPECT_NE(freshFirst, 0.0);
    // used processed one sample, so its offset is a step ahead, and its first output is the exact
    // negative of fresh's.
    EXPECT_EQ(used.processSample(0.0), -freshFirst);

    used.clearState();
    // design() restarts the offset's phase, so both sections then agree exactly.
    used.design();
    fresh.clearState();
    fresh.design();
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(used.processSample(0.5), fresh.processSample(0.5));
    }
}

TEST(BiquadFilterTest, NonFiniteInputDoesNotPoisonTheState)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
        BiquadFilter poisoned(44100.0, 200.0, 0.5);
        BiquadFilter reference(44100.0, 200.0, 0.5);
        for (int n = 0; n < 500; ++n) {
            const double x = std::sin(0.01 * n);
            // At sample 100, NaN or infinity must act exactly like 0.0, so every output matches
            // the reference bit for bit.
            EXPECT_EQ(poisoned.processSample(n == 100 ? bad : x),
                      reference.processSample(n == 100 ? 0.0 : x));
        }
    }

    BiquadFilter overflowing(44100.0, 20000.0, 0.5);
    for (int n = 0; n < 10; ++n) {
        // Alternating ±1.7e308 near Nyquist must not overflow, and afterwards a constant 1.0 still
        // settles to 1.
        EXPECT_TRUE(std::isfinite(overflowing.processSample(n % 2 ? 1.7e308 : -1.7e308)));
    }
    double y = 0.0;
    for (int n = 0; n < 44100; ++n) {
        y = overflowing.processSample(1.0);
    }
    EXPECT_NEAR(y, 1.0, 1e-9);
}

TEST(BiquadFilterTest, SettledAtALevelContinuesAsIfItHadBeenHeldForEver)
{
    const struct {
        double frequencyHz;
        double q;
        double level;
    } cases[] = {{2.0, 0.583, 1.0}, {700.0, 0.583, 0.25}, {5000.0, 2.0, -3.0}};
    for (const auto& c : cases) {
        BiquadFilter filter(44100.0, c.frequencyHz, c.q);
        filter.processSample(0.8);  // a history that settling replaces
        // The 0.8 history is replaced by the steady state, so the output equals the level from the
        // first sample, even at 2 Hz or Q 2.
        filter.settleAt(c.level);
        for (int n = 0; n < 2000; ++n)
            ASSERT_NEAR(filter.processSample(c.level), c.level, 1e-9) << c.frequencyHz << " Hz, sample " << n;
    }
    // A level that is no number settles at silence.
    BiquadFilter filter(44100.0, 200.0, 0.5);
    filter.settleAt(std::numeric_limits<double>::quiet_NaN());
    EXPECT_NEAR(filter.processSample(0.0), 0.0, 1e-12);
}

}  // namespace
}  // namespace qel
