/*
 * Builds a parameter's display text from its rule and mapping. writeDisplayText picks by the
 * rule's kind: a constant text, a text chosen by thresholds on x, or a number. Numbers go through
 * writeNumber, which converts by unit and formats with formatFixed. Unlisted kinds get the empty
 * text.
 */
#include "host/ParameterDisplayText.h"

#include <cmath>

#include "host/AudioEffect.h"
#include "host/FixedDecimalText.h"

namespace qel {

namespace {

// The over threshold shows as the plain number text, e.g. 3.000000.
constexpr int32_t kOverCountTextLength = 12;

// Gain uses 6·log2, so a shown value of 2.0 gives 6.0 and 0.5 gives -6.0. Fraction scales by 100,
// so 0.25 gives 25.
void writeNumber(const ValueMapping& mapping, double shown, char* text, std::size_t capacity)
{
    switch (mapping.unit) {
    case Unit::Gain:
        // Six dB per doubling, not 20 log10.
        if (!(shown > 0.0)) {
            copyText(text, "-oo", capacity);
            return;
        }
        formatFixed(6.0 * std::log2(shown), mapping.decimals, text, capacity);
        return;
    case Unit::Fraction:
        formatFixed(100.0 * shown, mapping.decimals, text, capacity);
        return;
    default:
        formatFixed(shown, mapping.decimals, text, capacity);
        return;
    }
}

}  // namespace

void writeDisplayText(const DisplayRule& rule, const ValueMapping& mapping, float x, double shown, char* text,
                      std::size_t capacity)
{
    if (text == nullptr || capacity == 0)
        return;
    switch (rule.kind) {
    case DisplayKind::Constant:
        copyText(text, rule.lowText, capacity);
        return;
    case DisplayKind::Switch:
        // The threshold is inclusive: an x equal to firstThreshold shows highText.
        copyText(text, x >= rule.firstThreshold ? rule.highText : rule.lowText, capacity);
        return;
    case DisplayKind::ThreeWay:
        copyText(text,
                 x < rule.firstThreshold ? rule.lowText
                                         : (x < rule.secondThreshold ? rule.midText : rule.highText),
                 capacity);
        return;
    case DisplayKind::Number:
        writeNumber(mapping, shown, text, capacity);
        return;
    case DisplayKind::OverCount: {
        // 13 zeroed bytes hold floatToText's twelve characters plus the terminator.
        char number[kOverCountTextLength + 1] = {};
        AudioEffect::floatToText(static_cast<float>(shown), number, kOverCountTextLength);
        copyText(text, number, capacity);
        return;
    }
    case DisplayKind::Empty:
    case DisplayKind::ChannelPair:
        break;
    }
    // Empty, ChannelPair and any other kind value end here with the empty text.
    copyText(text, "", capacity);
}

}  // namespace qel
