// One non-finite sample (a host's NaN, an overflowed value) would stay in a recursion until the
// next reset and silence the plug-in. Samples enter the filters through this gate.
#pragma once

#include <cmath>
#include <limits>

namespace qel {

// Returns the sample, or 0 when it is NaN or infinite. Branch-free in practice; any thread.
inline double finiteOrZero(double sample) noexcept
{
    return std::abs(sample) <= std::numeric_limits<double>::max() ? sample : 0.0;
}

}  // namespace qel
