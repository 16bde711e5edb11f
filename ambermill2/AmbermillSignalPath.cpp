// The signal path's construction and its reset operations. The sub-block
// step is in AmbermillProcess.cpp beside the block loop.
#include "ambermill2/AmbermillSignalPath.h"

#include "dsp/Envelope.h"

namespace qel {

namespace {

// Detector smoothing sections, Q 0.5, in member order (Hz). The kernels pair
// them as fast/slow sections per band and channel.
std::array<BiquadFilter, 16> makeDetectorFilters()
{
    constexpr double rate = 44100.0;
    constexpr double q = 0.5;
    return {BiquadFilter(rate, 50.0, q),  BiquadFilter(rate, 200.0, q), BiquadFilter(rate, 1000.0, q),
            BiquadFilter(rate, 200.0, q), BiquadFilter(rate, 5.0, q),   BiquadFilter(rate, 20.0, q),
            BiquadFilter(rate, 100.0, q), BiquadFilter(rate, 20.0, q),  BiquadFilter(rate, 200.0, q),
            BiquadFilter(rate, 200.0, q), BiquadFilter(rate, 200.0, q), BiquadFilter(rate, 200.0, q),
            BiquadFilter(rate, 20.0, q),  BiquadFilter(rate, 20.0, q),  BiquadFilter(rate, 20.0, q),
            BiquadFilter(rate, 20.0, q)};
}

// VU ballistics start at 2 Hz at 44100 Hz until the rate and the VU time
// setting arrive.
constexpr double kMeterFilterRate = 44100.0;
constexpr double kMeterFilterHz = 2.0;
constexpr double kMeterFilterQ = 0.583;

int wrapIndex(int index, int size) { return ((index % size) + size) % size; }

}  // namespace

AmbermillSignalPath::AmbermillSignalPath(const Edition& editionInUse, EngineControls& engineControls)
    : edition(editionInUse), controls(engineControls),
      buffers(static_cast<std::size_t>(editionInUse.largestRingSize())),
      meterFilterLeft(kMeterFilterRate, kMeterFilterHz, kMeterFilterQ),
      meterFilterRight(kMeterFilterRate, kMeterFilterHz, kMeterFilterQ),
      detectorFilters(makeDetectorFilters())
{
}

void AmbermillSignalPath::resetToSilence(int ringSize, int halfRingSize)
{
    resetRingIndices(ringSize, halfRingSize);
    clearRings();
    resetDetectors();
    resetOversamplers();
    restMeterReadings();
    kernel.processOffLevels = {};
}

void AmbermillSignalPath::clearRings()
{
    controls.overFlagLeft = 0.0f;
    controls.overFlagRight = 0.0f;
    buffers.clear();
}

void AmbermillSignalPath::resetDetectors()
{
    kernel.envelopes.fill(kEnvelopeRest);
    kernel.dcBlocks.fill(DcBlockState{});
    kernel.tilt.fill(TiltState{});
    for (BiquadFilter& filter : detectorFilters) {
        filter.design();
        filter.clearState();
    }
}

void AmbermillSignalPath::resetOversamplers()
{
    // An edition without the twice-rate mode never runs its oversamplers.
    if (!edition.hasOversampling)
        return;
    oversamplerLeft.reset();
    oversamplerRight.reset();
}

void AmbermillSignalPath::resetRingIndices(int ringSize, int halfRingSize)
{
    const int lookAhead = controls.lookAheadSamples;
    const int bandLookAhead = controls.bandLookAheadSamples;
    kernel.dryIndex = ringSize - 1;
    kernel.peakWriteIndex = wrapIndex(ringSize - 1, halfRingSize);
    kernel.peakReadIndex = wrapIndex(ringSize - 2 - lookAhead, halfRingSize);
    kernel.bandReadIndex = wrapIndex(ringSize - 2 - bandLookAhead, halfRingSize);
    kernel.wetReadIndex = controls.modeValue < 0.5 ? wrapIndex(lookAhead + 1, ringSize)
                                                   : wrapIndex(lookAhead + bandLookAhead + 2, ringSize);
    kernel.alignmentIndex = ringSize - 1;
}

void AmbermillSignalPath::realignReadIndices(int ringSize, int halfRingSize)
{
    // So that dry and wet paths still leave N - 1 samples after they entered.
    const int lookAhead = controls.lookAheadSamples;
    const int bandLookAhead = controls.bandLookAheadSamples;
    const int peakWrite = kernel.peakWriteIndex;
    kernel.peakReadIndex = wrapIndex(peakWrite - lookAhead + halfRingSize - 1, halfRingSize);
    kernel.bandReadIndex = wrapIndex(peakWrite - bandLookAhead + halfRingSize - 1, halfRingSize);
    kernel.wetReadIndex = controls.modeValue < 0.5
                              ? wrapIndex(kernel.dryIndex + lookAhead + 2, ringSize)
                              : wrapIndex(kernel.dryIndex + lookAhead + bandLookAhead + 3, ringSize);
}

void AmbermillSignalPath::rerateFilters(double rateHz)
{
    for (BiquadFilter& filter : detectorFilters)
        filter.setSampleRate(rateHz);
    for (BiquadFilter* meter : {&meterFilterLeft, &meterFilterRight}) {
        meter->setSampleRate(rateHz);
        meter->design();
        meter->settleAt(meterRestLevel());
    }
}

void AmbermillSignalPath::retuneMeterFilters(double frequencyHz)
{
    for (BiquadFilter* meter : {&meterFilterLeft, &meterFilterRight}) {
        meter->setFrequency(frequencyHz);
        meter->design();
        meter->settleAt(meterRestLevel());
    }
}

// Where a needle rests with nothing to show: no gain reduction reads 1 (a
// 0 would show full reduction until music moves it), the levels read 0.
double AmbermillSignalPath::meterRestLevel() const { return controls.meterSource == 1 ? 1.0 : 0.0; }

void AmbermillSignalPath::restMeterReadings()
{
    const auto rest = static_cast<float>(meterRestLevel());
    controls.meterLeft = rest;
    controls.meterRight = rest;
    meterFilterLeft.settleAt(rest);
    meterFilterRight.settleAt(rest);
    controls.overRunLeft = 0.0f;
    controls.overRunRight = 0.0f;
}

}  // namespace qel
