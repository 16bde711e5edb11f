// A row's range read both ways: display values and gains from the normalised
// value, and typed values back to it, over a table of every curve.
#include "host/ParameterMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/ParameterDisplayText.h"

namespace qel::test {
namespace {

// One curve with its expected display values at normalised 0, 0.5 and 1; kCurves holds one row per
// curve kind.
struct CurveCase {
    const char* what;
    ValueMapping mapping;
    // For example, exponential from 1000 to 16000 gives 4000 at 0.5, which is 1000 × 16^0.5.
    // exponentialFromZero(100) gives 101^0.5 − 1 there. powerOfLow gives the square root of its
    // low end.
    double atZero;
    double atHalf;
    double atOne;
};

// clang-format off
const CurveCase kCurves[] = {
    {"percent",          linear(0.0, 100.0, Unit::Percent, 1),                 0.0,     50.0,   100.0},
    {"decibels",         linear(-24.0, 24.0, Unit::Decibels, 2),               -24.0,   0.0,    24.0},
    {"release factor",   exponential(0.25, 4.0, Unit::Factor, 2),              0.25,    1.0,    4.0},
    {"frequency",        exponential(1000.0, 16000.0, Unit::Hertz, 0),         1000.0,  4000.0, 16000.0},
    {"reference level",  powerOfLow(0.06125, Unit::Gain, 1),                   0.06125, std::sqrt(0.06125), 1.0},
    {"attack time",      exponentialFromZero(100.0, Unit::Milliseconds, 0),    0.0,     std::sqrt(101.0) - 1.0, 100.0},
    {"whole samples",    steps(1.0, 10.0, Unit::Samples, 0),                   1.0,     6.0,    10.0},
};
// clang-format on

TEST(ParameterMapping, EveryCurveSpansItsRangeAndTypedValuesFindTheirPositionAgain)
{
    for (const CurveCase& tested : kCurves) {
        SCOPED_TRACE(tested.what);
        EXPECT_NEAR(displayValueAt(tested.mapping, 0.0), tested.atZero, 1e-12);
        EXPECT_NEAR(displayValueAt(tested.mapping, 0.5), tested.atHalf,
                    1e-9 * std::fabs(tested.atHalf) + 1e-12);
        // The tolerance at one is 1e-9 of atOne, so it scales from 1 to 16000. The check at half
        // adds 1e-12 because atHalf is 0 for the decibel row.
        EXPECT_NEAR(displayValueAt(tested.mapping, 1.0), tested.atOne, 1e-9 * tested.atOne);
        // Every position a knob can stand on comes back from its own value;
        // whole steps come back to the step's own position.
        for (int step = 0; step <= 36; ++step) {
            // 37 positions from 0 to 1 in 36ths.
            const double x = step / 36.0;
            const double shown = displayValueAt(tested.mapping, x);
            // A steps curve from 1 to 10 has nine intervals, so a position is expected back as its
            // step index over 9 rather than as x. For example, 0.5 shows 6, which is step 5, or
            // 5/9.
            const double expected =
                tested.mapping.curve == Curve::Steps ? stepAt(tested.mapping, x) / 9.0 : x;
            EXPECT_NEAR(normalisedFromDisplay(tested.mapping, shown), expected, 1e-6) << x;
        }
        // Beyond either end the typed value stops at the end.
        EXPECT_EQ(normalisedFromDisplay(tested.mapping, tested.atOne * 2.0 + 1.0), 1.0f);
        // atZero − 1000 lies below every range in the table, the −24 dB end included, and must
        // clamp to 0.
        EXPECT_EQ(normalisedFromDisplay(tested.mapping, tested.atZero - 1000.0), 0.0f);
    }
}

TEST(ParameterMapping, FineTuneScalesTheRangeAndItsInverse)
{
    // FineTune multiplies the displayed range by the extra argument. At 0.75 the full range shows
    // 12 dB, and a factor of 0.125 shows 12 × 0.125 = 1.5.
    const ValueMapping drive = scaledBy(linear(-24.0, 24.0, Unit::Decibels, 2), RangeScale::FineTune);
    EXPECT_DOUBLE_EQ(displayValueAt(drive, 0.75, 1.0), 12.0);
    EXPECT_DOUBLE_EQ(displayValueAt(drive, 0.75, 0.125), 1.5);
    // At factor 1 the inverse is the plain linear one, (3.5 + 24) / 48.
    EXPECT_FLOAT_EQ(normalisedFromDisplay(drive, 3.5, 1.0f), static_cast<float>((3.5 + 24.0) / 48.0));
    EXPECT_FLOAT_EQ(normalisedFromDisplay(drive, 1.5, 0.125f), 0.75f);
    // The root of the factor in single precision, as the editor computes it.
    const ValueMapping ceiling = scaledBy(linear(-12.0, 12.0, Unit::Decibels, 2), RangeScale::RootOfFineTune);
    // The root is rounded to float and widened back, so the expectation carries the same
    // single-precision error, here in (2 + 12r) / (24r).
    const double root = static_cast<float>(std::sqrt(0.5));
    EXPECT_FLOAT_EQ(normalisedFromDisplay(ceiling, 2.0, 0.5f),
                    static_cast<float>((2.0 + 12.0 * root) / (24.0 * root)));
    // The ceiling's top 12 dB is scaled by the root of 0.5, about 8.49.
    EXPECT_NEAR(displayValueAt(ceiling, 1.0, 0.5), 12.0 * std::sqrt(0.5), 1e-12);
}

TEST(ParameterMapping, DecibelGainsAreExactlyOneAtTheCentreAndDoubleEverySixDecibels)
{
    const ValueMapping drive = scaledBy(linear(-24.0, 24.0, Unit::Decibels, 2), RangeScale::FineTune);
    const ValueMapping ceiling = scaledBy(linear(-12.0, 12.0, Unit::Decibels, 2), RangeScale::RootOfFineTune);
    // At every factor the centre gain must be exactly 1, with no tolerance. Elsewhere six times
    // the gain's log2 must equal the displayed decibels.
    for (double fineTune : {0.125, 0.25, 0.5, 1.0}) {
        EXPECT_EQ(gainAt(drive, 0.5, fineTune), 1.0) << fineTune;
        EXPECT_EQ(gainAt(ceiling, 0.5, fineTune), 1.0) << fineTune;
        for (double x : {0.0, 0.3, 1.0})
            EXPECT_NEAR(6.0 * std::log2(gainAt(drive, x, fineTune)), displayValueAt(drive, x, fineTune),
                        1e-9);
    }
    // Worked ends: +24 dB is 2^4 = 16. At factor 0.125 the top is 3 dB, which is 2^0.5. The
    // ceiling's bottom of −12 dB is 2^−2 = 0.25.
    EXPECT_DOUBLE_EQ(gainAt(drive, 1.0, 1.0), 16.0);
    EXPECT_NEAR(gainAt(drive, 1.0, 0.125), std::sqrt(2.0), 1e-12);
    EXPECT_DOUBLE_EQ(gainAt(ceiling, 0.0, 1.0), 0.25);
}

TEST(ParameterMapping, ValuesNoPositionCanShowGiveTheBottom)
{
    // The exponential inverse takes a logarithm, so zero, negative and NaN entries are expected to
    // land on the bottom position instead of giving NaN.
    const ValueMapping release = exponential(0.25, 4.0, Unit::Factor, 2);
    EXPECT_EQ(normalisedFromDisplay(release, 0.0), 0.0f);   // log of 0
    EXPECT_EQ(normalisedFromDisplay(release, -2.0), 0.0f);  // log of a negative
    EXPECT_EQ(normalisedFromDisplay(release, std::nan("")), 0.0f);
    EXPECT_EQ(normalisedFromDisplay(noRange(), 5.0), 0.0f);
}

TEST(ParameterMapping, TypedTextsReadAsTheirLeadingNumber)
{
    // Leading whitespace and a sign are accepted and trailing text is ignored; a comma ends the
    // number. Empty text, non-numeric text, inf, nan and an overflowing exponent all read as 0.
    const struct {
        const char* text;
        double number;
    } cases[] = {
        {"3.5", 3.5}, {"  -3", -3.0}, {"+2", 2.0},  {"12.5 dB", 12.5}, {"1e2", 100.0},
        {"", 0.0},    {"dB", 0.0},    {"inf", 0.0}, {"nan", 0.0},      {"1e999", 0.0},
        {"-", 0.0},   {".5", 0.5},    {"7,5", 7.0},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(enteredNumber(entry.text), entry.number) << '"' << entry.text << '"';
    // A null text also reads as 0.
    EXPECT_EQ(enteredNumber(nullptr), 0.0);
}

TEST(ParameterMapping, EntryTextUsesTheRowsEntryDecimals)
{
    char text[16];
    EXPECT_TRUE(
        writeEntryText(typedWith(linear(-24.0, 24.0, Unit::Decibels, 2), 2), 12.0, text, sizeof(text)));
    EXPECT_STREQ(text, "12.00");
    EXPECT_TRUE(
        writeEntryText(typedWith(linear(0.0, 100.0, Unit::Percent, 1), 1), 33.25, text, sizeof(text)));
    EXPECT_STREQ(text, "33.2");  // an exact half goes to the even digit, as printf rounds it
    EXPECT_TRUE(
        writeEntryText(typedWith(linear(0.0, 100.0, Unit::Percent, 1), 1), -0.04, text, sizeof(text)));
    // A small negative keeps its sign at one decimal.
    EXPECT_STREQ(text, "-0.0");
    // No typed entry for this row; a small buffer is never overrun.
    EXPECT_FALSE(writeEntryText(linear(0.0, 100.0, Unit::Percent, 1), 50.0, text, sizeof(text)));
    EXPECT_STREQ(text, "");
    // "16000.0" needs seven characters, more than four bytes hold. The call is still expected to
    // return true, but with an empty text.
    char tiny[4];
    EXPECT_TRUE(
        writeEntryText(typedWith(linear(0.0, 20000.0, Unit::Hertz, 0), 1), 16000.0, tiny, sizeof(tiny)));
    EXPECT_STREQ(tiny, "");
}

TEST(ParameterDisplayText, NumbersFollowTheUnitOfTheRow)
{
    // Worked rows: a gain of 4 shows as 12.00 dB and a gain of 0 as "-oo". A fraction of 0.125
    // shows as the percentage 12.5 rounded to 13. The switch turns on at 0.5, and 0.5 falls
    // between the three-way limits of one third and two thirds.
    const struct {
        const char* what;
        DisplayRule rule;
        ValueMapping mapping;
        float x;
        double shown;
        const char* text;
    } cases[] = {
        {"gain in dB", numberText(), exponential(0.25, 4.0, Unit::Gain, 2), 1.0f, 4.0, "12.00"},
        {"no gain", numberText(), exponential(0.25, 4.0, Unit::Gain, 2), 0.0f, 0.0, "-oo"},
        {"fraction", numberText(), ValueMapping{Curve::None, 0, 0, Unit::Fraction, 0}, 0.0f, 0.125, "13"},
        {"plain", numberText(), linear(0.0, 100.0, Unit::Percent, 1), 0.5f, 50.0, "50.0"},
        {"over count", overCountText(), steps(1.0, 10.0, Unit::Samples, 0), 0.0f, 3.0, "3.000000"},
        {"switch on", switchText(" Off ", " On "), noRange(), 0.5f, 0.0, " On "},
        {"switch off", switchText(" Off ", " On "), noRange(), 0.49f, 0.0, " Off "},
        {"three way", threeWayText("Pre", 0.3333333f, "GainRed", 0.6666667f, "Post"), noRange(), 0.5f, 0.0,
         "GainRed"},
        {"constant", constantText("-"), noRange(), 0.3f, 0.0, "-"},
        {"empty", emptyText(), noRange(), 0.3f, 0.0, ""},
    };
    for (const auto& tested : cases) {
        // Starting as "stale" makes a rule that writes nothing fail, since even the empty rule
        // must write "".
        char text[32] = "stale";
        writeDisplayText(tested.rule, tested.mapping, tested.x, tested.shown, text, sizeof(text));
        EXPECT_STREQ(text, tested.text) << tested.what;
    }
}

}  // namespace
}  // namespace qel::test
