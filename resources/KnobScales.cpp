/*
 * Builds tick lists for knob scales; each function spreads its ticks evenly over 0..1 of the
 * travel and labels only some of them.
 */
#include "resources/KnobScales.h"

#include <string>

namespace qel::art {

KnobScale percentScale()
{
    KnobScale scale;
    for (int i = 0; i <= 10; ++i) {
        std::string text;
        if (i == 0 || i == 5 || i == 10)
            text = std::to_string(i * 10);
        // 11 ticks, of which only 0, 50 and 100 carry numbers.
        scale.ticks.push_back({i / 10.0, text});
    }
    return scale;
}

namespace {

std::string signedText(int value)
{
    if (value > 0)
        return "+" + std::to_string(value);
    if (value < 0)
        return "\xe2\x80\x93" + std::to_string(-value);  // en dash reads as a minus at this size
    return "0";
}

}  // namespace

KnobScale decibelScale(int range)
{
    KnobScale scale;
    for (int i = 0; i <= 4; ++i) {
        // Integer arithmetic: range 12 gives -12, -6, 0, 6, 12, and only the two ends and the
        // middle are labelled.
        const int value = -range + i * range / 2;
        scale.ticks.push_back({i / 4.0, i % 2 == 0 ? signedText(value) : std::string()});
    }
    return scale;
}

KnobScale driveScale(int range)
{
    KnobScale scale;
    for (int i = 0; i <= 8; ++i) {
        // Range 24 steps by 6 and labels -24, -12, 0, +12 and +24.
        const int value = -range + i * range / 4;
        scale.ticks.push_back({i / 8.0, i % 2 == 0 ? signedText(value) : std::string()});
    }
    return scale;
}

KnobScale octaveScale(const char* const labels[5])
{
    KnobScale scale;
    for (int i = 0; i <= 4; ++i)
        scale.ticks.push_back({i / 4.0, i % 2 == 0 ? labels[i] : ""});
    return scale;
}

KnobScale sparseScale()
{
    KnobScale scale;
    for (int i = 0; i <= 10; ++i)
        scale.ticks.push_back({i / 10.0, ""});
    return scale;
}

}  // namespace qel::art
