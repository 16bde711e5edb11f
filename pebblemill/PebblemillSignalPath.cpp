// The rings, filter states and envelopes of the signal path, their resets,
// and the four kernels. Audio thread, apart from the resets (see
// PebblemillSignalPath.h).
#include "pebblemill/PebblemillSignalPath.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

// VU ballistics: a second-order low-pass, 3 Hz until the VU time arrives.
constexpr double kMeterFilterRateHz = 44100.0;
constexpr double kMeterFilterHz = 3.0;
constexpr double kMeterFilterQ = 0.583;


double clipped(double value) { return value < -1.0 ? -1.0 : (value > 1.0 ? 1.0 : value); }

}  // namespace

PebblemillSignalPath::PebblemillSignalPath(PebblemillControls& sharedControls)
    : controls(sharedControls), meterFilters{BiquadFilter(kMeterFilterRateHz, kMeterFilterHz, kMeterFilterQ),
                                             BiquadFilter(kMeterFilterRateHz, kMeterFilterHz, kMeterFilterQ)}
{
}

void PebblemillSignalPath::setRingSize(int32_t size)
{
    // Only three sizes exist: up to 64 gives 64, 65 to 128 gives 128, anything larger gives 256.
    // For example, 100 becomes 128 and 129 becomes 256. A zero or negative size becomes 64.
    const int32_t chosen = size <= 64 ? 64 : (size <= 128 ? 128 : kLargestRingSize);
    ringMask = chosen - 1;
    // Masking each index with the new mask keeps the write-to-read gap the same modulo the new
    // size, so the look-ahead survives a shrink.
    write &= ringMask;
    read &= ringMask;
}

void PebblemillSignalPath::resetIndices(int32_t lookAheadSamples)
{
    write = ringMask;
    // For example, with M = 64 and L = 10, write is 63 and read is 52, which is L + 1 = 11 behind.
    read = (ringMask - 1 - lookAheadSamples) & ringMask;
}

void PebblemillSignalPath::realignReadIndex(int32_t lookAheadSamples)
{
    read = (write - lookAheadSamples - 1) & ringMask;
}

void PebblemillSignalPath::clearRings()
{
    for (ChannelState& channel : channels) {
        channel.main.fill(0.0);
        channel.peak.fill(0.0);
        channel.wet.fill(0.0);
        channel.dry.fill(0.0);
    }
    for (auto& buffer : work)
        buffer.fill(0.0);
    // Besides the rings, this also zeroes the over state the editor reads from the shared
    // controls. Resetting only the rings would leave a stale over flag lit.
    overRuns = {};
    controls.overRunLeft = 0.0f;
    controls.overRunRight = 0.0f;
    controls.overFlagLeft = 0.0f;
    controls.overFlagRight = 0.0f;
}

void PebblemillSignalPath::resetStates()
{
    for (ChannelState& channel : channels) {
        channel.dcBlock = {};
        channel.tilt = {};
        channel.envelope = kEnvelopeRest;
    }
    for (BiquadFilter& filter : meterFilters)
        filter.clearState();
}

PebblemillSignalPath::ChainConstants PebblemillSignalPath::loadChainConstants() const
{
    // Because the controls are read once per call, a change made by another thread takes effect
    // only at the next sub-block boundary. That is at most 64 samples late.
    return ChainConstants{
        controls.dcBlockCoefs.load(),
        controls.lowSplitCoefs.load(),
        controls.highSplitCoefs.load(),
        controls.lowAdjustGain,
        controls.highAdjustGain,
        controls.attackCoef,
        controls.releaseCoef,
        controls.driveGain,
        CurveShape::of(controls.kneeShape),
        controls.kneeMode,
        controls.outputGain,
        controls.smallSignalGain,
    };
}

double PebblemillSignalPath::tilt(ChannelState& channel, double input, double offset,
                                  const ChainConstants& k) const
{
    const double y = dcBlockStep(channel.dcBlock, k.dcBlock, input, offset);
    return tiltStep(channel.tilt, k.lowSplit, k.highSplit, k.lowAdjustGain - 1.0, k.highAdjustGain - 1.0, y,
                    offset);
}

double PebblemillSignalPath::gainFor(double envelope, const ChainConstants& k)
{
    // A knee mode of 0 takes the hard-knee curve, and any other value takes the round one.
    return k.kneeMode == 0 ? gainFor<false>(envelope, k) : gainFor<true>(envelope, k);
}

void PebblemillSignalPath::run(Kernel kernel, int32_t count, bool averageMonoInput) noexcept
{
    // The clamp does two things: a negative count runs no samples, and a count above 64 cannot
    // overrun the 64-entry work buffers.
    count = std::clamp(count, 0, kSubBlockSize);
    const MeterConstants m = loadMeterConstants();
    if (kernel == Kernel::PassThrough) {
        runPassThrough(count, m);
    } else {
        const ChainConstants k = loadChainConstants();
        if (kernel == Kernel::Mono)
            runMono(count, averageMonoInput, k, m);
        else if (kernel == Kernel::StereoUnlinked)
            runStereoUnlinked(count, k, m);
        else
            runStereoLinked(count, k, m);
    }
    // The meters are published once per sub-block, and only while the editor is open.
    if (m.running)
        publishMeters();
}

void PebblemillSignalPath::runPassThrough(int32_t count, const MeterConstants& m)
{
    ChannelState& left = channels[0];
    ChannelState& right = channels[1];
    const double* inLeft = inputWork(0);
    const double* inRight = inputWork(1);
    double* outLeft = outputWork(0);
    double* outRight = outputWork(1);
    for (int32_t i = 0; i < count; ++i) {
        // The offset alternates between +1e-16 and -1e-16 from one sample to the next.
        const double o = denormalOffset = -denormalOffset;
        const double preLeft = inLeft[i] + o;
        const double preRight = inRight[i] + o;
        // The sample is stored at write, the indices advance, and then the slot at the new write
        // is read. That slot was written M - 1 samples earlier, for example 63 when M = 64. This
        // matches the compressing kernels' delay, so switching Process keeps the output in time.
        left.dry[static_cast<std::size_t>(write)] = preLeft;
        right.dry[static_cast<std::size_t>(write)] = preRight;
        advance();
        outLeft[i] = left.dry[static_cast<std::size_t>(write)];
        outRight[i] = right.dry[static_cast<std::size_t>(write)];
        if (m.running) {
            meterSample(0, preLeft, outLeft[i], 1.0, o, m);
            meterSample(1, preRight, outRight[i], 1.0, o, m);
        }
    }
}

void PebblemillSignalPath::runMono(int32_t count, bool averageInput, const ChainConstants& k,
                                   const MeterConstants& m)
{
    ChannelState& chain = channels[0];
    const double* inLeft = inputWork(0);
    const double* inRight = inputWork(1);
    double* outLeft = outputWork(0);
    double* outRight = outputWork(1);
    for (int32_t i = 0; i < count; ++i) {
        const double o = denormalOffset = -denormalOffset;
        // When the two inputs are averaged, the offset is halved along with the sum.
        const double input = averageInput ? (inLeft[i] + o + inRight[i]) * 0.5 : inLeft[i] + o;
        const double tilted = tilt(chain, input, o, k);
        chain.main[static_cast<std::size_t>(write)] = tilted;
        // The window runs from read to write, so the peak at read covers the L samples that follow
        // it.
        const double peak = slidingPeak(chain.peak, write, read, std::fabs(kDetectorScale * tilted), o);
        chain.envelope = envelopeStep(chain.envelope, peak, k.attackCoef, k.releaseCoef);
        const double gain = gainFor(chain.envelope, k);
        // The gain is applied to the tilted sample L + 1 behind write, so it already reflects the
        // peaks ahead of that sample. The clip bounds the wet value to [-1, 1]. After the output
        // gain, the result is therefore never above the output gain in magnitude.
        chain.wet[static_cast<std::size_t>(read)] =
            clipped(chain.main[static_cast<std::size_t>(read)] * gain);
        advance();
        // After the advance, this slot holds the wet value whose input entered M - 1 samples ago.
        // Through the main and wet rings, that delay holds for any L.
        const double output = chain.wet[static_cast<std::size_t>(write)] * k.outputGain;
        outLeft[i] = output;
        outRight[i] = output;
        if (m.running) {
            // The gain meter sees the gain relative to the small-signal gain.
            const double gainView = std::fabs(gain) / k.smallSignalGain;
            // The mono input already carries this sample's offset: the PPM
            // input view adds none of its own.
            const double meterOffset = !m.vu && m.source == 0 ? 0.0 : o;
            meterSample(0, input, output, gainView, meterOffset, m);
            meterSample(1, input, output, gainView, meterOffset, m);
        }
    }
}

}  // namespace qel
