/*
 * Shrinks a line of text in half-point steps until it fits a width. Below the minimum size it
 * instead cuts the text at a character boundary and adds an ellipsis. The font's own size is set
 * back on the context before returning.
 */
#include "toolkit/FittedText.h"

#include <algorithm>
#include <cmath>

#include "toolkit/Utf8Text.h"

namespace VSTGUI {
namespace {

constexpr CCoord kSizeStep = 0.5;
constexpr const char* kEllipsis = "\u2026";

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xc0) == 0x80; }

}  // namespace

FittedText fitText(CDrawContext* context, CFontRef font, const char* text, CCoord width, CCoord minimumSize)
{
    FittedText fitted{validUtf8(text), font != nullptr ? font->getSize() : 12.0};
    if (context == nullptr || font == nullptr || fitted.text.empty())
        return fitted;
    // A font already smaller than the minimum is never enlarged.
    const CCoord smallest = std::min(minimumSize, fitted.fontSize);
    const auto widthAt = [&](const std::string& candidate, CCoord size) {
        context->setFont(font, size);
        return context->getStringWidth(candidate.c_str());
    };
    // The tolerance lets the minimum itself be tried despite rounding: going from 12 down to 9
    // tries seven sizes.
    for (CCoord size = fitted.fontSize; size >= smallest - 1e-9; size -= kSizeStep) {
        if (widthAt(fitted.text, size) <= width) {
            fitted.fontSize = size;
            context->setFont(font);
            return fitted;
        }
    }
    // Too long even at the smallest size: drop whole characters from the
    // end until the rest with the ellipsis fits.
    fitted.fontSize = smallest;
    std::string kept = fitted.text;
    while (!kept.empty()) {
        // The cut backs up over continuation bytes to a lead byte, and trailing spaces go before
        // the ellipsis; if nothing fits, the result is the ellipsis alone.
        size_t cut = kept.size() - 1;
        while (cut > 0 && isContinuationByte(kept[cut]))
            --cut;
        kept.resize(cut);
        while (!kept.empty() && kept.back() == ' ')
            kept.pop_back();
        if (widthAt(kept + kEllipsis, smallest) <= width)
            break;
    }
    fitted.text = kept + kEllipsis;
    context->setFont(font);
    return fitted;
}

}  // namespace VSTGUI
