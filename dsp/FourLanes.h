// Four doubles side by side, as one 256-bit AVX register (WideLanes) or as
// two SSE2 registers (SplitLanes, the x86-64 baseline), so one kernel written
// against the operations below compiles for either instruction set. Each
// lane does the arithmetic of the scalar code in the same order (no fused
// multiply-add), so either type gives the scalar results bit for bit.
//
// WideLanes values only ever live inside functions compiled for AVX2
// (`target("avx2")`), which the load-time choice of instruction set runs
// only on processors that have it; the helpers here are always inlined into
// them, so no 256-bit value crosses a call. Audio thread.
#pragma once

#include <cmath>
#include <limits>

namespace qel {

#if defined(__GNUC__)
// The helpers take and return 256-bit values by value; they are always
// inlined, so the calling convention such values would need never applies.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

using WideLanes = double __attribute__((vector_size(4 * sizeof(double))));
using LanePair = double __attribute__((vector_size(2 * sizeof(double))));

struct SplitLanes {
    LanePair low;   // lanes 0 and 1
    LanePair high;  // lanes 2 and 3

    [[gnu::always_inline]] friend SplitLanes operator+(SplitLanes a, SplitLanes b) noexcept
    {
        return {a.low + b.low, a.high + b.high};
    }
    [[gnu::always_inline]] friend SplitLanes operator-(SplitLanes a, SplitLanes b) noexcept
    {
        return {a.low - b.low, a.high - b.high};
    }
    [[gnu::always_inline]] friend SplitLanes operator*(SplitLanes a, SplitLanes b) noexcept
    {
        return {a.low * b.low, a.high * b.high};
    }
    [[gnu::always_inline]] friend SplitLanes operator/(SplitLanes a, SplitLanes b) noexcept
    {
        return {a.low / b.low, a.high / b.high};
    }
    [[gnu::always_inline]] friend SplitLanes operator-(SplitLanes a) noexcept { return {-a.low, -a.high}; }
};

template <class Lanes> struct FourLanes;

template <> struct FourLanes<WideLanes> {
    [[gnu::always_inline]] static WideLanes of(double a, double b, double c, double d) noexcept
    {
        return WideLanes{a, b, c, d};
    }
    [[gnu::always_inline]] static WideLanes splat(double a) noexcept { return WideLanes{a, a, a, a}; }
    [[gnu::always_inline]] static double lane(const WideLanes& v, int i) noexcept { return v[i]; }
    // a > b ? x : y in each lane (a lane holding a NaN takes y).
    [[gnu::always_inline]] static WideLanes greaterPick(WideLanes a, WideLanes b, WideLanes x,
                                                        WideLanes y) noexcept
    {
        return a > b ? x : y;
    }
    // a <= b ? x : y in each lane (a lane holding a NaN takes y).
    [[gnu::always_inline]] static WideLanes notGreaterPick(WideLanes a, WideLanes b, WideLanes x,
                                                           WideLanes y) noexcept
    {
        return a <= b ? x : y;
    }
    // Whether every lane holds 0 (a NaN lane does not): one compare, the
    // halves of its mask joined, and one SSE2 sign mask (baseline, so this
    // compiles outside the AVX2 functions too).
    [[gnu::always_inline]] static bool allZero(WideLanes v) noexcept
    {
        const auto zero = v == WideLanes{};
        const auto both = __builtin_shufflevector(zero, zero, 0, 1) & __builtin_shufflevector(zero, zero, 2, 3);
        return __builtin_ia32_movmskpd(reinterpret_cast<LanePair>(both)) == 0x3;
    }
};

template <> struct FourLanes<SplitLanes> {
    [[gnu::always_inline]] static SplitLanes of(double a, double b, double c, double d) noexcept
    {
        return {LanePair{a, b}, LanePair{c, d}};
    }
    [[gnu::always_inline]] static SplitLanes splat(double a) noexcept { return {LanePair{a, a}, LanePair{a, a}}; }
    [[gnu::always_inline]] static double lane(const SplitLanes& v, int i) noexcept
    {
        return i < 2 ? v.low[i] : v.high[i - 2];
    }
    [[gnu::always_inline]] static SplitLanes greaterPick(SplitLanes a, SplitLanes b, SplitLanes x,
                                                         SplitLanes y) noexcept
    {
        return {a.low > b.low ? x.low : y.low, a.high > b.high ? x.high : y.high};
    }
    [[gnu::always_inline]] static SplitLanes notGreaterPick(SplitLanes a, SplitLanes b, SplitLanes x,
                                                            SplitLanes y) noexcept
    {
        return {a.low <= b.low ? x.low : y.low, a.high <= b.high ? x.high : y.high};
    }
    [[gnu::always_inline]] static bool allZero(SplitLanes v) noexcept
    {
        const auto zero = (v.low == LanePair{}) & (v.high == LanePair{});
        return __builtin_ia32_movmskpd(reinterpret_cast<LanePair>(zero)) == 0x3;
    }
};

// Lane-wise helpers written once for both types.
template <class Lanes> [[gnu::always_inline]] inline Lanes splatLanes(double a) noexcept
{
    return FourLanes<Lanes>::splat(a);
}

// std::max(a, b) and std::min(a, b) in each lane: b when it is larger
// (smaller), else a.
template <class Lanes> [[gnu::always_inline]] inline Lanes laneMax(Lanes a, Lanes b) noexcept
{
    return FourLanes<Lanes>::greaterPick(b, a, b, a);
}
template <class Lanes> [[gnu::always_inline]] inline Lanes laneMin(Lanes a, Lanes b) noexcept
{
    return FourLanes<Lanes>::greaterPick(a, b, b, a);
}

// Whether every lane is finite: v - v is 0 in a finite lane and NaN in any
// other, so the check is one test of the whole register, not four of lanes.
template <class Lanes> [[gnu::always_inline]] inline bool allLanesFinite(Lanes v) noexcept
{
    return FourLanes<Lanes>::allZero(v - v);
}

// finiteOrZero in each lane.
template <class Lanes> [[gnu::always_inline]] inline Lanes finiteOrZeroLanes(Lanes v) noexcept
{
    const Lanes magnitude = laneMax(v, -v);
    return FourLanes<Lanes>::notGreaterPick(magnitude, splatLanes<Lanes>(std::numeric_limits<double>::max()),
                                            v, splatLanes<Lanes>(0.0));
}

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace qel
