// What one kernel call works on: the sub-block in the work buffers, the
// rings and states the kernels keep, the detector sections, the coefficients
// of this call, and where the kernel leaves what the meters need. The block
// loop builds one per sub-block. Audio thread.
#pragma once

#include <array>

#include "ambermill2/KernelCoefficients.h"
#include "ambermill2/KernelState.h"
#include "ambermill2/SignalBuffers.h"
#include "dsp/BiquadFilter.h"

namespace qel {

// The largest kernel call: 64 host samples, doubled in " FAT " mode.
inline constexpr int kMaxKernelSamples = 128;

// Per output side and sample, what the meters read besides the output
// itself: the input feeding that side (offset included) and the linear gain
// applied to it. Written by every kernel whether or not the meters run,
// which costs less than deciding per sample.
struct MeterFeed {
    std::array<std::array<double, kMaxKernelSamples>, 2> pre;
    std::array<std::array<double, kMaxKernelSamples>, 2> gain;
};

// How the stereo kernels tie their channels.
enum class ChannelLink {
    Mono,      // one processed channel (MonoRouting)
    Unlinked,  // two independent chains
    Linked,    // one detector and gain for both
};

struct KernelContext {
    // count samples in, count samples out, at the processing rate.
    const double* input[2];
    double* output[2];
    int count;
    // N - 1 and N/2 - 1 for the current ring size N.
    int ringMask;
    int halfRingMask;
    const KernelCoefficients& coefficients;
    KernelState& state;
    SignalBuffers& buffers;
    // The sixteen fast/slow smoothing sections (DetectorPair positions).
    std::array<BiquadFilter, 16>& detectors;
    MeterFeed& meterFeed;

    // The sliding maximum over a peak ring for this call, in run scratch
    // slot `slot`, from the read index to the peak write index: the peak
    // read index (look-ahead windows) or the band read index (the multiband
    // second stage). A window a kernel will not use is left empty, which
    // costs nothing to make; it must not be used or stored.
    PeakWindow peakWindow(double* ring, int slot, bool fromBandReadIndex, bool used = true) const noexcept
    {
        const int writeIndex = state.peakWriteIndex & halfRingMask;
        const int readIndex = (fromBandReadIndex ? state.bandReadIndex : state.peakReadIndex) & halfRingMask;
        return PeakWindow(ring, buffers.peakRuns(slot), buffers.peakRunCapacity(), writeIndex,
                          used ? readIndex : writeIndex, halfRingMask);
    }
};

}  // namespace qel
