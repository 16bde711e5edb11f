#include "host/FixedDecimalText.h"

#include <cmath>

namespace qel {

namespace {

// The width of the plain number texts: sign, digits and point.
constexpr int kTextWidth = 8;
// Where rounding goes up: a hair below one half, so that values stored a
// little below a half (0.125 as 0.12499999) still round up.
constexpr double kHalfWay = 0.49999;

}  // namespace

double roundForDisplay(double value, int32_t decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    const double fraction = scaled - std::trunc(scaled);
    if (fraction >= kHalfWay)
        return (scaled + 1.0) / scale;
    if (fraction <= -kHalfWay)
        return (scaled - 1.0) / scale;
    return value;
}

void formatFixed(double value, int32_t decimals, char* text, std::size_t capacity)
{
    if (text == nullptr || capacity == 0)
        return;
    text[0] = '\0';
    if (decimals < 0)
        decimals = 0;
    if (decimals > 3)
        decimals = 3;
    const bool negative = value < 0.0;
    const double magnitude = std::fabs(value);
    if (!std::isfinite(value) || (negative && magnitude > 9999999.0) || (!negative && magnitude > 99999999.0))
        return;

    // The same rounding as roundForDisplay, carried out on the whole number
    // of the last shown digit: cutting a rounded double (or worse, a float)
    // after `decimals` digits can land one digit off, as 0.29 -> 0.30 or
    // 28.99999 -> 29.1 would.
    int64_t scaled = 1;
    for (int32_t digit = 0; digit < decimals; ++digit)
        scaled *= 10;
    const double shifted = magnitude * static_cast<double>(scaled);
    auto units = static_cast<int64_t>(shifted);
    if (shifted - static_cast<double>(units) >= kHalfWay)
        ++units;

    // Digits least significant first, the decimals among them, and at least
    // one integer digit.
    char digits[24];
    int count = 0;
    int64_t rest = units;
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0 || count <= decimals);
    const int integerDigits = count - decimals;
    char out[2 * kTextWidth + 4];
    int length = 0;
    if (negative)
        out[length++] = '-';
    for (int position = count - 1; position >= decimals; --position)
        out[length++] = digits[position];
    if (decimals > 0) {
        out[length++] = '.';
        // Decimals fill only what the width leaves after sign, digits and point.
        const int room = kTextWidth - (negative ? 1 : 0) - integerDigits - 1;
        const int shown = decimals < room ? decimals : (room > 0 ? room : 0);
        for (int position = decimals - 1; position >= decimals - shown; --position)
            out[length++] = digits[position];
    }
    out[length] = '\0';

    std::size_t position = 0;
    for (; position + 1 < capacity && out[position] != '\0'; ++position)
        text[position] = out[position];
    text[position] = '\0';
}

}  // namespace qel
