// The six glyphs of the numeric readout, picked from a value and a display
// mode. Pure; UI thread.
#pragma once

#include <array>
#include <cstdint>

namespace qel {

// Glyph indices of the glyph strip, top to bottom: the digits 0-9 first.
enum CounterGlyph : int32_t {
    kGlyphPoint = 10,
    kGlyphKilo = 11,
    kGlyphPlus = 12,
    kGlyphMinus = 13,
    kGlyphPercent = 14,
    kGlyphDecibels = 15,
    kGlyphHertz = 16,
    kGlyphBlank = 17,
};
inline constexpr int32_t kCounterGlyphCount = 18;
inline constexpr int32_t kCounterPositions = 6;

enum CounterMode : int32_t {
    kCounterBlank = 0,
    kCounterDecibels = 1,   // signed, two decimals below 10 dB, one from there on
    kCounterFrequency = 2,  // one decimal below 1 kHz, "12k50" from there on
    kCounterPercent = 3,    // one decimal
    kCounterNumber = 4,     // and above: unsigned, two decimals
};

using CounterGlyphs = std::array<int32_t, kCounterPositions>;

// Left to right. Digits that fall outside 0-9 or are suppressed (leading
// zeros) are blank; a value that is not a number shows all blank.
CounterGlyphs counterGlyphs(double value, int32_t mode);

}  // namespace qel
