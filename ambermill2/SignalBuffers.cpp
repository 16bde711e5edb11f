/*
 * Allocates the rings, work buffers and both scratch areas once, sized for the largest ring.
 */
#include "ambermill2/SignalBuffers.h"

#include <algorithm>

namespace qel {

// totalSize() reads fullRingSize, which is declared before storage and so is already set.
SignalBuffers::SignalBuffers(std::size_t largestRingSize)
    : fullRingSize(largestRingSize), storage(std::make_unique<double[]>(totalSize())),
      runStorage(std::make_unique<PeakRun[]>(kPeakRunSlots * largestRingSize)),
      // Twice a half-size ring and a sub-block.
      slideStorage(std::make_unique<double[]>(2 * (largestRingSize / 2 + kWorkBufferSize)))
{
}

// Only storage is zeroed; the peak-run and slide scratch keep their contents.
void SignalBuffers::clear() { std::fill_n(storage.get(), totalSize(), 0.0); }

}  // namespace qel
