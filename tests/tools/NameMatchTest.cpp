// How typed names meet the plug-ins' padded names, and which texts are
// numbers rather than names.
#include "tools/qelhost/NameMatch.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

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

TEST(NameMatchTest, ReadsOnlyPlainDecimalIndices)
{
    int64_t index = -1;
    EXPECT_TRUE(parseIndex("0", index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(parseIndex("041", index));
    EXPECT_EQ(index, 41);
    EXPECT_TRUE(parseIndex("999999999", index));
    for (const char* text : {"", "-1", "+1", " 4", "4 ", "1e3", "0x10", "1234567890", "four"}) {
        index = -7;
        EXPECT_FALSE(parseIndex(text, index)) << text;
        EXPECT_EQ(index, -7) << text;
    }
}

}  // namespace
}  // namespace qel
