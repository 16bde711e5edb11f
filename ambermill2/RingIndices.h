// A kernel's working copy of the shared ring indices: dry index s and wet
// read index r (mod N), peak write pw, peak read pr and band read pb
// (mod N/2). Every kernel steps all five once per sample, so any kernel
// finds them in place after another ran. Audio thread.
#pragma once

#include "ambermill2/KernelState.h"

namespace qel {

struct RingIndices {
    int s;
    int r;
    int pw;
    int pr;
    int pb;

    // mask = N - 1, halfMask = N/2 - 1. Masking on the way in keeps every
    // access inside the rings whatever the stored indices hold.
    RingIndices(const KernelState& state, int mask, int halfMask) noexcept
        : s(state.dryIndex & mask), r(state.wetReadIndex & mask), pw(state.peakWriteIndex & halfMask),
          pr(state.peakReadIndex & halfMask), pb(state.bandReadIndex & halfMask)
    {
    }

    void step(int mask, int halfMask) noexcept
    {
        s = (s + 1) & mask;
        r = (r + 1) & mask;
        pw = (pw + 1) & halfMask;
        pr = (pr + 1) & halfMask;
        pb = (pb + 1) & halfMask;
    }

    void storeTo(KernelState& state) const noexcept
    {
        state.dryIndex = s;
        state.wetReadIndex = r;
        state.peakWriteIndex = pw;
        state.peakReadIndex = pr;
        state.bandReadIndex = pb;
    }
};

}  // namespace qel
