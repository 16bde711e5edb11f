// The two process operations: bind the host's channels, run the chosen
// kernel on sub-blocks of at most 64 samples, write the result back. Audio
// thread; nothing here allocates, locks or calls the system.
#include "pebblemill/Pebblemill.h"

#include <algorithm>

#include "dsp/FiniteSample.h"

namespace qel {

namespace {

// Far beyond any real signal (+240 dBFS), yet small enough that no filter
// step can overflow to infinity: a sample beyond it is held at it.
constexpr double kLargestInput = 1e12;

// What enters the recursions: a NaN or infinite sample would stay in them
// until the next reset, so it counts as silence.
double admitted(double sample)
{
    const double finite = finiteOrZero(sample);
    return finite < -kLargestInput ? -kLargestInput : (finite > kLargestInput ? kLargestInput : finite);
}

}  // namespace

template <typename Sample>
void Pebblemill::processBlock(Sample** inputs, Sample** outputs, int32_t sampleFrames)
{
    using Kernel = PebblemillSignalPath::Kernel;

    // A missing buffer reads as silence or is skipped; a second pin counts
    // only when the host connected it and passed a buffer for it.
    const bool stereoIn = controls.stereoInput;
    const bool stereoOut = controls.stereoOutput;
    const bool secondInput = inputs != nullptr && inputs[1] != nullptr && isInputConnected(1);
    const bool secondOutput = outputs != nullptr && outputs[1] != nullptr && isOutputConnected(1);
    const Sample* inLeft = inputs != nullptr ? inputs[0] : nullptr;
    const Sample* inRight = secondInput && stereoIn ? inputs[1] : inLeft;
    Sample* outLeft = outputs != nullptr ? outputs[0] : nullptr;
    // With one output the buffer ends with the right-hand result.
    Sample* outRight = secondOutput && stereoOut ? outputs[1] : outLeft;
    const bool twoInputs = secondInput && stereoIn;

    for (int32_t start = 0; start < sampleFrames; start += PebblemillSignalPath::kSubBlockSize) {
        serviceResetRequests();
        const int32_t count = std::min(PebblemillSignalPath::kSubBlockSize, sampleFrames - start);

        // Both inputs are read before any output is written, so the host may
        // hand the same buffers in and out.
        double* workLeft = signalPath.inputWork(0);
        double* workRight = signalPath.inputWork(1);
        for (int32_t i = 0; i < count; ++i) {
            workLeft[i] = inLeft != nullptr ? admitted(static_cast<double>(inLeft[start + i])) : 0.0;
            workRight[i] = inRight != nullptr ? admitted(static_cast<double>(inRight[start + i])) : 0.0;
        }

        Kernel kernel = Kernel::StereoUnlinked;
        if (controls.processOn == 0)
            kernel = Kernel::PassThrough;
        else if (controls.stereoValue <= 0.5f || !twoInputs)
            kernel = Kernel::Mono;
        else if (controls.linked == 1)
            kernel = Kernel::StereoLinked;
        signalPath.run(kernel, count, twoInputs);

        const double* resultLeft = signalPath.outputWork(0);
        const double* resultRight = signalPath.outputWork(1);
        if (outLeft != nullptr) {
            for (int32_t i = 0; i < count; ++i)
                outLeft[start + i] = static_cast<Sample>(resultLeft[i]);
        }
        if (outRight != nullptr) {
            for (int32_t i = 0; i < count; ++i)
                outRight[start + i] = static_cast<Sample>(resultRight[i]);
        }
    }
    signalPath.finishBlock();
}

void Pebblemill::processReplacing(float** inputs, float** outputs, int32_t sampleFrames)
{
    processBlock(inputs, outputs, sampleFrames);
}

void Pebblemill::processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames)
{
    processBlock(inputs, outputs, sampleFrames);
}

}  // namespace qel
