// Every ring and work buffer of the signal path, allocated once at
// construction for the edition's largest ring so that nothing allocates
// when the host changes the sample rate. At a smaller rate the kernels use
// the front of each ring (masking with N - 1 or N/2 - 1).
//
// Threads: owned by the audio thread; cleared by it on request, or by the
// control thread while the host is not processing (construction, suspend,
// resume).
#pragma once

#include <cstddef>
#include <memory>

#include "ambermill2/SlidingMaximum.h"

namespace qel {

enum class Channel : int { Left = 0, Right = 1 };
enum class Band : int { Low = 0, Mid = 1, High = 2 };

class SignalBuffers {
public:
    // One sub-block of 64 host samples, twice that when oversampled, with
    // room to spare.
    static constexpr std::size_t kWorkBufferSize = 512;

    // largestRingSize: N at the highest rate band (a power of two).
    explicit SignalBuffers(std::size_t largestRingSize);

    std::size_t ringCapacity() const { return fullRingSize; }
    std::size_t halfRingCapacity() const { return fullRingSize / 2; }

    // Full-size rings (N entries): dry and wet paths, and the " FAT "
    // alignment delay.
    double* dry(Channel channel) { return fullRing(FullRing::DryLeft, channel); }
    double* wet(Channel channel) { return fullRing(FullRing::WetLeft, channel); }
    double* alignment(Channel channel) { return fullRing(FullRing::AlignmentLeft, channel); }

    // Half-size rings (N/2 entries): the look-ahead signal and its sliding
    // maximum (single band, and the band sum in multiband mode), and the
    // same per band.
    double* main(Channel channel) { return halfRing(static_cast<int>(channel)); }
    double* peak(Channel channel) { return halfRing(2 + static_cast<int>(channel)); }
    double* bandMain(Band band, Channel channel)
    {
        return halfRing(4 + 2 * static_cast<int>(band) + static_cast<int>(channel));
    }
    double* bandPeak(Band band, Channel channel)
    {
        return halfRing(10 + 2 * static_cast<int>(band) + static_cast<int>(channel));
    }

    double* inputWork(Channel channel) { return workBuffer(static_cast<int>(channel)); }
    double* outputWork(Channel channel) { return workBuffer(2 + static_cast<int>(channel)); }

    // Scratch of the sliding maxima during one kernel call (nothing is kept
    // there between calls): up to kPeakRunSlots windows at once, each with
    // room for more runs than a half-size ring has entries.
    static constexpr int kPeakRunSlots = 8;
    PeakRun* peakRuns(int slot) { return runStorage.get() + static_cast<std::size_t>(slot) * fullRingSize; }
    int peakRunCapacity() const { return static_cast<int>(fullRingSize); }

    // Scratch of slideOrderedWindow for one window at a time during a kernel
    // call (nothing is kept there between calls).
    double* slideScratch() { return slideStorage.get(); }

    // Zeroes every ring and work buffer.
    void clear();

    static constexpr int kFullRingCount = 6;
    static constexpr int kHalfRingCount = 16;
    static constexpr int kWorkBufferCount = 4;

private:
    enum class FullRing : int { DryLeft = 0, WetLeft = 2, AlignmentLeft = 4 };

    double* fullRing(FullRing first, Channel channel)
    {
        return storage.get() +
               static_cast<std::size_t>(static_cast<int>(first) + static_cast<int>(channel)) * fullRingSize;
    }
    double* halfRing(int position)
    {
        return storage.get() + kFullRingCount * fullRingSize +
               static_cast<std::size_t>(position) * (fullRingSize / 2);
    }
    double* workBuffer(int position)
    {
        return storage.get() + kFullRingCount * fullRingSize + kHalfRingCount * (fullRingSize / 2) +
               static_cast<std::size_t>(position) * kWorkBufferSize;
    }
    std::size_t totalSize() const
    {
        return kFullRingCount * fullRingSize + kHalfRingCount * (fullRingSize / 2) +
               kWorkBufferCount * kWorkBufferSize;
    }

    std::size_t fullRingSize;
    std::unique_ptr<double[]> storage;
    std::unique_ptr<PeakRun[]> runStorage;
    std::unique_ptr<double[]> slideStorage;
};

}  // namespace qel
