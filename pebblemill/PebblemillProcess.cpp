// The two process operations: bind the host's channels, run the chosen
// kernel on sub-blocks of at most 64 samples, write the result back. Audio
// thread; nothing here allocates, locks or calls the system.
#include "pebblemill/Pebblemill.h"

#include <emmintrin.h>

#include <algorithm>
#include <limits>

namespace qel {

namespace {

// Far beyond any real signal (+240 dBFS), yet small enough that no filter
// step can overflow to infinity: a sample beyond it is held at it.
constexpr double kLargestInput = 1e12;

// What enters the recursions: a NaN or infinite sample would stay in them
// until the next reset, so it counts as silence. Two samples at a time:
// finiteOrZero, then the hold at kLargestInput (min and max with the
// limit first keep the plain comparisons' answers).
__m128d admitted(__m128d samples)
{
    const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), samples);
    const __m128d finite =
        _mm_and_pd(samples, _mm_cmple_pd(magnitude, _mm_set1_pd(std::numeric_limits<double>::max())));
    return _mm_max_pd(_mm_set1_pd(-kLargestInput), _mm_min_pd(_mm_set1_pd(kLargestInput), finite));
}

// The host's float buffers are only 4-byte aligned, so the two floats are
// fetched with an unaligned 64-bit load.
__m128d twoSamples(const float* samples)
{
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples))));
}

__m128d twoSamples(const double* samples) { return _mm_loadu_pd(samples); }

__m128d oneSample(const float* samples) { return _mm_set_sd(static_cast<double>(*samples)); }

__m128d oneSample(const double* samples) { return _mm_load_sd(samples); }

// count samples from the host's buffer through the gate into a work
// buffer; silence for a missing buffer.
template <typename Sample> void admitInto(double* work, const Sample* samples, int32_t count)
{
    if (samples == nullptr) {
        std::fill_n(work, count, 0.0);
        return;
    }
    int32_t i = 0;
    for (; i + 2 <= count; i += 2)
        _mm_storeu_pd(work + i, admitted(twoSamples(samples + i)));
    if (i < count)
        _mm_store_sd(work + i, admitted(oneSample(samples + i)));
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
        admitInto(workLeft, inLeft != nullptr ? inLeft + start : nullptr, count);
        admitInto(workRight, inRight != nullptr ? inRight + start : nullptr, count);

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
