// A point in view coordinates: h to the right, v downwards.
#pragma once

namespace VSTGUI {

using CCoord = double;

// Coordinates are doubles, and a default point is the origin.
struct CPoint {
    CCoord h = 0.0;
    CCoord v = 0.0;

    constexpr CPoint() = default;
    constexpr CPoint(CCoord horizontal, CCoord vertical) : h(horizontal), v(vertical) {}

    // Moves the point in place and returns it, so += and -= share it and calls can chain.
    CPoint& offset(CCoord dh, CCoord dv)
    {
        h += dh;
        v += dv;
        return *this;
    }
    constexpr CPoint operator+(const CPoint& other) const { return {h + other.h, v + other.v}; }
    constexpr CPoint operator-(const CPoint& other) const { return {h - other.h, v - other.v}; }
    CPoint& operator+=(const CPoint& other) { return offset(other.h, other.v); }
    CPoint& operator-=(const CPoint& other) { return offset(-other.h, -other.v); }
    // Compares both coordinates exactly, with no tolerance.
    constexpr bool operator==(const CPoint& other) const = default;
};

}  // namespace VSTGUI
