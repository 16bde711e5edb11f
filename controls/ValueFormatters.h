// The texts of the editors' numeric readouts. Each function has the shape of
// a parameter display's string conversion: it receives the value already in
// its display unit (a gain factor, a time in ms, a count) and writes a
// terminated text of at most kFormattedTextBytes bytes, so any display buffer
// of that size or more holds it. Values that are not numbers write the empty
// text. Editor (user-interface) thread, but free of state, so any thread.
#pragma once

#include <cstddef>

namespace qel {

inline constexpr std::size_t kFormattedTextBytes = 24;

// 12.5% below a fifth (one truncated decimal), 25% from there on.
void formatPercent(float value, char* text);
// A gain factor in decibels with one truncated decimal: 0.5 -> -6.0dB;
// "-oo dB" at or below 1e-8.
void formatDecibels(float value, char* text);
// As formatDecibels at 6 dB per doubling: 0.25 -> -12.0dBFS; "-oo dBFS".
void formatDecibelsFS(float value, char* text);
// The truncated whole number: 7.9 -> 7.
void formatInteger(float value, char* text);
// A factor with two truncated decimals: 1.25 -> x1.25.
void formatMultiplier(float value, char* text);
// A latency in samples: 2049 -> 2049smps; below one sample 0smps.
void formatSamples(float value, char* text);
// A time in ms with three significant digits below a second (0.500ms, 5.80ms,
// 58.3ms, 583ms), in seconds from there on (1.500s).
void formatMilliseconds(float value, char* text);

}  // namespace qel
