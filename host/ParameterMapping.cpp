/*
 * Converts a parameter's normalised position x (0..1) into the value its row shows, and back
 * again. displayValueAt picks the row's curve and applies rangeFactor only to Linear ranges.
 * gainAt builds a symmetric dB range on the same factor. normalisedFromDisplay inverts each curve
 * and clamps the result to 0..1. enteredNumber and writeEntryText move values between text and
 * number, and no call keeps state.
 */
#include "host/ParameterMapping.h"

#include <charconv>
#include <cmath>

namespace qel {

double rangeFactor(RangeScale scale, double fineTune)
{
    switch (scale) {
    case RangeScale::FineTune:
        return fineTune;
    case RangeScale::RootOfFineTune:
        return std::sqrt(fineTune);
    case RangeScale::Fixed:
        break;
    }
    return 1.0;
}

double stepAt(const ValueMapping& mapping, double x)
{
    // Adding one half and then truncating rounds to the nearest step when the span is not
    // negative: with low 0 and high 4, x 0.6 gives trunc(2.9) = 2, and x 0.625 gives trunc(3.0) =
    // 3.
    return std::trunc((mapping.high - mapping.low) * x + 0.5);
}

double displayValueAt(const ValueMapping& mapping, double x, double fineTune)
{
    switch (mapping.curve) {
    case Curve::Linear:
        // Only this curve widens with fine-tune: linear(-24, 24) under FineTune with r 0.5 runs
        // from -12 at x 0 to 12 at x 1.
        return rangeFactor(mapping.scale, fineTune) * (mapping.low + (mapping.high - mapping.low) * x);
    case Curve::Exponential:
        // With low 20 and high 20000, x 0.5 gives 20 * sqrt(1000), about 632.5.
        return mapping.low * std::pow(mapping.high / mapping.low, x);
    case Curve::PowerOfLow:
        return std::pow(mapping.low, 1.0 - x);
    case Curve::ExponentialFromZero:
        return std::pow(mapping.high + 1.0, x) - 1.0;
    case Curve::Steps:
        return mapping.low + stepAt(mapping, x);
    case Curve::None:
        break;
    }
    return 0.0;
}

double gainAt(const ValueMapping& mapping, double x, double fineTune)
{
    // The top of a +-24 dB range is a gain of 16; fine-tune r makes it 16^r.
    const double top = std::pow(std::pow(2.0, mapping.high / 6.0), rangeFactor(mapping.scale, fineTune));
    // With high 24 and r 1 the top is 16, so x 0 gives 1/16, x 0.5 gives 256^0.5 / 16 = 1 and x 1
    // gives 16. A FineTune scale with r 0.5 makes the top 4.
    return std::pow(top * top, x) / top;
}

float normalisedFromDisplay(const ValueMapping& mapping, double shown, float fineTune)
{
    double factor = 1.0;
    if (mapping.scale == RangeScale::FineTune)
        factor = fineTune;
    else if (mapping.scale == RangeScale::RootOfFineTune)
        factor = static_cast<float>(std::sqrt(fineTune));

    double x = 0.0;
    switch (mapping.curve) {
    case Curve::Linear:
    case Curve::Steps:
        x = (shown - factor * mapping.low) / (factor * (mapping.high - mapping.low));
        break;
    case Curve::Exponential:
        x = std::log(shown / mapping.low) / std::log(mapping.high / mapping.low);
        break;
    case Curve::PowerOfLow:
        x = 1.0 - std::log(shown) / std::log(mapping.low);
        break;
    case Curve::ExponentialFromZero:
        x = std::log(shown + 1.0) / std::log(mapping.high + 1.0);
        break;
    case Curve::None:
        break;
    }
    // The negated test catches NaN as well, since every comparison with NaN is false. Shown 0 on
    // an Exponential curve gives log(0), minus infinity, and also lands here.
    if (!(x > 0.0))
        return 0.0f;  // also what no number gives
    return x < 1.0 ? static_cast<float>(x) : 1.0f;
}

// Both directions use the C++ number conversions, which ignore the host's
// locale: a host that sets a decimal comma must not turn 3.5 into 3.
double enteredNumber(const char* text)
{
    if (text == nullptr)
        return 0.0;
    while (*text == ' ' || *text == '\t')
        ++text;
    // from_chars accepts a leading minus but not a plus, so one plus sign is stepped over first.
    if (*text == '+')
        ++text;
    const char* end = text;
    while (*end != '\0')
        ++end;
    double number = 0.0;
    const std::from_chars_result read = std::from_chars(text, end, number);
    // A text with no number, a value beyond double's range, and the texts "inf" or "nan" (which
    // from_chars does read) all give 0.
    if (read.ec != std::errc{} || !std::isfinite(number))
        return 0.0;
    return number;
}

bool writeEntryText(const ValueMapping& mapping, double shown, char* text, std::size_t capacity)
{
    if (text == nullptr || capacity == 0)
        return false;
    text[0] = '\0';
    if (mapping.entryDecimals < 0 || !std::isfinite(shown))
        return mapping.entryDecimals >= 0;
    // The last byte is kept for the terminator: 3.14159 with 2 entry decimals writes "3.14". A
    // number too long for the room leaves the empty text, yet the call still answers true.
    const std::to_chars_result written =
        std::to_chars(text, text + capacity - 1, shown, std::chars_format::fixed, mapping.entryDecimals);
    *(written.ec == std::errc{} ? written.ptr : text) = '\0';
    return true;
}

}  // namespace qel
