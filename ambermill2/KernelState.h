// The state the kernels own and only the audio thread touches while the host
// processes: ring indices, envelopes and the recursion states of the DC block
// and band split. The reset operations set it while the host does not
// process, or on the audio thread when another thread asked for a reset.
#pragma once

#include <array>

namespace qel {

// One direct-form section's history plus its own anti-denormal value.
struct SectionState {
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    double antiDenormal = 1e-8;
};

// The two direct-form-II split sections of one channel (low split, high
// split), their histories and last outputs.
struct TiltState {
    double lowW1 = 0.0;
    double lowW2 = 0.0;
    double lowOut = 0.0;
    double highW1 = 0.0;
    double highW2 = 0.0;
    double highOut = 0.0;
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

    // Detector envelopes: single band (and band sum) left and right, then
    // low, mid and high band left and right. Never below 1e-6 once running.
    std::array<double, 8> envelopes{};
    // DC block left and right, band split left and right.
    std::array<SectionState, 4> sections{};
    std::array<TiltState, 2> tilt{};
    // Smoothed input and reference levels of the pass-through kernel's PPM
    // gain-reduction meter, left and right.
    std::array<double, 4> processOffLevels{};

    // Engine-wide anti-denormal offset; flips sign once per processed sample.
    double denormalOffset = 1e-16;
};

}  // namespace qel
