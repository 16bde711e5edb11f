/*
 * Checks formatFixed, which writes a value with a set count of decimals into a caller's buffer,
 * and roundForDisplay, the rounding step it is built on. The expected texts are rounded half away
 * from zero and then cut to a width. Values too large or not finite give an empty text, and the
 * buffer's capacity is never passed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "host/FixedDecimalText.h"

namespace qel::test {
namespace {

std::string fixed(double value, int32_t decimals)
{
    // The buffer starts as "unset", so a call that never wrote would show that text rather than
    // pass as an empty one.
    char text[32] = "unset";
    formatFixed(value, decimals, text, sizeof(text));
    return text;
}

struct FixedCase {
    double value;
    int32_t decimals;
    const char* text;
};

TEST(FixedDecimalText, RoundsHalfAwayFromZeroThenCuts)
{
    // 1234567.0 with two decimals is cut to the eight characters "1234567.", and 99.995 carries
    // into a third integer digit to give "100.00".
    const FixedCase cases[] = {
        {1.25, 1, "1.3"},         {-1.26, 1, "-1.3"},     {12.5, 0, "13"},      {0.0, 2, "0.00"},
        {10000.0, 0, "10000"},    {1.24, 1, "1.2"},       {-1.24, 1, "-1.2"},   {0.29, 2, "0.29"},
        {28.99999916, 1, "29.0"}, {16000.0, 0, "16000"},  {-24.0, 2, "-24.00"}, {0.0625, 2, "0.06"},
        {12.5, 3, "12.500"},      {2.9999998, 2, "3.00"}, {0.004, 2, "0.00"},   {1234567.0, 2, "1234567."},
        {99.995, 2, "100.00"},
    };
    for (const FixedCase& c : cases)
        EXPECT_EQ(fixed(c.value, c.decimals), c.text) << c.value << " / " << c.decimals;
}

TEST(FixedDecimalText, UnprintableValuesGiveTheEmptyText)
{
    // Values this large, and NaN or infinity, must give an empty text rather than a cut one.
    EXPECT_EQ(fixed(1e9, 0), "");
    EXPECT_EQ(fixed(-1e8, 0), "");
    EXPECT_EQ(fixed(std::numeric_limits<double>::quiet_NaN(), 1), "");
    EXPECT_EQ(fixed(std::numeric_limits<double>::infinity(), 1), "");
}

TEST(FixedDecimalText, RespectsTheCapacity)
{
    // Three characters and a terminator fit, so 16000 is expected cut to "160".
    char text[4] = "xyz";
    formatFixed(16000.0, 0, text, sizeof(text));
    EXPECT_STREQ(text, "160");
    // A null buffer and a zero capacity must both leave the earlier text untouched, as the check
    // after them shows.
    formatFixed(1.0, 0, nullptr, 10);
    formatFixed(1.0, 0, text, 0);
    EXPECT_STREQ(text, "160");
}

TEST(FixedDecimalText, RoundForDisplayAlone)
{
    EXPECT_DOUBLE_EQ(roundForDisplay(1.25, 1), 1.35);
    EXPECT_DOUBLE_EQ(roundForDisplay(-1.26, 1), -1.36);
    EXPECT_DOUBLE_EQ(roundForDisplay(1.2, 1), 1.2);
}

}  // namespace
}  // namespace qel::test
