// Tick positions a reader takes in at a glance: steps of 1, 2 or 5 times a
// power of ten.
#pragma once

#include <vector>

namespace qel::waveplot {

// The largest step of 1, 2 or 5 times a power of ten that puts at least
// `minimumTicks` ticks into a span of `span` (> 0).
double niceStep(double span, int minimumTicks);

// The multiples of step from low to high, both included when they fall on one.
std::vector<double> ticksBetween(double low, double high, double step);

}  // namespace qel::waveplot
