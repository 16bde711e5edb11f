/*
 * Picks a tick step of 1, 2 or 5 times a power of ten and lists that step's multiples within a
 * range.
 */
#include "tools/waveplot/AxisTicks.h"

#include <cmath>

namespace qel::waveplot {

double niceStep(double span, int minimumTicks)
{
    if (!(span > 0.0) || minimumTicks < 1)
        return 1.0;
    // The step starts at the power of ten at or above span and then divides down through 5, 2 and
    // 1. Span 0.3 with 3 ticks tries 1, 0.5, 0.2 and stops at 0.1.
    double step = std::pow(10.0, std::ceil(std::log10(span)));
    static constexpr double kDivisors[] = {2.0, 2.5, 2.0};  // 10 -> 5 -> 2 -> 1
    // The tolerance keeps 0.3 / 0.1 (2.9999...) counting as three ticks.
    for (int index = 0; span / step < minimumTicks - 1e-9; index = (index + 1) % 3)
        step /= kDivisors[index];
    return step;
}

std::vector<double> ticksBetween(double low, double high, double step)
{
    std::vector<double> ticks;
    if (!(step > 0.0) || high < low)
        return ticks;
    const double tolerance = step * 1e-9;
    for (double index = std::ceil((low - tolerance) / step); index * step <= high + tolerance; index += 1.0)
        ticks.push_back(index * step == 0.0 ? 0.0 : index * step);
    return ticks;
}

}  // namespace qel::waveplot
