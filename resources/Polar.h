// Points on circles for the round artwork (knob scales, meter dials).
// Build-time tool.
#pragma once

#include <cmath>

namespace qel::art {

// Screen point at angle a (counter-clockwise from +x, y down) and radius r
// around (cx, cy).
inline void polar(double cx, double cy, double a, double r, double& x, double& y)
{
    x = cx + r * std::cos(a);
    y = cy - r * std::sin(a);
}

}  // namespace qel::art
