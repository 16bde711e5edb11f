/*
 * Finds one look-ahead window's peaks for a kernel call. It first tries the whole-call
 * ordered-window path, using the AVX2 build when the processor reports that instruction set. If
 * that path declines the window, it walks the window run by run with a PeakWindow instead. That
 * walk pushes each sample, takes its peak with that sample's offset, and stores the runs for the
 * next call.
 */
#include "ambermill2/LookAheadWindow.h"

#include "ambermill2/SlidingMaximum.h"
#include "dsp/InstructionSet.h"

namespace qel {

namespace {

// slideOrderedWindow compiled for AVX2, where its four lanes are one
// register; only called once the processor has been found to have it.
__attribute__((target("avx2"))) bool slideOrderedWindowWide(double* ring, int writeIndex, int readIndex,
                                                            int halfMask, const double* values,
                                                            const double* offsets, int count, double* peaks,
                                                            double* scratch) noexcept
{
    return slideOrderedWindow(ring, writeIndex, readIndex, halfMask, values, offsets, count, peaks, scratch);
}

}  // namespace

void slideLookAheadWindow(KernelContext& context, double* ring, int slot, int writeIndex, int readIndex,
                          const double* values, const double* offsets, double* peaks) noexcept
{
    const int halfMask = context.halfRingMask;
    const int count = context.count;
    double* const scratch = context.buffers.slideScratch();
    // A false answer means the whole-call path did not handle this window, so the run-by-run walk
    // below produces every peak of the call instead.
    const bool wholeCall =
        activeInstructionSet() == InstructionSet::avx2Fma
            ? slideOrderedWindowWide(ring, writeIndex, readIndex, halfMask, values, offsets, count, peaks, scratch)
            : slideOrderedWindow(ring, writeIndex, readIndex, halfMask, values, offsets, count, peaks, scratch);
    if (wholeCall)
        return;
    PeakWindow window(ring, context.buffers.peakRuns(slot), context.buffers.peakRunCapacity(), writeIndex,
                      readIndex, halfMask);
    for (int i = 0; i < count; ++i) {
        window.push(values[i]);
        peaks[i] = window.take(offsets[i]);
    }
    window.store();
}

}  // namespace qel
