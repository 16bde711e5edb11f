// The seven processing kernels. Each runs one sub-block from the input work
// buffers to the output work buffers at the processing rate, delaying both
// its dry and its wet path by exactly N - 1 samples, and leaves what the
// meters need in the context's meter feed. Audio thread.
#pragma once

#include "ambermill2/KernelContext.h"

namespace qel {

// Process off: both channels delayed by N - 1 samples, nothing else; the
// look-ahead indices keep stepping so the other kernels find them in place.
void runPassThroughKernel(KernelContext& context) noexcept;

// " SingleBnd ": a look-ahead peak compressor on the tilted signal whose gain
// follows the saturating transfer curve.
void runSingleBandKernel(KernelContext& context, ChannelLink link) noexcept;

// " MultiBand ": three bands, each with its own compressor, saturation and
// release, summed; with " BrickWall " a second look-ahead stage limits the
// sum to full scale.
void runMultiBandKernel(KernelContext& context, ChannelLink link) noexcept;

}  // namespace qel
