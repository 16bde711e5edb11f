// The state the kernels own and only the audio thread touches while the host
// processes: ring indices, envelopes, the recursion states of the DC block
// and band split, and the pass-through kernel's meter levels. The reset
// operations set it while the host does not process, or on the audio thread
// when another thread asked for a reset.
#pragma once

#include <array>

#include "dsp/DcBlockAndTilt.h"

namespace qel {

// Positions of the envelopes array: the single-band envelope (also the
// multiband second stage's) per channel, then the three band envelopes
// (low, mid, high) of the left chain and of the right chain.
enum EnvelopeSlot : int {
    kSumEnvelopeLeft = 0,
    kSumEnvelopeRight = 1,
    kBandEnvelopesLeft = 2,
    kBandEnvelopesRight = 5,
};

// Positions of the pass-through kernel's meter levels.
enum ProcessOffLevel : int {
    kInputLevelLeft = 0,
    kInputLevelRight = 1,
    kReferenceLevelLeft = 2,
    kReferenceLevelRight = 3,
};

struct KernelState {
    // Ring indices: dry index and wet read index (mod N); peak write, peak
    // read and band read (mod N/2); the " FAT " alignment ring's index (mod N).
    int dryIndex = 0;
    int wetReadIndex = 0;
    int peakWriteIndex = 0;
    int peakReadIndex = 0;
    int bandReadIndex = 0;
    int alignmentIndex = 0;

    // Detector envelopes (EnvelopeSlot). Never below 1e-6 once running.
    std::array<double, 8> envelopes{};
    // DC block, left and right.
    std::array<DcBlockState, 2> dcBlocks{};
    // Tilt and band split, left and right.
    std::array<TiltState, 2> tilt{};
    // Smoothed input and reference levels of the pass-through kernel's PPM
    // gain-reduction meter (ProcessOffLevel).
    std::array<double, 4> processOffLevels{};

    // Engine-wide anti-denormal offset; flips sign once per processed sample.
    double denormalOffset = 1e-16;
    // Rate the current sub-block's kernel runs at, Hz (twice the host rate
    // with " FAT "). Set by the block loop before each kernel call.
    double processingRateHz = 44100.0;
};

}  // namespace qel
