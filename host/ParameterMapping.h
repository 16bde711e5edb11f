// A parameter row's mapping read both ways: from the normalised value to the
// display value (and to the engine's gain for a decibel range), and from a
// value the user types back to the normalised value. Pure functions, any
// thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/ParameterTableRow.h"

namespace qel {

// What the mapping's range scale multiplies the range by for fine-tune r.
double rangeFactor(RangeScale scale, double fineTune);

// The display value at x (0..1), with the range scaled for fine-tune r.
double displayValueAt(const ValueMapping& mapping, double x, double fineTune = 1.0);

// The whole step a Steps mapping stands on at x: 0 up to high - low.
double stepAt(const ValueMapping& mapping, double x);

// The linear gain of a symmetric decibel range at x: 2^(dB / 6), computed as
// (g * g)^x / g with g the gain at the top, so that the centre is exactly 1.
double gainAt(const ValueMapping& mapping, double x, double fineTune = 1.0);

// The normalised value whose display value is `shown`: the inverse of
// displayValueAt, clamped to 0..1. fineTune is the fine-tune factor as the
// editor shows it; a root-of-fine-tune range uses its square root rounded to
// single precision. A value no position can show (not a number, or a
// logarithm of zero or less) gives the bottom of the range.
float normalisedFromDisplay(const ValueMapping& mapping, double shown, float fineTune = 1.0f);

// The number a typed text reads as: the longest decimal number at its start,
// blanks before it skipped. A text that starts with no number, or one that
// is not finite, reads as 0.
double enteredNumber(const char* text);

// Writes the display value as the typed-entry field offers it (the mapping's
// entry decimals, rounded as printf rounds; empty when it does not fit).
// Answers false and writes the empty text when the parameter takes no typed
// value.
bool writeEntryText(const ValueMapping& mapping, double shown, char* text, std::size_t capacity);

}  // namespace qel
