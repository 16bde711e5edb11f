// Turns the switches a kernel reads once per call (automatic release, knee
// mode, " BrickWall ") and its channel link into one of the kernel loops
// compiled for exactly that combination, so no sample pays for a branch on
// them. Audio thread.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "ambermill2/KernelContext.h"

namespace qel {

using KernelLoop = void (*)(KernelContext&) noexcept;

namespace kernel_switches {

inline constexpr std::size_t kAutoRelease = 4;
inline constexpr std::size_t kRoundKnee = 2;
inline constexpr std::size_t kBrickWall = 1;
inline constexpr std::size_t kCombinations = 8;

template <class Loops, ChannelLink Link, std::size_t Switches>
void runCompiled(KernelContext& context) noexcept
{
    Loops::template run<Link, (Switches & kAutoRelease) != 0, (Switches & kRoundKnee) != 0,
                        (Switches & kBrickWall) != 0>(context);
}

template <class Loops, ChannelLink Link, std::size_t... Switches>
constexpr std::array<KernelLoop, kCombinations> loopsFor(std::index_sequence<Switches...>)
{
    return {&runCompiled<Loops, Link, Switches>...};
}

}  // namespace kernel_switches

// Loops is a class with a static member template
// run<ChannelLink, bool autoRelease, bool roundKnee, bool brickWall>(KernelContext&).
template <class Loops> void runKernelLoop(KernelContext& context, ChannelLink link) noexcept
{
    using namespace kernel_switches;
    static constexpr std::array<std::array<KernelLoop, kCombinations>, 3> loops{
        loopsFor<Loops, ChannelLink::Mono>(std::make_index_sequence<kCombinations>{}),
        loopsFor<Loops, ChannelLink::Unlinked>(std::make_index_sequence<kCombinations>{}),
        loopsFor<Loops, ChannelLink::Linked>(std::make_index_sequence<kCombinations>{}),
    };
    const KernelCoefficients& c = context.coefficients;
    const std::size_t switches =
        (c.autoRelease ? kAutoRelease : 0) | (c.roundKnee ? kRoundKnee : 0) | (c.brickWall ? kBrickWall : 0);
    loops[static_cast<std::size_t>(link)][switches](context);
}

}  // namespace qel
