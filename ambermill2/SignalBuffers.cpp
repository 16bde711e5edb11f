#include "ambermill2/SignalBuffers.h"

#include <algorithm>

namespace qel {

SignalBuffers::SignalBuffers(std::size_t largestRingSize)
    : fullRingSize(largestRingSize), storage(std::make_unique<double[]>(totalSize()))
{
}

void SignalBuffers::clear() { std::fill_n(storage.get(), totalSize(), 0.0); }

}  // namespace qel
