#include "controls/ValueFormatters.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "host/FixedDecimalText.h"

namespace qel {

namespace {

// Gains at or below this are silence: the decibel texts show minus infinity.
constexpr float kSilenceGain = 1e-8f;
// Every whole number shown is kept within 32 bits, so a stray huge value
// still gives a text that fits instead of an undefined conversion.
constexpr double kLargestWhole = 2147483647.0;

long long truncated(double value)
{
    if (value > kLargestWhole)
        return static_cast<long long>(kLargestWhole);
    if (value < -kLargestWhole)
        return -static_cast<long long>(kLargestWhole);
    return static_cast<long long>(value);
}

int lastDigit(double value) { return static_cast<int>(truncated(value) % 10); }

// Formats into room enough for any argument, then keeps what the bound
// allows; the bounded numbers above never reach it.
template <typename... Args> void write(char* text, const char* format, Args... args)
{
    char scratch[96];
    std::snprintf(scratch, sizeof(scratch), format, args...);
    std::size_t length = 0;
    for (; length + 1 < kFormattedTextBytes && scratch[length] != '\0'; ++length)
        text[length] = scratch[length];
    text[length] = '\0';
}

// Decibels with one truncated decimal behind `unit`. The logarithm is
// rounded to single precision first, so gains stored as floats (0.1f) land on
// whole decibels instead of a hair below them.
void formatLevel(float value, double decibelsPerDecade, const char* unit, char* text)
{
    if (value <= kSilenceGain) {
        write(text, "-oo %s", unit);
        return;
    }
    const auto logValue = static_cast<float>(std::log10(static_cast<double>(value)));
    const double decibels = decibelsPerDecade * static_cast<double>(logValue);
    const long long whole = truncated(decibels);
    const auto tenths =
        static_cast<int>(truncated(std::fabs((decibels - static_cast<double>(whole)) * 10.0)));
    // Between -1 and 0 the whole part is 0, which carries no sign of its own.
    if (decibels < 0.0 && decibels > -1.0)
        write(text, "-%lld.%d%s", whole, tenths, unit);
    else
        write(text, "%lld.%d%s", whole, tenths, unit);
}

bool unprintable(float value, char* text)
{
    if (text == nullptr)
        return true;
    if (std::isfinite(value))
        return false;
    text[0] = '\0';
    return true;
}

}  // namespace

void formatPercent(float value, char* text)
{
    if (unprintable(value, text))
        return;
    // The digits come from the magnitude so that a negative value carries
    // one sign in front rather than one per digit.
    const float magnitude = std::fabs(value);
    const char* sign = value < 0.0f ? "-" : "";
    const double percent = static_cast<double>(100.0f * magnitude);
    if (value < 0.2f)
        write(text, "%s%lld.%d%%", sign, truncated(percent),
              lastDigit(static_cast<double>(1000.0f * magnitude)));
    else
        write(text, "%lld%%", truncated(percent));
}

void formatDecibels(float value, char* text)
{
    if (unprintable(value, text))
        return;
    formatLevel(value, 20.0, "dB", text);
}

void formatDecibelsFS(float value, char* text)
{
    if (unprintable(value, text))
        return;
    // Six decibels per doubling of the level.
    formatLevel(value, 6.0 / std::log10(2.0), "dBFS", text);
}

void formatInteger(float value, char* text)
{
    if (unprintable(value, text))
        return;
    write(text, "%lld", truncated(static_cast<double>(value)));
}

void formatMultiplier(float value, char* text)
{
    if (unprintable(value, text))
        return;
    const float magnitude = std::fabs(value);
    write(text, "x%s%lld.%d%d", value < 0.0f ? "-" : "", truncated(static_cast<double>(magnitude)),
          lastDigit(static_cast<double>(10.0f * magnitude)),
          lastDigit(static_cast<double>(100.0f * magnitude)));
}

void formatSamples(float value, char* text)
{
    if (unprintable(value, text))
        return;
    if (value >= 1.0f)
        write(text, "%lldsmps", truncated(static_cast<double>(value)));
    else
        write(text, "0smps");
}

void formatMilliseconds(float value, char* text)
{
    if (unprintable(value, text))
        return;
    if (value < 0.0001f) {
        write(text, "0ms");
        return;
    }
    char number[kFormattedTextBytes];
    const char* unit = "ms";
    if (value < 1000.0f) {
        const int32_t decimals = value < 1.0f ? 3 : value < 10.0f ? 2 : value < 100.0f ? 1 : 0;
        formatFixed(static_cast<double>(value), decimals, number, sizeof(number));
    } else {
        formatFixed(static_cast<double>(value) * 0.001, 3, number, sizeof(number));
        unit = "s";
    }
    // A number too large for the fixed-decimal text leaves the readout empty
    // rather than showing a bare unit.
    if (number[0] == '\0')
        text[0] = '\0';
    else
        write(text, "%s%s", number, unit);
}

}  // namespace qel
