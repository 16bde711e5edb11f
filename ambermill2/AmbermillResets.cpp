// The engine's reset operations and the requests through which other
// threads ask the audio thread for them.
#include "ambermill2/Ambermill.h"
#include "dsp/Envelope.h"

namespace qel {

namespace {

int wrapIndex(int index, int size) { return ((index % size) + size) % size; }

}  // namespace

void Ambermill::serviceResetRequests()
{
    const uint32_t requests = pendingResets.exchange(0, std::memory_order_relaxed);
    if (requests != 0)
        carryOutResets(requests);
}

void Ambermill::carryOutResets(uint32_t requests)
{
    if (requests & kRerateFilters)
        rerateFilters();
    if (requests & kRetuneMeterFilters)
        retuneMeterFilters();
    if (requests & kResetDetectors)
        resetDetectors();
    if (requests & kClearRings)
        clearRings();
    if (requests & kResetOversamplers)
        resetOversamplers();
    if (requests & kRealignReadIndices)
        realignReadIndices();
}

void Ambermill::clearRings()
{
    engine.overFlagLeft = 0.0f;
    engine.overFlagRight = 0.0f;
    buffers.clear();
}

void Ambermill::resetDetectors()
{
    kernel.envelopes.fill(kEnvelopeRest);
    kernel.dcBlocks.fill(DcBlockState{});
    kernel.tilt.fill(TiltState{});
    for (BiquadFilter& filter : detectorFilters) {
        filter.design();
        filter.clearState();
    }
}

void Ambermill::resetOversamplers()
{
    // An edition without the twice-rate mode never runs its oversamplers.
    if (!editionInUse.hasOversampling)
        return;
    oversamplerLeft.reset();
    oversamplerRight.reset();
}

void Ambermill::resetRingIndices()
{
    const int ringSize = getRingSize();
    const int halfSize = getHalfRingSize();
    const int lookAhead = engine.lookAheadSamples;
    const int bandLookAhead = engine.bandLookAheadSamples;
    kernel.dryIndex = ringSize - 1;
    kernel.peakWriteIndex = wrapIndex(ringSize - 1, halfSize);
    kernel.peakReadIndex = wrapIndex(ringSize - 2 - lookAhead, halfSize);
    kernel.bandReadIndex = wrapIndex(ringSize - 2 - bandLookAhead, halfSize);
    kernel.wetReadIndex = engine.modeValue < 0.5 ? wrapIndex(lookAhead + 1, ringSize)
                                                 : wrapIndex(lookAhead + bandLookAhead + 2, ringSize);
    kernel.alignmentIndex = ringSize - 1;
}

void Ambermill::realignReadIndices()
{
    // The read indices trail the write indices by the look-ahead lengths, so
    // that dry and wet paths still leave N - 1 samples after they entered.
    const int ringSize = getRingSize();
    const int halfSize = getHalfRingSize();
    const int lookAhead = engine.lookAheadSamples;
    const int bandLookAhead = engine.bandLookAheadSamples;
    const int peakWrite = kernel.peakWriteIndex;
    kernel.peakReadIndex = wrapIndex(peakWrite - lookAhead + halfSize - 1, halfSize);
    kernel.bandReadIndex = wrapIndex(peakWrite - bandLookAhead + halfSize - 1, halfSize);
    kernel.wetReadIndex = engine.modeValue < 0.5
                              ? wrapIndex(kernel.dryIndex + lookAhead + 2, ringSize)
                              : wrapIndex(kernel.dryIndex + lookAhead + bandLookAhead + 3, ringSize);
}

void Ambermill::rerateFilters()
{
    const double rateHz = engine.filterRateHz;
    for (BiquadFilter& filter : detectorFilters)
        filter.setSampleRate(rateHz);
    for (BiquadFilter* meter : {&meterFilterLeft, &meterFilterRight}) {
        meter->setSampleRate(rateHz);
        meter->design();
        meter->settleAt(meterRestLevel());
    }
}

void Ambermill::retuneMeterFilters()
{
    // A second-order low-pass at 700 / (VU time in ms) Hz gives the needle
    // its integration time.
    const double frequencyHz = 700.0 / engine.vuTimeMs;
    for (BiquadFilter* meter : {&meterFilterLeft, &meterFilterRight}) {
        meter->setFrequency(frequencyHz);
        meter->design();
        meter->settleAt(meterRestLevel());
    }
}

// Where a needle rests with nothing to show: no gain reduction reads 1 (a
// 0 would show full reduction until music moves it), the levels read 0.
double Ambermill::meterRestLevel() const { return engine.meterSource == 1 ? 1.0 : 0.0; }

void Ambermill::restMeterReadings()
{
    const auto rest = static_cast<float>(meterRestLevel());
    engine.meterLeft = rest;
    engine.meterRight = rest;
    meterFilterLeft.settleAt(rest);
    meterFilterRight.settleAt(rest);
    engine.overRunLeft = 0.0f;
    engine.overRunRight = 0.0f;
}

}  // namespace qel
