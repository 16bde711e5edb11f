// The look-ahead detectors' sliding-window maximum. A peak ring holds, at
// each position of the window from the read index up to the write index, the
// largest detector value from that position to the newest one; the entry at
// the read index is therefore the window's maximum. Each sample enters its
// detector value at the write index, raising every older entry of the window
// that is smaller (walking backwards until an entry at least as large, or
// the read index, whose entry is raised last), then takes the entry at the
// read index out of the window (it becomes 0). Audio thread.
//
// Walking the ring entry by entry costs the window's length on every sample
// of a rising signal (a low band is rising half the time). PeakWindow does
// the same work on runs of equal entries instead: a run smaller than the new
// value is raised as a whole, so each sample costs amortised constant time
// whatever the signal. It reads the ring's window once when a kernel call
// begins and writes it back, entry for entry as the walk would have left
// it, when the call ends; so the ring stays the one state every kernel,
// reset and look-ahead change works on, however the window got there.
#pragma once

#include <cstdint>

namespace qel {

// A run of equal entries: its value and its oldest position, counted in
// samples from the write index at the start of the call (negative: older).
struct PeakRun {
    double value;
    int start;
};

class PeakWindow {
  public:
    // ring: the peak ring (halfMask + 1 entries). runs: scratch for
    // runCapacity runs, a power of two larger than the ring. The window
    // spans readIndex up to writeIndex, which advance together.
    PeakWindow(double* peakRing, PeakRun* runScratch, int runCapacity, int writeIndexAtStart, int readIndex,
               int ringMask) noexcept
        : ring(peakRing), runs(runScratch), runMask(runCapacity - 1), writeIndex(writeIndexAtStart),
          halfMask(ringMask), distance((writeIndexAtStart - readIndex) & ringMask)
    {
        // The window's older entries, oldest first, as runs.
        for (int age = -distance; age < 0; ++age) {
            const double entry = ring[(writeIndex + age) & halfMask];
            if (count == 0 || runAt(count - 1).value != entry)
                pushRun({entry, age});
        }
    }

    PeakWindow(const PeakWindow&) = delete;
    PeakWindow& operator=(const PeakWindow&) = delete;

    // Enters v (never negative) at the write index of this sample.
    void push(double v) noexcept
    {
        int start = now;
        while (count > 0 && runAt(count - 1).value < v) {
            start = runAt(count - 1).start;
            --count;
        }
        pushRun({v, start});
        // The read index's entry is raised even where the walk stopped short
        // of it. In a window the walks built alone it is the largest entry
        // and this never happens; a window left by a look-ahead change or
        // another kernel need not be ordered.
        PeakRun& oldest = runAt(0);
        if (oldest.value < v) {
            const int readAge = now - distance;
            if (runAt(1).start == readAge + 1) {
                oldest.value = v;
            } else {
                oldest.start = readAge + 1;
                first = (first - 1) & runMask;
                ++count;
                runAt(0) = {v, readAge};
            }
        }
    }

    // Takes the entry at this sample's read index out of the window,
    // answering it raised by the detector's floor (-60 dB) and the engine
    // offset; then both indices move on by one.
    double take(double offset) noexcept
    {
        PeakRun& oldest = runAt(0);
        const double pk = oldest.value + 0.0009766 + offset;
        const int next = now - distance + 1;
        if (count > 1 && runAt(1).start == next) {
            first = (first + 1) & runMask;
            --count;
        } else {
            oldest.start = next;
        }
        ++now;
        return pk;
    }

    // Writes the ring as the entry-by-entry walk would have left it: the
    // entries taken during the call 0, the window's entries their runs.
    void store() noexcept
    {
        for (int age = -distance; age < now - distance; ++age)
            ring[(writeIndex + age) & halfMask] = 0.0;
        for (int run = 0; run < count; ++run) {
            const PeakRun& current = runAt(run);
            const int end = run + 1 < count ? runAt(run + 1).start : now;
            for (int age = current.start; age < end; ++age)
                ring[(writeIndex + age) & halfMask] = current.value;
        }
    }

  private:
    PeakRun& runAt(int position) noexcept { return runs[(first + position) & runMask]; }
    void pushRun(PeakRun run) noexcept
    {
        runs[(first + count) & runMask] = run;
        ++count;
    }

    double* ring;
    PeakRun* runs;
    int runMask;
    int writeIndex; // at the start of the call
    int halfMask;
    int distance; // from the read index to the write index
    int first = 0;
    int count = 0;
    int now = 0; // samples since the start of the call
};

} // namespace qel
