// The Ambermill detectors: the envelope step with its automatic release,
// driven by a fast and a slow smoothing section per detector, and which
// sections each detector uses. Audio thread.
#pragma once

#include "dsp/BiquadPair.h"
#include "dsp/Envelope.h"

namespace qel {

// How the automatic release speeds up when the fast detector section runs
// above the slow one (a transient has passed) and slows down on sustained
// material: the release coefficient is multiplied by
// (gain·ratio/(ratio + 1) + floor)·multiplier·scale, with
// ratio = ratioScale·fast/(slow + 1e-6).
struct AutoReleaseShape {
    double ratioScale;
    double gain;
    double floor;
    double multiplier;
};

// Single band: the mono and linked chains and the unlinked right chain
// share one shape; the unlinked left chain releases a little faster, so an
// identical signal on both sides leaves them slightly apart.
inline constexpr AutoReleaseShape kSingleBandRelease{0.18, 3.0, 0.1, 1.4};
inline constexpr AutoReleaseShape kUnlinkedLeftRelease{0.18, 4.0, 0.1, 1.4};
// Multiband: every band, except the linked kernel's high band, which never
// slows down quite as far.
inline constexpr AutoReleaseShape kBandRelease{0.15, 2.0, 0.1, 1.5};
inline constexpr AutoReleaseShape kLinkedHighBandRelease{0.15, 2.0, 0.15, 1.5};
// The multiband second stage (" BrickWall " only).
inline constexpr AutoReleaseShape kSecondStageRelease{0.2, 4.0, 0.1, 1.3};

// The single-band and band-sum detectors run 0.1 dB hot, so limited peaks
// settle just below the ceiling rather than on it.
inline constexpr double kDetectorScale = 1.0115795;

// The envelope step of detectorEnvelopeStep once the fast and slow
// sections have stepped on the window peak (their outputs in `smoothed`,
// read only with the automatic release).
template <bool AutoRelease>
inline double detectorEnvelopeAfter(double e, double windowPeak, [[maybe_unused]] BiquadPair::Lanes smoothed,
                                    double attackCoef, double releaseCoef,
                                    [[maybe_unused]] const AutoReleaseShape& shape,
                                    [[maybe_unused]] double scale) noexcept
{
    double release = releaseCoef;
    if constexpr (AutoRelease) {
        const double fast = smoothed[0];
        const double slow = smoothed[1];
        const double ratio = shape.ratioScale * fast / (slow + 1e-6);
        release = releaseCoef * (shape.gain * ratio / (ratio + 1.0) + shape.floor) * shape.multiplier * scale;
    }
    return envelopeStep(e, windowPeak, attackCoef, release);
}

// One envelope step on the window peak. The fast and slow detector
// sections run on every sample, whether the automatic release reads them or
// not, so that switching it on finds them settled. scale is 1 except in the
// linked single-band kernel (multiplying by 1 leaves the value unchanged).
template <bool AutoRelease>
inline double detectorEnvelopeStep(double e, double windowPeak, BiquadPair& sections, double attackCoef,
                                   double releaseCoef, const AutoReleaseShape& shape, double scale) noexcept
{
    // Lane 0 is the fast section, lane 1 the slow one.
    const BiquadPair::Lanes smoothed = sections.processSample(windowPeak);
    return detectorEnvelopeAfter<AutoRelease>(e, windowPeak, smoothed, attackCoef, releaseCoef, shape, scale);
}

// Which of the sixteen detector sections each detector uses, as fast/slow
// pairs: the left chain (also mono and linked) has per-band sections of its
// own; the right chain of the unlinked kernels runs every band at 200/20 Hz.
struct DetectorPair {
    int fast;
    int slow;
};

// Single band and multiband second stage, left and right.
inline constexpr DetectorPair kSumDetectors[2] = {{3, 7}, {8, 12}};
// Low, mid and high band, left then right.
inline constexpr DetectorPair kBandDetectors[2][3] = {{{0, 4}, {1, 5}, {2, 6}},
                                                      {{9, 13}, {10, 14}, {11, 15}}};

}  // namespace qel
