// The number texts of parameter displays: eight characters of sign, digits
// and point, truncated rather than rounded, "Huge!" past the width, and
// never a byte written past the maximum length's terminator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "host/AudioEffect.h"

namespace qel {
namespace {

// One row of the table below: a float and the exact text expected for it.
struct TextCase {
    float value;
    const char* text;
};

// Texts for a 31-character limit fill eight characters, so 12.5 is padded to "12.50000". Whole
// values of eight digits, such as 12345678 or -9999999, keep every digit plus the point, nine
// characters. Anything wider, infinities and the float extremes give "Huge!".
constexpr TextCase kTextCases[] = {
    {0.5f, "0.500000"},
    {12.5f, "12.50000"},
    {-3.25f, "-3.25000"},
    {1234567.0f, "1234567."},
    {1e8f, "Huge!"},
    {-1e7f, "Huge!"},
    {0.0f, "0.000000"},
    {-0.0f, "0.000000"},
    // The stored float lies slightly above 0.3 and shows no trace of it.
    {0.3f, "0.300000"},
    // Truncation, not rounding.
    {2.9999998f, "2.999999"},
    {0.999999f, "0.999998"},
    {123.456f, "123.4560"},
    {1.0f, "1.000000"},
    {10.0f, "10.00000"},
    {-0.5f, "-0.50000"},
    {-1e-10f, "-0.00000"},
    {1e-10f, "0.000000"},
    {9999999.0f, "9999999."},
    {-999999.0f, "-999999."},
    {-123.456f, "-123.456"},
    // The widest values the products never pass keep every digit.
    {12345678.0f, "12345678."},
    {99999992.0f, "99999992."},
    {-9999999.0f, "-9999999."},
    {-1234567.0f, "-1234567."},
    {100000008.0f, "Huge!"},
    {-10000001.0f, "Huge!"},
    {std::numeric_limits<float>::infinity(), "Huge!"},
    {-std::numeric_limits<float>::infinity(), "Huge!"},
    {std::numeric_limits<float>::max(), "Huge!"},
    {std::numeric_limits<float>::lowest(), "Huge!"},
    {std::numeric_limits<float>::denorm_min(), "0.000000"},
};

TEST(FloatToTextTest, TableOfValues)
{
    for (const TextCase& row : kTextCases) {
        SCOPED_TRACE(row.value);
        char text[32];
        // Pre-filling with 'X' means a missing terminator would make EXPECT_STREQ see trailing X's
        // and fail.
        std::memset(text, 'X', sizeof(text));
        // A length of 31 leaves the last of the 32 bytes for the terminator.
        AudioEffect::floatToText(row.value, text, 31);
        EXPECT_STREQ(text, row.text);
    }
}

TEST(FloatToTextTest, NotANumberHasNoDigitsToShow)
{
    char text[16];
    // NaN of either sign is expected to give "Huge!", the same as out-of-range values.
    AudioEffect::floatToText(std::numeric_limits<float>::quiet_NaN(), text, 15);
    EXPECT_STREQ(text, "Huge!");
    AudioEffect::floatToText(-std::numeric_limits<float>::quiet_NaN(), text, 15);
    EXPECT_STREQ(text, "Huge!");
}

TEST(FloatToTextTest, EightCharacterDisplayBufferHoldsEveryText)
{
    // The interface's own display size: eight characters and a terminator.
    for (float value : {0.5f, -3.25f, 1234567.0f, -999999.0f, 1e8f}) {
        // Four guard bytes follow the nine-byte display; the loop below checks from index 9 that
        // none of them was written when the maximum length is 8.
        char text[9 + 4];
        std::memset(text, 'X', sizeof(text));
        AudioEffect::floatToText(value, text, 8);
        EXPECT_LE(std::strlen(text), 8u);
        for (std::size_t position = 9; position < sizeof(text); ++position)
            EXPECT_EQ(text[position], 'X') << value;
    }
}

TEST(FloatToTextTest, SmallMaximumLengthTruncatesAndTerminatesThere)
{
    struct LimitCase {
        float value;
        int32_t maxLength;
        const char* text;
    };
    // Each text is the full text cut to maxLength characters: "12.50000" at 4 gives "12.5",
    // "Huge!" at 3 gives "Hug", and 0 leaves only a terminator.
    constexpr LimitCase cases[] = {
        {12.5f, 4, "12.5"},
        {12.5f, 3, "12."},
        {12.5f, 2, "12"},
        {-3.25f, 1, "-"},
        {0.5f, 0, ""},
        {1e8f, 3, "Hug"},
        {1234567.0f, 7, "1234567"},
        {0.3f, 5, "0.300"},
        {-1e7f, 0, ""},
        {2.9999998f, 8, "2.999999"},
    };
    for (const LimitCase& row : cases) {
        SCOPED_TRACE(std::to_string(row.value) + " in " + std::to_string(row.maxLength));
        char text[24];
        std::memset(text, 'X', sizeof(text));
        AudioEffect::floatToText(row.value, text, row.maxLength);
        EXPECT_STREQ(text, row.text);
        // The terminator must sit exactly at index maxLength, and every byte after it must still
        // be 'X'.
        EXPECT_EQ(text[row.maxLength], '\0');
        for (std::size_t position = static_cast<std::size_t>(row.maxLength) + 1; position < sizeof(text);
             ++position)
            EXPECT_EQ(text[position], 'X') << "written at " << position;
    }
}

TEST(FloatToTextTest, NoBufferOrNegativeLengthWritesNothing)
{
    // A null buffer must not be written through. The negative lengths, including the int32_t
    // minimum with an out-of-range value, must leave all eight bytes as 'X'.
    AudioEffect::floatToText(1.5f, nullptr, 8);
    char text[8];
    std::memset(text, 'X', sizeof(text));
    AudioEffect::floatToText(1.5f, text, -1);
    AudioEffect::floatToText(1e9f, text, std::numeric_limits<int32_t>::min());
    for (char byte : text)
        EXPECT_EQ(byte, 'X');
}

}  // namespace
}  // namespace qel
