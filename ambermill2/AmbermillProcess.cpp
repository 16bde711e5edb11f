// The two process operations. Audio thread.
//
// Until the kernels are in place, audio passes through unchanged (and not
// yet delayed by the reported latency). The block is still walked in
// sub-blocks of 64 samples, at whose boundaries the resets that other
// threads requested are carried out, as the kernels will need it.
#include "ambermill2/Ambermill.h"

#include <algorithm>
#include <cstring>

namespace qel {

namespace {

constexpr int32_t kSubBlockSize = 64;

}  // namespace

template <typename Sample>
void Ambermill::passThrough(Sample** inputs, Sample** outputs, int32_t sampleFrames)
{
    for (int32_t start = 0; start < sampleFrames; start += kSubBlockSize) {
        serviceResetRequests();
        const int32_t count = std::min(kSubBlockSize, sampleFrames - start);
        const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(Sample);
        for (int channel = 0; channel < 2; ++channel) {
            Sample* output = outputs != nullptr ? outputs[channel] : nullptr;
            if (output == nullptr)
                continue;
            const Sample* input = inputs != nullptr ? inputs[channel] : nullptr;
            // memmove: hosts may process in place, with output and input the same buffer.
            if (input != nullptr)
                std::memmove(output + start, input + start, bytes);
            else
                std::memset(output + start, 0, bytes);
        }
    }
}

void Ambermill::processReplacing(float** inputs, float** outputs, int32_t sampleFrames)
{
    passThrough(inputs, outputs, sampleFrames);
}

void Ambermill::processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames)
{
    passThrough(inputs, outputs, sampleFrames);
}

}  // namespace qel
