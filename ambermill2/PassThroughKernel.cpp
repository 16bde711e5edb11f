// Process off: both channels through their dry rings, N - 1 samples late
// like every other path, with the engine offset added as everywhere else.
// Audio thread.
#include "ambermill2/Kernels.h"
#include "ambermill2/RingIndices.h"

namespace qel {

void runPassThroughKernel(KernelContext& context) noexcept
{
    KernelState& state = context.state;
    const int mask = context.ringMask;
    const int halfMask = context.halfRingMask;
    double* dryLeft = context.buffers.dry(Channel::Left);
    double* dryRight = context.buffers.dry(Channel::Right);
    MeterFeed& feed = context.meterFeed;

    RingIndices at(state, mask, halfMask);
    double offset = state.denormalOffset;
    for (int i = 0; i < context.count; ++i) {
        offset = -offset;
        const double a = context.input[0][i] + offset;
        const double b = context.input[1][i] + offset;
        dryLeft[at.dryIndex] = a;
        dryRight[at.dryIndex] = b;
        // The look-ahead indices step too, so that switching to another
        // kernel finds its windows in place.
        at.step(mask, halfMask);
        context.output[0][i] = dryLeft[at.dryIndex];
        context.output[1][i] = dryRight[at.dryIndex];
        const auto n = static_cast<std::size_t>(i);
        feed.pre[0][n] = a;
        feed.pre[1][n] = b;
        // No gain is applied; the meters show the levels instead.
        feed.gain[0][n] = 1.0;
        feed.gain[1][n] = 1.0;
    }
    at.storeTo(state);
    state.denormalOffset = offset;
}

}  // namespace qel
