// Numbers with a fixed count of decimals for parameter displays and the
// editors' readouts (a drive of 12.00 dB, a frequency of 25.0 or 16000 Hz).
// Any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qel {

// Moves value so that cutting it after `decimals` digits rounds it half away
// from zero (0.49999 counts as a half): 1.25 -> 1.35 for one decimal.
double roundForDisplay(double value, int32_t decimals);

// Writes value rounded to `decimals` (0..3) digits behind the point, the
// point dropped when there are none, into text (capacity bytes, always
// terminated). Like the plain number texts it uses at most eight characters
// of sign, digits and point; a value too large for them, or not a number,
// writes the empty text.
void formatFixed(double value, int32_t decimals, char* text, std::size_t capacity);

}  // namespace qel
