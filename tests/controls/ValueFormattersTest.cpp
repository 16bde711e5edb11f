/*
 * Checks the readout formatters, each a void(float, char*) that writes terminated text into the
 * caller's buffer. It uses a table of values and expected texts, sign handling, and a sweep of
 * NaN, infinities and extremes whose text must stay below kFormattedTextBytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "controls/ValueFormatters.h"

namespace qel::test {
namespace {

using Formatter = void (*)(float, char*);

struct FormatCase {
    const char* name;
    Formatter format;
    float value;
    const char* text;
};

std::string run(Formatter format, float value)
{
    char text[64];
    // Because of the '#' fill, an expected empty text matches only if the formatter wrote the
    // terminator at the start itself.
    std::memset(text, '#', sizeof(text));
    format(value, text);
    return text;
}

TEST(ValueFormatters, ReadoutTexts)
{
    // The table pins the precision rules. Percent shows one decimal below 20% and whole numbers
    // from 20% up, truncating, so 0.2999 gives 29%. Decibels are 20·log10 cut to one decimal: 1.2
    // gives 1.58, shown as 1.5dB, and zero or less gives -oo. Multipliers truncate to two
    // decimals. Milliseconds drop a decimal per decade from 1 and switch to seconds at 1000, yet
    // they round: 0.9996 gives 1.000ms and 999.7 gives 1000ms, not seconds.
    const FormatCase cases[] = {
        {"percent", formatPercent, 0.125f, "12.5%"},
        {"percent", formatPercent, 0.25f, "25%"},
        {"percent", formatPercent, 1.0f, "100%"},
        {"percent", formatPercent, 0.199f, "19.9%"},
        {"percent", formatPercent, 0.2f, "20%"},
        {"percent", formatPercent, 0.0f, "0.0%"},
        {"percent", formatPercent, 0.2999f, "29%"},
        {"decibels", formatDecibels, 1.0f, "0.0dB"},
        {"decibels", formatDecibels, 2.0f, "6.0dB"},
        {"decibels", formatDecibels, 0.5f, "-6.0dB"},
        {"decibels", formatDecibels, 0.9f, "-0.9dB"},
        {"decibels", formatDecibels, 0.1f, "-20.0dB"},
        {"decibels", formatDecibels, 0.0f, "-oo dB"},
        {"decibels", formatDecibels, 1e-8f, "-oo dB"},
        {"decibels", formatDecibels, -1.0f, "-oo dB"},
        {"decibels", formatDecibels, 1.2f, "1.5dB"},
        {"dBFS", formatDecibelsFS, 0.5f, "-6.0dBFS"},
        {"dBFS", formatDecibelsFS, 0.25f, "-12.0dBFS"},
        {"dBFS", formatDecibelsFS, 1.0f, "0.0dBFS"},
        {"dBFS", formatDecibelsFS, 1e-9f, "-oo dBFS"},
        {"dBFS", formatDecibelsFS, 0.95f, "-0.4dBFS"},
        {"integer", formatInteger, 7.9f, "7"},
        {"integer", formatInteger, -0.5f, "0"},
        {"integer", formatInteger, -2.5f, "-2"},
        {"multiplier", formatMultiplier, 1.25f, "x1.25"},
        {"multiplier", formatMultiplier, 0.0625f, "x0.06"},
        {"multiplier", formatMultiplier, 16.0f, "x16.00"},
        {"multiplier", formatMultiplier, 0.999f, "x0.99"},
        {"samples", formatSamples, 2049.0f, "2049smps"},
        {"samples", formatSamples, 0.5f, "0smps"},
        {"samples", formatSamples, 1.0f, "1smps"},
        {"samples", formatSamples, -3.0f, "0smps"},
        {"milliseconds", formatMilliseconds, 0.00005f, "0ms"},
        {"milliseconds", formatMilliseconds, -2.0f, "0ms"},
        {"milliseconds", formatMilliseconds, 0.5f, "0.500ms"},
        {"milliseconds", formatMilliseconds, 5.8f, "5.80ms"},
        {"milliseconds", formatMilliseconds, 58.3f, "58.3ms"},
        {"milliseconds", formatMilliseconds, 583.0f, "583ms"},
        {"milliseconds", formatMilliseconds, 1500.0f, "1.500s"},
        {"milliseconds", formatMilliseconds, 0.9996f, "1.000ms"},
        {"milliseconds", formatMilliseconds, 999.7f, "1000ms"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(run(c.format, c.value), c.text) << c.name << " of " << c.value;
}

// Digits come from the magnitude, so a negative value shows one sign only.
TEST(ValueFormatters, NegativeValuesCarryOneSign)
{
    // The magnitude 0.5% is below 20%, so the text keeps one decimal.
    EXPECT_EQ(run(formatPercent, -0.005f), "-0.5%");
    EXPECT_EQ(run(formatMultiplier, -1.25f), "x-1.25");
}

// Whatever reaches a readout, the text stays terminated within its bound.
TEST(ValueFormatters, OddValuesStayWithinTheTextBound)
{
    const Formatter formatters[] = {formatPercent,    formatDecibels, formatDecibelsFS,  formatInteger,
                                    formatMultiplier, formatSamples,  formatMilliseconds};
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),      3e9f};
    for (Formatter format : formatters) {
        for (float value : values) {
            const std::string text = run(format, value);
            EXPECT_LT(text.size(), kFormattedTextBytes) << value;
            // value != value holds only for NaN; NaN and +infinity must give empty text, while
            // -infinity and the finite extremes need only stay within the bound.
            if (value != value || value == std::numeric_limits<float>::infinity()) {
                EXPECT_EQ(text, "") << value;
            }
        }
    }
    // 3e9 is beyond the int32 range and saturates at its maximum.
    EXPECT_EQ(run(formatInteger, 3e9f), "2147483647");
    // 1e12 ms has no readout and gives empty text.
    EXPECT_EQ(run(formatMilliseconds, 1e12f), "");
}

}  // namespace
}  // namespace qel::test
