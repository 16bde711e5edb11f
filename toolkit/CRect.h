// An axis-aligned rectangle; right and bottom lie just outside it, so a
// rectangle from 0 to 10 covers ten pixels.
#pragma once

#include <algorithm>

#include "toolkit/CPoint.h"

namespace VSTGUI {

struct CRect {
    CCoord left = 0.0;
    CCoord top = 0.0;
    CCoord right = 0.0;
    CCoord bottom = 0.0;

    constexpr CRect() = default;
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}
    constexpr CRect(const CPoint& topLeft, const CPoint& size)
        : left(topLeft.h), top(topLeft.v), right(topLeft.h + size.h), bottom(topLeft.v + size.v)
    {
    }

    constexpr CCoord width() const { return right - left; }
    constexpr CCoord height() const { return bottom - top; }
    constexpr CCoord getWidth() const { return width(); }
    constexpr CCoord getHeight() const { return height(); }
    constexpr CPoint getTopLeft() const { return {left, top}; }
    constexpr CPoint getSize() const { return {width(), height()}; }
    constexpr bool isEmpty() const { return !(right > left && bottom > top); }

    CRect& setWidth(CCoord w)
    {
        right = left + w;
        return *this;
    }
    CRect& setHeight(CCoord h)
    {
        bottom = top + h;
        return *this;
    }
    CRect& offset(CCoord dh, CCoord dv)
    {
        left += dh;
        right += dh;
        top += dv;
        bottom += dv;
        return *this;
    }
    CRect& offset(const CPoint& by) { return offset(by.h, by.v); }
    CRect& moveTo(CCoord h, CCoord v) { return offset(h - left, v - top); }
    CRect& moveTo(const CPoint& where) { return moveTo(where.h, where.v); }
    CRect& inset(CCoord dh, CCoord dv)
    {
        left += dh;
        right -= dh;
        top += dv;
        bottom -= dv;
        return *this;
    }

    // Inside for left and top, outside for right and bottom.
    constexpr bool pointInside(const CPoint& where) const
    {
        return where.h >= left && where.h < right && where.v >= top && where.v < bottom;
    }
    constexpr bool rectOverlap(const CRect& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    // Shrinks this rectangle to its intersection with `other` (empty when they
    // do not overlap).
    CRect& bound(const CRect& other)
    {
        left = std::max(left, other.left);
        top = std::max(top, other.top);
        right = std::max(left, std::min(right, other.right));
        bottom = std::max(top, std::min(bottom, other.bottom));
        return *this;
    }
    // Grows this rectangle to cover `other` too; an empty one takes `other`.
    CRect& unite(const CRect& other)
    {
        if (other.isEmpty())
            return *this;
        if (isEmpty())
            return *this = other;
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
        return *this;
    }
    constexpr bool operator==(const CRect& other) const = default;
};

}  // namespace VSTGUI
