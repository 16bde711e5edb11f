// A kernel's working copy of the shared ring indices, in samples: the dry
// index and the wet read index (mod N); the peak write, peak read and band
// read indices (mod N/2). Every kernel steps all five once per sample, so any
// kernel finds them in place after another ran. Audio thread.
#pragma once

#include "ambermill2/KernelState.h"

namespace qel {

struct RingIndices {
    int dryIndex;
    int wetReadIndex;
    int peakWriteIndex;
    int peakReadIndex;
    int bandReadIndex;

    // mask = N - 1, halfMask = N/2 - 1. Masking on the way in keeps every
    // access inside the rings whatever the stored indices hold.
    RingIndices(const KernelState& state, int mask, int halfMask) noexcept
        : dryIndex(state.dryIndex & mask), wetReadIndex(state.wetReadIndex & mask),
          peakWriteIndex(state.peakWriteIndex & halfMask), peakReadIndex(state.peakReadIndex & halfMask),
          bandReadIndex(state.bandReadIndex & halfMask)
    {
    }

    void step(int mask, int halfMask) noexcept
    {
        dryIndex = (dryIndex + 1) & mask;
        wetReadIndex = (wetReadIndex + 1) & mask;
        peakWriteIndex = (peakWriteIndex + 1) & halfMask;
        peakReadIndex = (peakReadIndex + 1) & halfMask;
        bandReadIndex = (bandReadIndex + 1) & halfMask;
    }

    // count steps at once.
    void advance(int count, int mask, int halfMask) noexcept
    {
        dryIndex = (dryIndex + count) & mask;
        wetReadIndex = (wetReadIndex + count) & mask;
        peakWriteIndex = (peakWriteIndex + count) & halfMask;
        peakReadIndex = (peakReadIndex + count) & halfMask;
        bandReadIndex = (bandReadIndex + count) & halfMask;
    }

    void storeTo(KernelState& state) const noexcept
    {
        state.dryIndex = dryIndex;
        state.wetReadIndex = wetReadIndex;
        state.peakWriteIndex = peakWriteIndex;
        state.peakReadIndex = peakReadIndex;
        state.bandReadIndex = bandReadIndex;
    }
};

}  // namespace qel
