// The two stereo kernels, linked and unlinked. Each call runs in three
// passes over its samples:
//   1. both channels' DC block and tilt side by side (the instruction set
//      chosen at load picks how wide), into the main rings; what the later
//      passes need is kept per sample;
//   2. the sliding-window maximum and the envelope, the one recursion that
//      stays sample by sample (linked: one detector for both channels);
//   3. the gains, the wet rings, the outputs and the meters, both channels
//      side by side.
// Each pass keeps only its own recursions in flight, so the processor
// overlaps consecutive samples instead of waiting on one long chain per
// sample. Every value is computed as in a single pass, and every ring entry
// is read after the same writes a single pass would have made before it:
// the main ring's look-ahead read is taken in the first pass, right after
// that sample's write. Audio thread.
#include <emmintrin.h>

#include <algorithm>

#include "dsp/InstructionSet.h"
#include "dsp/StereoFrontEnd.h"
#include "pebblemill/PebblemillSignalPath.h"

namespace qel {

// What the first pass leaves per sample.
struct PebblemillSignalPath::StereoEntries {
    StereoPair pre[kSubBlockSize];       // the inputs with the offset, for the meters
    StereoPair delayed[kSubBlockSize];   // the main rings at the read index
    double detected[2][kSubBlockSize];    // the detector inputs, per channel
};

namespace {

StereoPair pairAt(const double* left, const double* right, int32_t index)
{
    return _mm_loadh_pd(_mm_load_sd(left + index), right + index);
}

// value < -1 ? -1 : (value > 1 ? 1 : value), lane by lane (operand order
// as written keeps a NaN where the plain clip keeps it).
StereoPair clippedPair(StereoPair value)
{
    return _mm_max_pd(_mm_set1_pd(-1.0), _mm_min_pd(_mm_set1_pd(1.0), value));
}

// The first pass's per-call inputs and where it writes.
struct EntryPass {
    const double* input[2];
    double* main[2];
    int32_t write;
    int32_t read;
    int32_t ringMask;
    int32_t count;
    double offset;  // the last sample's, before the call
    double detectorScale;
};

template <class FrontEnd>
[[gnu::always_inline]] inline void enterBoth(const EntryPass& pass, const FrontEndStates& states,
                                             const FrontEndCoefficients& coefficients, StereoPair* pre,
                                             StereoPair* delayed, double* detectedLeft,
                                             double* detectedRight) noexcept
{
    FrontEnd front(states, coefficients);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    int32_t write = pass.write;
    int32_t read = pass.read;
    double o = pass.offset;
    for (int32_t i = 0; i < pass.count; ++i) {
        o = -o;
        const StereoPair in = pairAt(pass.input[0], pass.input[1], i) + o;
        pre[i] = in;
        const StereoPair tilted = front.step(in, o).tilted;
        _mm_storel_pd(pass.main[0] + write, tilted);
        _mm_storeh_pd(pass.main[1] + write, tilted);
        const StereoPair detected = _mm_and_pd(magnitude, pass.detectorScale * tilted);
        detectedLeft[i] = detected[0];
        detectedRight[i] = detected[1];
        delayed[i] = pairAt(pass.main[0], pass.main[1], read);
        write = (write + 1) & pass.ringMask;
        read = (read + 1) & pass.ringMask;
    }
    front.storeTo(states);
}

void enterPaired(const EntryPass& pass, const FrontEndStates& states, const FrontEndCoefficients& coefficients,
                 StereoPair* pre, StereoPair* delayed, double* detectedLeft, double* detectedRight) noexcept
{
    enterBoth<PairedFrontEnd>(pass, states, coefficients, pre, delayed, detectedLeft, detectedRight);
}

__attribute__((target("avx2"))) void enterQuad(const EntryPass& pass, const FrontEndStates& states,
                                               const FrontEndCoefficients& coefficients, StereoPair* pre,
                                               StereoPair* delayed, double* detectedLeft,
                                               double* detectedRight) noexcept
{
    enterBoth<QuadFrontEnd>(pass, states, coefficients, pre, delayed, detectedLeft, detectedRight);
}

}  // namespace

void PebblemillSignalPath::enterStereo(int32_t count, const ChainConstants& k, StereoEntries& entries)
{
    ChannelState& left = channels[0];
    ChannelState& right = channels[1];
    const EntryPass pass{{inputWork(0), inputWork(1)},
                         {left.main.data(), right.main.data()},
                         write,
                         read,
                         ringMask,
                         count,
                         denormalOffset,
                         kDetectorScale};
    const FrontEndStates states{left.dcBlock, right.dcBlock, left.tilt, right.tilt};
    const FrontEndCoefficients coefficients{k.dcBlock, k.lowSplit, k.highSplit, k.lowAdjustGain - 1.0,
                                            k.highAdjustGain - 1.0};
    if (activeInstructionSet() == InstructionSet::avx2Fma)
        enterQuad(pass, states, coefficients, entries.pre, entries.delayed, entries.detected[0],
                  entries.detected[1]);
    else
        enterPaired(pass, states, coefficients, entries.pre, entries.delayed, entries.detected[0],
                    entries.detected[1]);
}

// Linked, the louder channel's detector input drives the left chain.
template <bool Linked>
void PebblemillSignalPath::detectStereo(ChannelState& chain, int32_t count, const double* const detected[2],
                                        double* envelopes, const ChainConstants& k) const
{
    int32_t writeAt = write;
    int32_t readAt = read;
    double o = denormalOffset;
    double envelope = chain.envelope;
    for (int32_t i = 0; i < count; ++i) {
        o = -o;
        const double detector = Linked ? std::max(detected[0][i], detected[1][i]) : detected[0][i];
        const double peak = slidingPeak(chain.peak, writeAt, readAt, detector, o);
        envelope = envelopeStep(envelope, peak, k.attackCoef, k.releaseCoef);
        envelopes[i] = envelope;
        writeAt = (writeAt + 1) & ringMask;
        readAt = (readAt + 1) & ringMask;
    }
    chain.envelope = envelope;
}

template <bool Linked, bool RoundKnee>
void PebblemillSignalPath::leaveStereo(int32_t count, const StereoEntries& entries,
                                       const double* const envelopes[2], const ChainConstants& k,
                                       const MeterConstants& m)
{
    double* wet[2] = {channels[0].wet.data(), channels[1].wet.data()};
    double* out[2] = {outputWork(0), outputWork(1)};
    double o = denormalOffset;
    for (int32_t i = 0; i < count; ++i) {
        o = -o;
        StereoPair gain;
        if constexpr (Linked) {
            const double shared = gainFor<RoundKnee>(envelopes[0][i], k);
            gain = StereoPair{shared, shared};
        } else {
            gain = StereoPair{gainFor<RoundKnee>(envelopes[0][i], k), gainFor<RoundKnee>(envelopes[1][i], k)};
        }
        const StereoPair wetSample = clippedPair(entries.delayed[i] * gain);
        _mm_storel_pd(wet[0] + read, wetSample);
        _mm_storeh_pd(wet[1] + read, wetSample);
        advance();
        const StereoPair output = pairAt(wet[0], wet[1], write) * k.outputGain;
        _mm_storel_pd(out[0] + i, output);
        _mm_storeh_pd(out[1] + i, output);
        if (m.running) {
            for (int side = 0; side < 2; ++side)
                meterSample(side, entries.pre[i][side], output[side], std::fabs(gain[side]) / k.smallSignalGain,
                            o, m);
        }
    }
    denormalOffset = o;
}

// One detector, one envelope and one gain for both channels (the left
// channel's), so the stereo image holds under compression.
void PebblemillSignalPath::runStereoLinked(int32_t count, const ChainConstants& k, const MeterConstants& m)
{
    StereoEntries entries;
    enterStereo(count, k, entries);
    const double* const detected[2] = {entries.detected[0], entries.detected[1]};
    double envelopes[kSubBlockSize];
    detectStereo<true>(channels[0], count, detected, envelopes, k);
    const double* const envelopeOf[2] = {envelopes, envelopes};
    if (k.kneeMode == 0)
        leaveStereo<true, false>(count, entries, envelopeOf, k, m);
    else
        leaveStereo<true, true>(count, entries, envelopeOf, k, m);
}

void PebblemillSignalPath::runStereoUnlinked(int32_t count, const ChainConstants& k, const MeterConstants& m)
{
    StereoEntries entries;
    enterStereo(count, k, entries);
    double envelopes[2][kSubBlockSize];
    for (int side = 0; side < 2; ++side) {
        const double* const detected[2] = {entries.detected[side], nullptr};
        detectStereo<false>(channels[static_cast<std::size_t>(side)], count, detected, envelopes[side], k);
    }
    const double* const envelopeOf[2] = {envelopes[0], envelopes[1]};
    if (k.kneeMode == 0)
        leaveStereo<false, false>(count, entries, envelopeOf, k, m);
    else
        leaveStereo<false, true>(count, entries, envelopeOf, k, m);
}

}  // namespace qel
