/*
 * Checks the counter readouts by turning each list of glyph indices back into text: first fixed
 * readouts in each mode, then odd values that must still map into the glyph strip. Every expected
 * readout is six glyphs wide.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "controls/CounterGlyphs.h"

namespace qel::test {
namespace {

// The readout as the glyphs read: digits, '.', 'k', '+', '-', '%', 'D' for
// dB, 'H' for Hz and '_' for blank.
std::string readout(double value, int32_t mode)
{
    // Position in this string is the glyph index, so index 10 reads as '.', 15 as 'D' and 17 as
    // '_'.
    static const char kGlyphs[] = "0123456789.k+-%DH_";
    std::string text;
    for (int32_t glyph : counterGlyphs(value, mode)) {
        // An index outside the strip yields a text that no expected readout can equal, so the
        // mismatch shows up in the failure message.
        if (glyph < 0 || glyph >= kCounterGlyphCount)
            return "glyph out of the strip";
        text += kGlyphs[glyph];
    }
    return text;
}

TEST(CounterGlyphs, ReadoutsInEveryMode)
{
    // Rounding can change the layout: 9.996 dB gives +10.0D with one decimal, 999.96 Hz rounds up
    // into the k form 1k00H, and number mode drops the sign of -1.25.
    const struct {
        double value;
        int32_t mode;
        const char* text;
    } cases[] = {
        {12.0, kCounterBlank, "______"},       {12.0, -3, "______"},
        {1.0, kCounterDecibels, "+1.00D"},     {-3.456, kCounterDecibels, "-3.46D"},
        {12.34, kCounterDecibels, "+12.3D"},   {0.0, kCounterDecibels, "_0.00D"},
        {9.994, kCounterDecibels, "+9.99D"},   {9.996, kCounterDecibels, "+10.0D"},
        {-24.0, kCounterDecibels, "-24.0D"},   {0.005, kCounterDecibels, "+0.01D"},
        {-0.015, kCounterDecibels, "-0.02D"},  {125.0, kCounterFrequency, "125.0H"},
        {50.0, kCounterFrequency, "_50.0H"},   {12500.0, kCounterFrequency, "12k50H"},
        {1000.0, kCounterFrequency, "_1k00H"}, {5.25, kCounterFrequency, "__5.3H"},
        {999.96, kCounterFrequency, "_1k00H"}, {12345.0, kCounterFrequency, "12k35H"},
        {50.0, kCounterPercent, "_50.0%"},     {100.0, kCounterPercent, "100.0%"},
        {0.5, kCounterPercent, "__0.5%"},      {12.25, kCounterPercent, "_12.3%"},
        {1.25, kCounterNumber, "__1.25"},      {1.25, 9, "__1.25"},
        {-1.25, kCounterNumber, "__1.25"},     {305.5, kCounterNumber, "305.50"},
        {0.999, kCounterNumber, "__1.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readout(c.value, c.mode), c.text) << c.value << " in mode " << c.mode;
}

// Whatever the value, every glyph comes from the strip.
TEST(CounterGlyphs, OddValuesNeverLeaveTheStrip)
{
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -1e300,
                             1e300,
                             123456.0,
                             -99999.5,
                             1e15};
    // Modes 0 through 5 are tried against infinities, huge values and NaN; only the strip bounds
    // are checked here.
    for (int32_t mode = 0; mode <= 5; ++mode) {
        for (double value : values)
            EXPECT_NE(readout(value, mode), "glyph out of the strip") << value << " in mode " << mode;
    }
    // NaN in decibel mode reads as all blanks.
    EXPECT_EQ(readout(std::numeric_limits<double>::quiet_NaN(), kCounterDecibels), "______");
}

}  // namespace
}  // namespace qel::test
