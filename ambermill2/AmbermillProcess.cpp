// The two process operations, the block loop they share and the signal
// path's sub-block step. Audio thread.
//
// Every path delays the signal by the latency the plug-in reports. With
// oversampling: the halfband interpolator (129 twice-rate samples), the
// alignment ring (N - 3), the kernel (N - 1) and the decimator (129), that is
// (2N + 254) / 2 = N + 127 host samples. Without " FAT ": delayInput (64),
// the kernel (N - 1) and delayOutput (64), again N + 127. An edition without
// oversampling has only the kernel's N - 1.
#include <emmintrin.h>

#include <algorithm>
#include <limits>

#include "ambermill2/Ambermill.h"
#include "ambermill2/Kernels.h"
#include "ambermill2/Metering.h"
#include "dsp/FiniteSample.h"

namespace qel {

namespace {

constexpr int32_t kSubBlockSize = 64;
static_assert(2 * kSubBlockSize <= kMaxKernelSamples);
static_assert(2 * kSubBlockSize <= static_cast<int32_t>(SignalBuffers::kWorkBufferSize));

// Above this host rate the twice rate would outrun the rings and filters.
constexpr double kHighestFatRate = 100000.0;

// Samples beyond +120 dB over full scale are no audio; held here, no gain
// or filter inside can take them past the range of a double.
constexpr double kLargestInput = 1e6;

// A missing host buffer reads as silence. A sample that is not a number or
// infinite enters as 0, and an absurdly large one at the largest input:
// inside, an infinity or NaN would stay in every recursion and ring until
// the next reset.
// Two host samples as doubles.
inline __m128d loadPair(const float* samples) noexcept
{
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples))));
}

inline __m128d loadPair(const double* samples) noexcept { return _mm_loadu_pd(samples); }

template <typename Sample>
void readInput(const Sample* channel, int32_t start, int count, double* work) noexcept
{
    if (channel == nullptr) {
        std::fill_n(work, count, 0.0);
        return;
    }
    const Sample* samples = channel + start;
    // Two at a time: the lanes of finiteOrZero and std::clamp (max then
    // min, with the operands in the order that gives their results).
    const __m128d largestDouble = _mm_set1_pd(std::numeric_limits<double>::max());
    const __m128d signBit = _mm_set1_pd(-0.0);
    const __m128d highest = _mm_set1_pd(kLargestInput);
    const __m128d lowest = _mm_set1_pd(-kLargestInput);
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m128d pair = loadPair(samples + i);
        const __m128d finite = _mm_and_pd(pair, _mm_cmple_pd(_mm_andnot_pd(signBit, pair), largestDouble));
        _mm_storeu_pd(work + i, _mm_min_pd(highest, _mm_max_pd(lowest, finite)));
    }
    for (; i < count; ++i)
        work[i] = std::clamp(finiteOrZero(static_cast<double>(samples[i])), -kLargestInput, kLargestInput);
}

template <typename Sample>
void writeOutput(const double* work, int count, Sample* channel, int32_t start) noexcept
{
    if (channel == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        channel[start + i] = static_cast<Sample>(work[i]);
}

}  // namespace

void Ambermill::processReplacing(float** inputs, float** outputs, int32_t sampleFrames)
{
    processBlock(inputs, outputs, sampleFrames);
}

void Ambermill::processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames)
{
    processBlock(inputs, outputs, sampleFrames);
}

template <typename Sample>
void Ambermill::processBlock(Sample** inputs, Sample** outputs, int32_t sampleFrames)
{
    // A host with one connected input or output pin gets the one channel
    // processed as both: the right input falls back to the left, and the
    // left output takes the right-hand result (it is written last).
    const Sample* inLeft = inputs != nullptr ? inputs[0] : nullptr;
    const Sample* inRight = inLeft;
    if (inputs != nullptr && inputs[1] != nullptr && isInputConnected(1))
        inRight = inputs[1];
    Sample* outLeft = outputs != nullptr ? outputs[0] : nullptr;
    Sample* outRight = outLeft;
    if (outputs != nullptr && outputs[1] != nullptr && isOutputConnected(1))
        outRight = outputs[1];

    const double hostRate = engine.sampleRate;
    const int ringSize = editionInUse.ringSize(hostRate);
    double* workInLeft = signalPath.inputWork(Channel::Left);
    double* workInRight = signalPath.inputWork(Channel::Right);
    const double* workOutLeft = signalPath.outputWork(Channel::Left);
    const double* workOutRight = signalPath.outputWork(Channel::Right);

    for (int32_t start = 0; start < sampleFrames; start += kSubBlockSize) {
        serviceResetRequests();
        const int count = std::min(kSubBlockSize, sampleFrames - start);
        // Both inputs are read before either output is written, so a host
        // may hand the same buffers in and out, or cross them.
        readInput(inLeft, start, count, workInLeft);
        readInput(inRight, start, count, workInRight);
        signalPath.run(count, ringSize, hostRate);
        writeOutput(workOutLeft, count, outLeft, start);
        writeOutput(workOutRight, count, outRight, start);
    }
    signalPath.finishBlock();
}

void AmbermillSignalPath::run(int count, int ringSize, double hostRate) noexcept
{
    const bool oversampling = edition.hasOversampling;
    double* workInLeft = buffers.inputWork(Channel::Left);
    double* workInRight = buffers.inputWork(Channel::Right);
    double* workOutLeft = buffers.outputWork(Channel::Left);
    double* workOutRight = buffers.outputWork(Channel::Right);

    const bool fat = oversampling && controls.fatOn != 0 && hostRate <= kHighestFatRate;
    int kernelCount = count;
    if (fat) {
        Oversampler2x::upsampleStereo(oversamplerLeft, oversamplerRight, workInLeft, workInRight, count);
        kernelCount = 2 * count;
        alignTwiceRate(kernelCount, ringSize);
    } else if (oversampling) {
        oversamplerLeft.delayInput(workInLeft, count);
        oversamplerRight.delayInput(workInRight, count);
    }

    kernel.processingRateHz = fat ? 2.0 * hostRate : hostRate;
    runKernel(kernelCount, ringSize);

    if (fat) {
        Oversampler2x::downsampleStereo(oversamplerLeft, oversamplerRight, workOutLeft, workOutRight,
                                        kernelCount);
        // The halfband decimator can overshoot what the kernel limited.
        if (controls.brickWall != 0) {
            const double limit = controls.outputGain;
            for (double* work : {workOutLeft, workOutRight}) {
                for (int i = 0; i < count; ++i)
                    work[i] = std::clamp(work[i], -limit, limit);
            }
        }
    } else if (oversampling) {
        oversamplerLeft.delayOutput(workOutLeft, count);
        oversamplerRight.delayOutput(workOutRight, count);
    }
}

void AmbermillSignalPath::alignTwiceRate(int count, int ringSize)
{
    // Delays both channels by N - 3 twice-rate samples, which makes the
    // oversampled path as long as the plain one. Each sample is written at
    // the ring index and replaced by the entry three places ahead; the
    // stretches between wraps of either index go without masking.
    const int mask = ringSize - 1;
    double* left = buffers.inputWork(Channel::Left);
    double* right = buffers.inputWork(Channel::Right);
    double* ringLeft = buffers.alignment(Channel::Left);
    double* ringRight = buffers.alignment(Channel::Right);
    int index = kernel.alignmentIndex & mask;
    for (int done = 0; done < count;) {
        const int read = (index + 3) & mask;
        const int stretch = std::min({count - done, ringSize - index, ringSize - read});
        for (int i = 0; i < stretch; ++i) {
            ringLeft[index + i] = left[done + i];
            ringRight[index + i] = right[done + i];
            left[done + i] = ringLeft[read + i];
            right[done + i] = ringRight[read + i];
        }
        done += stretch;
        index = (index + stretch) & mask;
    }
    kernel.alignmentIndex = index;
}

void AmbermillSignalPath::runKernel(int count, int ringSize)
{
    const KernelCoefficients coefficients = KernelCoefficients::load(controls, edition);
    KernelContext context{
        .input = {buffers.inputWork(Channel::Left), buffers.inputWork(Channel::Right)},
        .output = {buffers.outputWork(Channel::Left), buffers.outputWork(Channel::Right)},
        .count = count,
        .ringMask = ringSize - 1,
        .halfRingMask = ringSize / 2 - 1,
        .coefficients = coefficients,
        .state = kernel,
        .buffers = buffers,
        .detectors = detectorFilters,
        .meterFeed = meterFeed,
    };
    const double offsetBefore = kernel.denormalOffset;

    // The kernel is chosen per sub-block, so a switch takes effect at the
    // next 64-sample boundary; every kernel keeps the shared state in step.
    const bool passThrough = controls.processOn == 0;
    if (passThrough) {
        runPassThroughKernel(context);
    } else {
        const ChannelLink link = controls.stereoValue <= 0.5f ? ChannelLink::Mono
                                 : controls.linked != 0       ? ChannelLink::Linked
                                                            : ChannelLink::Unlinked;
        if (controls.multiBand != 0)
            runMultiBandKernel(context, link);
        else
            runSingleBandKernel(context, link);
    }

    if (controls.editorOpen != 0)
        updateMeters(count, offsetBefore, passThrough);
}

void AmbermillSignalPath::updateMeters(int count, double offsetBefore, bool passThrough)
{
    Metering metering(controls, meterFilterLeft, meterFilterRight, kernel.processingRateHz);
    const double* postLeft = buffers.outputWork(Channel::Left);
    const double* postRight = buffers.outputWork(Channel::Right);
    double o = offsetBefore;
    for (int i = 0; i < count; ++i) {
        // The same alternating offset the kernel used on this sample.
        o = -o;
        const auto n = static_cast<std::size_t>(i);
        if (passThrough) {
            metering.updatePassThrough(meterFeed.pre[0][n], meterFeed.pre[1][n], postLeft[i], postRight[i], o,
                                       kernel.processOffLevels);
        } else {
            metering.update({meterFeed.pre[0][n], postLeft[i], meterFeed.gain[0][n]},
                            {meterFeed.pre[1][n], postRight[i], meterFeed.gain[1][n]}, o);
        }
    }
    metering.store(controls);
}

void AmbermillSignalPath::finishBlock() noexcept
{
    // A run that has reached the threshold stays until here; the editor
    // clears the flag once it has shown it.
    const double threshold = controls.overThreshold;
    if (controls.overRunLeft >= threshold) {
        controls.overFlagLeft = 1.0f;
        controls.overRunLeft = 0.0f;
    }
    if (controls.overRunRight >= threshold) {
        controls.overFlagRight = 1.0f;
        controls.overRunRight = 0.0f;
    }
}

}  // namespace qel
