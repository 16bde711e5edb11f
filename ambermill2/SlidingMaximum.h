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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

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
    //
    // The runs lie in one unbroken stretch of the scratch, oldest first, so
    // every step reaches them through plain pointers. The stretch starts in
    // the middle, with room for `margin` samples on either side: a window
    // holds at most a ring's worth of runs, and each sample moves either end
    // by at most one place. Every `margin` samples it is moved back to the
    // middle (never, in a kernel's call of at most 128 samples).
    PeakWindow(double* peakRing, PeakRun* runScratch, int runCapacity, int writeIndexAtStart, int readIndex,
               int ringMask) noexcept
        : ring(peakRing), scratch(runScratch), margin((runCapacity - (ringMask + 1)) / 2),
          writeIndex(writeIndexAtStart), halfMask(ringMask),
          distance((writeIndexAtStart - readIndex) & ringMask), recentreAt(margin)
    {
        // The window's older entries, oldest first, as runs; the ring is
        // read in the stretches between its wraps.
        PeakRun* newest = scratch + margin;
        double newestValue = 0.0;
        for (int age = -distance; age < 0;) {
            const int index = (writeIndex + age) & halfMask;
            const int stretch = std::min(-age, halfMask + 1 - index);
            const double* entries = ring + index;
            for (int i = 0; i < stretch; ++i) {
                if (newest == scratch + margin || newestValue != entries[i]) {
                    newestValue = entries[i];
                    *newest = {newestValue, age + i};
                    ++newest;
                }
            }
            age += stretch;
        }
        oldest = scratch + margin;
        end = newest;
    }

    PeakWindow(const PeakWindow&) = delete;
    PeakWindow& operator=(const PeakWindow&) = delete;

    // Enters v (never negative) at the write index of this sample.
    [[gnu::always_inline]] void push(double v) noexcept
    {
        PeakRun* const first = oldest;
        PeakRun* top = end;
        int start = now;
        while (top != first && top[-1].value < v) {
            --top;
            start = top->start;
        }
        *top = {v, start};
        end = top + 1;
        // The read index's entry is raised even where the walk stopped short
        // of it. In a window the walks built alone it is the largest entry
        // and this never happens; a window left by a look-ahead change or
        // another kernel need not be ordered.
        if (first->value < v) [[unlikely]] {
            const int readAge = now - distance;
            if (first[1].start == readAge + 1) {
                first->value = v;
            } else {
                first->start = readAge + 1;
                oldest = first - 1;
                *oldest = {v, readAge};
            }
        }
    }

    // Takes the entry at this sample's read index out of the window,
    // answering it raised by the detector's floor (-60 dB) and the engine
    // offset; then both indices move on by one.
    [[gnu::always_inline]] double take(double offset) noexcept
    {
        PeakRun* const first = oldest;
        const double pk = first->value + 0.0009766 + offset;
        const int next = now - distance + 1;
        if (end - first > 1 && first[1].start == next) {
            oldest = first + 1;
        } else {
            first->start = next;
        }
        ++now;
        if (now == recentreAt) [[unlikely]]
            recentre();
        return pk;
    }

    // Writes the ring as the entry-by-entry walk would have left it: the
    // entries taken during the call 0, the window's entries their runs.
    void store() noexcept
    {
        const int taken = now;
        fill(-distance, taken - distance, 0.0);
        for (const PeakRun* run = oldest; run != end; ++run)
            fill(run->start, run + 1 != end ? run[1].start : taken, run->value);
    }

private:
    // The ring entries from age `from` up to (not including) `to`, in the
    // stretches between its wraps.
    void fill(int from, int to, double value) noexcept
    {
        while (from < to) {
            const int index = (writeIndex + from) & halfMask;
            const int stretch = std::min(to - from, halfMask + 1 - index);
            std::fill_n(ring + index, stretch, value);
            from += stretch;
        }
    }

    void recentre() noexcept
    {
        const std::ptrdiff_t runCount = end - oldest;
        std::memmove(scratch + margin, oldest, static_cast<std::size_t>(runCount) * sizeof(PeakRun));
        oldest = scratch + margin;
        end = oldest + runCount;
        recentreAt = now + margin;
    }

    double* ring;
    PeakRun* scratch;
    int margin;      // samples either end of the runs may move before a recentre
    int writeIndex;  // at the start of the call
    int halfMask;
    int distance;  // from the read index to the write index
    int recentreAt;
    int now = 0;  // samples since the start of the call
    PeakRun* oldest = nullptr;
    PeakRun* end = nullptr;
};

// Writes the ring entries from age `from` up to (not including) `to`,
// counted from writeIndex, in the stretches between its wraps: from
// `entries` in order, or 0 where entries is null.
inline void writeRingAges(double* ring, int writeIndex, int from, int to, int halfMask,
                          const double* entries) noexcept
{
    while (from < to) {
        const int index = (writeIndex + from) & halfMask;
        const int stretch = std::min(to - from, halfMask + 1 - index);
        if (entries != nullptr) {
            std::copy_n(entries, stretch, ring + index);
            entries += stretch;
        } else {
            std::fill_n(ring + index, stretch, 0.0);
        }
        from += stretch;
    }
}

// Four window entries side by side: one register where the caller is
// compiled for AVX2, two on the baseline (the tests). They only ever live
// inside the always-inlined helpers below, never crossing a call.
using PeakLanes = double __attribute__((vector_size(4 * sizeof(double))));
// What comparing two PeakLanes gives: all bits set in the lanes where it holds.
using PeakLaneMask = long long __attribute__((vector_size(4 * sizeof(long long))));

// Whether every entry is at most the one before it (a NaN is in no order).
[[gnu::always_inline]] inline bool inWalkOrder(const double* entries, int count) noexcept
{
    PeakLaneMask ordered = {-1, -1, -1, -1};
    int j = 1;
    for (; j + 4 <= count; j += 4) {
        PeakLanes newer;
        PeakLanes older;
        std::memcpy(&newer, entries + j, sizeof newer);
        std::memcpy(&older, entries + j - 1, sizeof older);
        ordered &= newer <= older;
    }
    bool inOrder = (ordered[0] & ordered[1] & ordered[2] & ordered[3]) != 0;
    for (; j < count; ++j)
        inOrder &= entries[j] <= entries[j - 1];
    return inOrder;
}

// entries[j] = the larger of entries[j] and entries[j + span] (chosen as the
// walk chooses, a < b ? b : a), for j from `from` up to `to`, in place and
// in increasing j: every step reads entries[j + span] before anything above
// j has been written, so it sees the previous span's values, as a separate
// output array would.
[[gnu::always_inline]] inline void widenSpans(double* entries, int span, int from, int to) noexcept
{
    int j = from;
#pragma GCC unroll 2
    for (; j + 4 <= to; j += 4) {
        PeakLanes own;
        PeakLanes later;
        std::memcpy(&own, entries + j, sizeof own);
        std::memcpy(&later, entries + j + span, sizeof later);
        own = own < later ? later : own;
        std::memcpy(entries + j, &own, sizeof own);
    }
    for (; j < to; ++j)
        entries[j] = entries[j] < entries[j + span] ? entries[j + span] : entries[j];
}

// largest[j] = the largest of values[j .. count - 1], for j from count - 1
// down to count - length. Four at a time: within four, the larger of each
// and its neighbour, then of each and the one two on, gives each its
// maximum to the end of the four; the newer fours' maximum is carried in.
// The chain from four to four is one comparison, not four.
[[gnu::always_inline]] inline void largestToEnd(const double* values, int count, int length,
                                                double* largest) noexcept
{
    double carried = values[count - 1];
    int j = count - 1;
    for (; j >= count - length % 4; --j) {
        carried = carried < values[j] ? values[j] : carried;
        largest[j] = carried;
    }
    PeakLanes carry = {carried, carried, carried, carried};
    for (j -= 3; j >= count - length; j -= 4) {
        PeakLanes four;
        std::memcpy(&four, values + j, sizeof four);
        PeakLanes next = __builtin_shufflevector(four, four, 1, 2, 3, 3);
        four = four < next ? next : four;
        next = __builtin_shufflevector(four, four, 2, 3, 3, 3);
        four = four < next ? next : four;
        four = four < carry ? carry : four;
        std::memcpy(largest + j, &four, sizeof four);
        carry = __builtin_shufflevector(four, four, 0, 0, 0, 0);
    }
}

// The same window over a whole call at once, where the values the call
// pushes are known before it starts and the window is in walk order (each
// entry at least as large as every newer one: the order the walks keep
// once a window has been built by them alone). In that order each entry is
// the largest of its own and everything pushed since, so in the sequence of
// the window's D entries (oldest first) followed by the call's values, the
// walk takes at sample n the largest of the D + 1 from position n on: a
// sliding maximum, which this computes with spans doubling in length (no
// sample-by-sample chain, and vectorisable). A span lying wholly within the
// window's entries has its oldest entry as maximum, so each doubling only
// has to work on the spans that reach the call's values: as many as the
// call has samples, whatever the window's length.
//
// Answers false, with the ring untouched, when the window is not in walk
// order; PeakWindow then does the call. Otherwise writes to peaks[n] what
// PeakWindow::take answers at sample n (the detector floor and offsets[n]
// added), and leaves the ring as the walk would. scratch: room for twice
// (halfMask + 1 + count) doubles.
[[gnu::always_inline]] inline bool slideOrderedWindow(double* ring, int writeIndex, int readIndex, int halfMask,
                                                      const double* values, const double* offsets, int count,
                                                      double* peaks, double* scratch) noexcept
{
    const int distance = (writeIndex - readIndex) & halfMask;
    const int total = distance + count;
    double* sequence = scratch;
    // The window's entries, oldest first, then the call's values.
    for (int age = -distance; age < 0;) {
        const int index = (writeIndex + age) & halfMask;
        const int stretch = std::min(-age, halfMask + 1 - index);
        std::copy_n(ring + index, stretch, sequence + distance + age);
        age += stretch;
    }
    if (!inWalkOrder(sequence, distance))
        return false;
    if (count <= 0)
        return true;
    std::copy_n(values, count, sequence + distance);

    // The ring as the walk leaves it, worked out before the ring changes:
    // each of the window's entries at the end of the call is the largest
    // from itself to the newest value. Those that are values come from the
    // values; those still from the old window (a call shorter than the
    // window) are their old entry or the call's largest value.
    double* entries = scratch + total;
    double* const newestEntries = entries - (count - distance);
    const int fromValues = std::min(distance, count);
    if (fromValues > 0)
        largestToEnd(values, count, fromValues, newestEntries);
    if (distance > count) {
        const double callLargest = newestEntries[0];
        for (int age = -1; age >= count - distance; --age) {
            const double entry = ring[(writeIndex + age) & halfMask];
            newestEntries[age] = callLargest < entry ? entry : callLargest;
        }
    }

    // sequence[j]: the largest of `span` entries from j on.
    const int length = distance + 1;
    int span = 1;
    while (2 * span <= length) {
        widenSpans(sequence, span, std::max(0, distance - 2 * span + 1), total - 2 * span + 1);
        span *= 2;
    }
    const int shift = length - span;
    for (int n = 0; n < count; ++n) {
        const double largest = sequence[n] < sequence[n + shift] ? sequence[n + shift] : sequence[n];
        peaks[n] = largest + 0.0009766 + offsets[n];
    }

    // The entries taken during the call 0, then the window's entries (later
    // ages win where a long call wraps the ring).
    writeRingAges(ring, writeIndex, -distance, count - distance, halfMask, nullptr);
    writeRingAges(ring, writeIndex, count - distance, count, halfMask, entries);
    return true;
}

}  // namespace qel
