// One look-ahead window's peaks over a kernel call, shared by the
// single-band and multiband kernels. Audio thread.
#pragma once

#include "ambermill2/KernelContext.h"

namespace qel {

// Pushes values[i] into the window over the peak ring and answers in
// peaks[i] what it takes out at each sample, raised by the detector floor
// and offsets[i], for the call's count samples; leaves the ring as the
// entry-by-entry walk would. The window spans the ring from readIndex up to
// writeIndex, both as the call began; `slot` is the caller's run scratch.
// A window in walk order is done for the whole call at once (four lanes in
// one register with AVX2, in two on the baseline), any other run by run.
void slideLookAheadWindow(KernelContext& context, double* ring, int slot, int writeIndex, int readIndex,
                          const double* values, const double* offsets, double* peaks) noexcept;

}  // namespace qel
