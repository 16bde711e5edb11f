/*
 * Turns a value and a counter mode into the six glyph indices of the readout. counterGlyphs blanks
 * non-finite values and modes below decibels, clamps the magnitude, then hands off to one
 * formatter per mode. Each formatter passes the value through roundForDisplay and fills the
 * positions left to right. The small digit helpers blank digits outside 0-9 and suppress leading
 * zeros. The formatters share no state.
 */
#include "controls/CounterGlyphs.h"

#include <cmath>

#include "host/FixedDecimalText.h"

namespace qel {

namespace {

// Magnitudes are kept below this, so every truncation fits 64 bits.
constexpr double kLargestMagnitude = 1e12;

int64_t whole(double value) { return static_cast<int64_t>(value); }

bool isDigit(int64_t digit) { return digit >= 0 && digit <= 9; }

// Used where a computed digit could fall outside 0-9; such a digit shows blank instead of indexing
// a non-digit glyph of the strip.
int32_t digitOrBlank(int64_t digit) { return isDigit(digit) ? static_cast<int32_t>(digit) : kGlyphBlank; }

int32_t digitOrZero(int64_t digit) { return isDigit(digit) ? static_cast<int32_t>(digit) : 0; }

// A leading digit: shown only when 1-9.
int32_t leadingDigit(int64_t digit)
{
    return digit >= 1 && digit <= 9 ? static_cast<int32_t>(digit) : kGlyphBlank;
}

// The digit after a leading one: a zero shows only when the leading digit does.
int32_t followingDigit(int64_t digit, int32_t leading)
{
    // With the leading digit blank, a zero here is blank too: a frequency of 5.3 has hundreds 0
    // and tens 0, so both positions stay blank and the readout starts at the 5.
    return leading != kGlyphBlank ? digitOrBlank(digit) : leadingDigit(digit);
}

CounterGlyphs decibelGlyphs(double value)
{
    const double biased = roundForDisplay(value, 2);
    const double magnitude = std::fabs(biased);
    CounterGlyphs glyphs;
    // Within ±0.01 of zero no sign glyph shows, so 0.00 reads without plus or minus.
    glyphs[0] = biased > 0.01 ? kGlyphPlus : biased < -0.01 ? kGlyphMinus : kGlyphBlank;
    if (magnitude >= 10.0) {
        // From 10 dB on, one decimal: for a biased -23.4, tens is 2, the units glyph is 23 - 20 =
        // 3, then the point and the tenths.
        const int64_t tens = whole(std::fabs(biased * 0.1));
        glyphs[1] = leadingDigit(tens);
        glyphs[2] = digitOrBlank(whole(magnitude) - 10 * tens);
        glyphs[3] = kGlyphPoint;
        // The tenths come from the unbiased value: one decimal is shown, the
        // bias belongs to the second.
        glyphs[4] = digitOrBlank(whole(std::fabs((value - std::trunc(biased)) * 10.0)));
    } else {
        // Below 10 dB, two decimals: a biased 3.25 gives 3, the point, 32 % 10 = 2 and 325 % 10 =
        // 5.
        glyphs[1] = digitOrBlank(whole(magnitude));
        glyphs[2] = kGlyphPoint;
        glyphs[3] = digitOrBlank(whole(std::fabs(10.0 * biased)) % 10);
        glyphs[4] = digitOrBlank(whole(std::fabs(100.0 * biased)) % 10);
    }
    glyphs[5] = kGlyphDecibels;
    return glyphs;
}

CounterGlyphs frequencyGlyphs(double value)
{
    // Below 1 kHz to tenths of a hertz, from there on to tens of hertz.
    const double biased = value < 1000.0 ? roundForDisplay(value, 1) : roundForDisplay(value, -1);
    const double magnitude = std::fabs(biased);
    CounterGlyphs glyphs;
    if (biased < 1000.0) {
        const int64_t hundreds = whole(std::fabs(biased * 0.01));
        const int64_t tensAndUp = whole(std::fabs(biased * 0.1));
        glyphs[0] = leadingDigit(hundreds);
        glyphs[1] = followingDigit(tensAndUp - 10 * hundreds, glyphs[0]);
        // Units and tenths use digitOrZero, so 440.0 keeps its zeros instead of showing blanks.
        glyphs[2] = digitOrZero(whole(magnitude) - 10 * tensAndUp);
        glyphs[3] = kGlyphPoint;
        glyphs[4] = digitOrZero(whole((magnitude - std::trunc(magnitude)) * 10.0));
    } else {
        // 12500 Hz gives 1 (ten-thousands), 12 % 10 = 2, the kilo glyph, 125 % 10 = 5 and 1250 %
        // 10 = 0.
        glyphs[0] = leadingDigit(whole(magnitude * 0.0001));
        glyphs[1] = digitOrBlank(whole(magnitude * 0.001) % 10);
        glyphs[2] = kGlyphKilo;
        glyphs[3] = digitOrBlank(whole(magnitude * 0.01) % 10);
        glyphs[4] = digitOrBlank(whole(magnitude * 0.1) % 10);
    }
    glyphs[5] = kGlyphHertz;
    return glyphs;
}

CounterGlyphs percentGlyphs(double value)
{
    const double biased = roundForDisplay(value, 1);
    const double magnitude = std::fabs(biased);
    const int64_t hundreds = whole(magnitude * 0.01);
    const int64_t tensAndUp = whole(std::fabs(0.1 * biased));
    CounterGlyphs glyphs;
    glyphs[0] = leadingDigit(hundreds);
    glyphs[1] = followingDigit(tensAndUp - 10 * hundreds, glyphs[0]);
    glyphs[2] = digitOrBlank(whole(magnitude) - 10 * tensAndUp);
    glyphs[3] = kGlyphPoint;
    glyphs[4] = digitOrBlank(whole(std::fabs(biased - std::trunc(biased)) * 10.0));
    glyphs[5] = kGlyphPercent;
    return glyphs;
}

CounterGlyphs numberGlyphs(double value)
{
    const double magnitude = std::fabs(roundForDisplay(value, 2));
    CounterGlyphs glyphs;
    // Only hundreds down to hundredths are shown and the sign is dropped; the % 10 discards higher
    // digits, so 1234.5 reads as 234.50.
    glyphs[0] = leadingDigit(whole(magnitude * 0.01) % 10);
    glyphs[1] = followingDigit(whole(magnitude * 0.1) % 10, glyphs[0]);
    glyphs[2] = static_cast<int32_t>(whole(magnitude) % 10);
    glyphs[3] = kGlyphPoint;
    glyphs[4] = static_cast<int32_t>(whole(10.0 * magnitude) % 10);
    glyphs[5] = static_cast<int32_t>(whole(100.0 * magnitude) % 10);
    return glyphs;
}

}  // namespace

CounterGlyphs counterGlyphs(double value, int32_t mode)
{
    CounterGlyphs blank;
    blank.fill(kGlyphBlank);
    // Modes below decibels, including kCounterBlank and negative modes, show all blank; any mode
    // above percent falls to the number formatter.
    if (!std::isfinite(value) || mode < kCounterDecibels)
        return blank;
    // A magnitude this large has no digits a six-glyph readout could show.
    if (std::fabs(value) > kLargestMagnitude)
        value = std::copysign(kLargestMagnitude, value);
    switch (mode) {
    case kCounterDecibels:
        return decibelGlyphs(value);
    case kCounterFrequency:
        return frequencyGlyphs(value);
    case kCounterPercent:
        return percentGlyphs(value);
    default:
        return numberGlyphs(value);
    }
}

}  // namespace qel
