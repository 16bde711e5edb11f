// How typed names meet the plug-ins' padded names, and which texts are
// numbers rather than names.
#include "tools/qelhost/NameMatch.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace qel {
namespace {

// Both names are trimmed of surrounding blanks and compared without regard to case; inner blanks
// must match. A name that is empty after trimming matches nothing, not even another empty one.
TEST(NameMatchTest, IgnoresCaseAndSurroundingBlanksOnly)
{
    EXPECT_TRUE(namesMatch(" Drive ", "drive"));
    EXPECT_TRUE(namesMatch(" Mono Stereo", "MONO STEREO "));
    EXPECT_TRUE(namesMatch(" L R ", "l r"));
    EXPECT_FALSE(namesMatch(" Mono Stereo", "monostereo"));
    EXPECT_FALSE(namesMatch(" Drive ", "driv"));
    EXPECT_FALSE(namesMatch("", ""));
    EXPECT_FALSE(namesMatch("   ", " "));
    EXPECT_EQ(trimmed("\t Knee  "), "Knee");
}

// Only unsigned decimal digits are read, leading zeros included. A number beyond int64 becomes
// INT64_MAX instead of wrapping, and a refused text leaves index as it was.
TEST(NameMatchTest, ReadsOnlyPlainDecimalIndices)
{
    const struct {
        const char* text;
        int64_t index;
    } numbers[] = {
        {"0", 0},
        {"041", 41},
        {"0000000004", 4},
        {"000000000000000000000000000000017", 17},
        {"999999999", 999999999},
        // Too large for any range: the largest number, never a wrapped one.
        {"1234567890123456789012345", INT64_MAX},
    };
    for (const auto& entry : numbers) {
        int64_t index = -1;
        EXPECT_TRUE(parseIndex(entry.text, index)) << entry.text;
        EXPECT_EQ(index, entry.index) << entry.text;
    }
    int64_t index = -1;
    for (const char* text : {"", "-1", "+1", " 4", "4 ", "1e3", "0x10", "four", "4\n"}) {
        index = -7;
        EXPECT_FALSE(parseIndex(text, index)) << text;
        EXPECT_EQ(index, -7) << text;
    }
}

// The whole text must be one finite number. Trailing blanks or newlines, nan, infinities and
// overflowing exponents such as 1e400 are refused, and the target keeps its value.
TEST(ParseNumber, TakesWholeFiniteNumbersOnlyAndLeavesTheTargetAloneOtherwise)
{
    const struct {
        const char* text;
        double number;
    } numbers[] = {{"0", 0.0}, {"0.5", 0.5}, {"-3", -3.0}, {"1e3", 1000.0}, {"30.", 30.0}};
    for (const auto& entry : numbers) {
        double number = -1.0;
        EXPECT_TRUE(parseNumber(entry.text, number)) << entry.text;
        EXPECT_EQ(number, entry.number) << entry.text;
    }
    for (const char* text : {"", " ", "4 ", "4x", "four", "nan", "inf", "-infinity", "1e400", "4\n"}) {
        double number = -7.0;
        EXPECT_FALSE(parseNumber(text, number)) << text;
        EXPECT_EQ(number, -7.0) << text;
    }
}

}  // namespace
}  // namespace qel
