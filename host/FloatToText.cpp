// The number texts of parameter displays: a fixed width of eight characters
// of sign, digits and point, so a column of values lines up in a host's
// generic editor. Digits are truncated, never rounded: 2.9999998 shows as
// 2.999999, never as 3.000000.
#include <cmath>
#include <cstring>

#include "host/AudioEffect.h"

namespace qel {

namespace {

constexpr int kTextWidth = 8;

// strncpy with the maximum length, then a terminator at that length.
void copyLimited(char* dest, const char* src, int32_t maxLength)
{
    if (maxLength < 0)
        return;
    std::strncpy(dest, src, static_cast<std::size_t>(maxLength));
    dest[maxLength] = '\0';
}

void appendLimited(char* dest, const char* src, int32_t maxLength)
{
    std::size_t used = strnlen(dest, static_cast<std::size_t>(maxLength));
    std::size_t room = static_cast<std::size_t>(maxLength) - used;
    std::strncat(dest, src, room);
    dest[maxLength] = '\0';
}

}  // namespace

void AudioEffect::floatToText(float value, char* text, int32_t maxLength)
{
    if (text == nullptr || maxLength < 0)
        return;
    const bool negative = value < 0.0f;
    const double magnitude = std::fabs(static_cast<double>(value));
    // Not-a-number has no digits to show: it is as unprintable as a huge value.
    if (std::isnan(value) || (negative && magnitude > 9999999.0) || (!negative && magnitude > 99999999.0)) {
        copyLimited(text, "Huge!", maxLength);
        return;
    }

    // Integer digits from the least significant, then the point, written
    // backwards into the tail of a scratch buffer.
    char scratch[2 * kTextWidth + 4];
    char* cursor = scratch + sizeof(scratch) - 1;
    *cursor = '\0';
    *--cursor = '.';
    int count = negative ? 1 : 0;
    double running = std::floor(magnitude);
    *--cursor = static_cast<char>('0' + static_cast<int>(std::fmod(running, 10.0)));
    running /= 10.0;
    count += 2;
    // Values of ten million and more (one million when negative) would lose
    // their leading digits to the width limit; they keep every digit instead.
    const bool tooWide = running >= 1.0 && magnitude >= (negative ? 1e6 : 1e7);
    while (running >= 1.0 && (count < kTextWidth || tooWide)) {
        *--cursor = static_cast<char>('0' + static_cast<int>(std::fmod(running, 10.0)));
        running /= 10.0;
        ++count;
    }
    if (negative)
        *--cursor = '-';
    copyLimited(text, cursor, maxLength);
    if (count >= kTextWidth)
        return;

    const int decimals = kTextWidth - count;
    double mantissa = (magnitude - std::floor(magnitude)) * std::pow(10.0, decimals);
    char fraction[kTextWidth + 1];
    fraction[decimals] = '\0';
    for (int position = decimals - 1; position >= 0; --position) {
        int digit = mantissa <= 0.0 ? 0 : static_cast<int>(std::fmod(mantissa, 10.0));
        fraction[position] = static_cast<char>('0' + digit);
        mantissa /= 10.0;
    }
    appendLimited(text, fraction, maxLength);
}

}  // namespace qel
