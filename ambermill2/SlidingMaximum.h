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

// Each of four lanes becomes the largest of itself and the lanes before it
// (Towards::end) or after it (Towards::start), and of carry: within four, the
// larger of each and its neighbour, then of each and the one two on. Every
// larger-of is chosen as the walk chooses (a < b ? b : a).
enum class Towards { end, start };

template <Towards direction>
[[gnu::always_inline]] inline void runningLargestOfFour(PeakLanes& four, const PeakLanes& carry) noexcept
{
    PeakLanes neighbour;
    if constexpr (direction == Towards::end)
        neighbour = __builtin_shufflevector(four, four, 0, 0, 1, 2);
    else
        neighbour = __builtin_shufflevector(four, four, 1, 2, 3, 3);
    four = four < neighbour ? neighbour : four;
    if constexpr (direction == Towards::end)
        neighbour = __builtin_shufflevector(four, four, 0, 1, 0, 1);
    else
        neighbour = __builtin_shufflevector(four, four, 2, 3, 3, 3);
    four = four < neighbour ? neighbour : four;
    four = four < carry ? carry : four;
}

// largest[j] = the largest of values[from .. j], for j from `from` up to
// `to`, four at a time with the older fours' maximum carried in: the chain
// from four to four is one comparison, not four.
[[gnu::always_inline]] inline void largestFromStart(const double* values, int from, int to,
                                                    double* largest) noexcept
{
    PeakLanes carry = {values[from], values[from], values[from], values[from]};
    int j = from;
    for (; j + 4 <= to; j += 4) {
        PeakLanes four;
        std::memcpy(&four, values + j, sizeof four);
        runningLargestOfFour<Towards::end>(four, carry);
        std::memcpy(largest + j, &four, sizeof four);
        carry = __builtin_shufflevector(four, four, 3, 3, 3, 3);
    }
    double carried = carry[3];
    for (; j < to; ++j) {
        carried = carried < values[j] ? values[j] : carried;
        largest[j] = carried;
    }
}

// largest[j] = the largest of values[j .. to - 1], for j from `from` up to
// `to`: the same from the end backwards.
[[gnu::always_inline]] inline void largestToEnd(const double* values, int from, int to, double* largest) noexcept
{
    double carried = values[to - 1];
    int j = to - 1;
    for (; j >= to - (to - from) % 4; --j) {
        carried = carried < values[j] ? values[j] : carried;
        largest[j] = carried;
    }
    PeakLanes carry = {carried, carried, carried, carried};
    for (j -= 3; j >= from; j -= 4) {
        PeakLanes four;
        std::memcpy(&four, values + j, sizeof four);
        runningLargestOfFour<Towards::start>(four, carry);
        std::memcpy(largest + j, &four, sizeof four);
        carry = __builtin_shufflevector(four, four, 0, 0, 0, 0);
    }
}

// peaks[n] = the larger of older[n] and newer[n], raised by the detector
// floor and offsets[n], for n from `from` up to `to`.
[[gnu::always_inline]] inline void answerPeaks(const double* older, const double* newer, const double* offsets,
                                               int from, int to, double* peaks) noexcept
{
    constexpr double floor = 0.0009766;
    const PeakLanes floors = {floor, floor, floor, floor};
    int n = from;
    for (; n + 4 <= to; n += 4) {
        PeakLanes largest;
        PeakLanes other;
        PeakLanes offset;
        std::memcpy(&largest, older + n, sizeof largest);
        std::memcpy(&other, newer + n, sizeof other);
        std::memcpy(&offset, offsets + n, sizeof offset);
        largest = largest < other ? other : largest;
        largest = largest + floors + offset;
        std::memcpy(peaks + n, &largest, sizeof largest);
    }
    for (; n < to; ++n) {
        const double largest = older[n] < newer[n] ? newer[n] : older[n];
        peaks[n] = largest + floor + offsets[n];
    }
}

// entries[j] = the larger of entries[j] and least, for j from `from` up to
// `to`.
[[gnu::always_inline]] inline void raiseToAtLeast(double* entries, int from, int to, double least) noexcept
{
    const PeakLanes leasts = {least, least, least, least};
    int j = from;
    for (; j + 4 <= to; j += 4) {
        PeakLanes four;
        std::memcpy(&four, entries + j, sizeof four);
        four = four < leasts ? leasts : four;
        std::memcpy(entries + j, &four, sizeof four);
    }
    for (; j < to; ++j)
        entries[j] = entries[j] < least ? least : entries[j];
}

// The same window over a whole call at once, where the values the call
// pushes are known before it starts and the window is in walk order (each
// entry at least as large as every newer one: the order the walks keep
// once a window has been built by them alone). In that order each entry is
// the largest of its own and everything pushed since, so the walk takes at
// sample n the largest of the window's entry at n and the call's values up
// to n while n is within the window's D entries, and from then on the
// largest of the D + 1 values from n - D up to n: a sliding maximum.
//
// That maximum comes from blocks of D values laid back from the end of the
// call: n - D and n fall in neighbouring blocks, so it is the larger of the
// maximum from n - D to the end of its block and the maximum from the start
// of n's block to n. Both are running maxima within a block, four lanes
// wide, and the last block's maxima to its end are also the window's new
// entries. No sample-by-sample chain, and a handful of operations per value
// whatever the window's length.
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
    // The window's entries, oldest first.
    double* window = scratch;
    for (int age = -distance; age < 0;) {
        const int index = (writeIndex + age) & halfMask;
        const int stretch = std::min(-age, halfMask + 1 - index);
        std::copy_n(ring + index, stretch, window + distance + age);
        age += stretch;
    }
    if (!inWalkOrder(window, distance))
        return false;
    if (count <= 0)
        return true;
    if (distance == 0) {
        // Each value is taken out as soon as it is pushed.
        answerPeaks(values, values, offsets, 0, count, peaks);
        writeRingAges(ring, writeIndex, 0, count, halfMask, nullptr);
        return true;
    }

    // Running maxima within the blocks [count - kD, count - (k - 1)D); the
    // first block, from 0, may be shorter.
    double* fromStart = scratch + distance;
    double* toEnd = fromStart + count;
    const int firstBlockEnd = count % distance;
    for (int blockEnd = count; blockEnd > 0; blockEnd -= distance) {
        const int blockStart = std::max(0, blockEnd - distance);
        largestFromStart(values, blockStart, blockEnd, fromStart);
        largestToEnd(values, blockStart, blockEnd, toEnd);
    }

    // While n is within the window: the window's entry and the values up to
    // n, which reach back past a short first block to the call's start.
    const int withinWindow = std::min(distance, count);
    if (firstBlockEnd > 0 && firstBlockEnd < withinWindow)
        raiseToAtLeast(window, firstBlockEnd, withinWindow, toEnd[0]);
    answerPeaks(window, fromStart, offsets, 0, withinWindow, peaks);
    // Then D + 1 values, n - D up to n, across two neighbouring blocks.
    answerPeaks(toEnd - distance, fromStart, offsets, distance, count, peaks);

    // The ring as the walk leaves it: the entries taken during the call 0,
    // then the window's entries, each the largest from itself to the newest
    // value (later ages win where a long call wraps the ring). A call
    // shorter than the window keeps its older entries, raised by the call's
    // largest value.
    writeRingAges(ring, writeIndex, -distance, count - distance, halfMask, nullptr);
    if (count < distance) {
        raiseToAtLeast(window, count, distance, toEnd[0]);
        writeRingAges(ring, writeIndex, count - distance, 0, halfMask, window + count);
    }
    writeRingAges(ring, writeIndex, std::max(0, count - distance), count, halfMask,
                  toEnd + std::max(0, count - distance));
    return true;
}

}  // namespace qel
