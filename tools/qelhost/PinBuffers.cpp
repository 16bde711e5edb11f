/*
 * Allocates one zeroed, block-sized buffer per pin and keeps parallel pointer arrays that start
 * out pointing at them. Those pointers can later be redirected for sharing or in-place input while
 * the owned buffers stay untouched.
 */
#include "tools/qelhost/PinBuffers.h"

#include <algorithm>

namespace qel {

PinBuffers::PinBuffers(int32_t inputPins, int32_t outputPins, int32_t blockFrames)
{
    // A block size of zero or less still gets one frame.
    const std::size_t size = static_cast<std::size_t>(std::max(blockFrames, 1));
    inputBuffers.assign(static_cast<std::size_t>(std::max(inputPins, 2)), std::vector<float>(size, 0.0f));
    outputBuffers.assign(static_cast<std::size_t>(std::max(outputPins, 2)), std::vector<float>(size, 0.0f));
    // The pointers are taken after both assign calls, and the buffers are never resized
    // afterwards, so their data() addresses stay valid.
    for (auto& buffer : inputBuffers)
        inputPointers.push_back(buffer.data());
    for (auto& buffer : outputBuffers)
        outputPointers.push_back(buffer.data());
}

void PinBuffers::pointInputAt(int32_t pin, const float* samples)
{
    // The plug-in receives float* by the ABI but must not write its inputs.
    inputPointers[static_cast<std::size_t>(pin)] = const_cast<float*>(samples);
}

}  // namespace qel
