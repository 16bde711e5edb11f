// Ambermill's signal path: the rings and work buffers, the states the
// kernels keep, the detector and meter sections and the oversamplers of both
// channels; the sub-block step from the input work buffers to the output
// work buffers (twice-rate stage or its matching delay, the kernel the
// switches select, the meters, the final clip); and the reset operations
// that bring any of it back to silence. The engine owns one, reads the host's
// samples into it and keeps the reset requests of other threads.
//
// Threads: everything here belongs to the audio thread. The reset
// operations are called by the audio thread (at a sub-block boundary, on
// another thread's request) or by the control thread while the host does
// not process (construction, suspend, resume, a rate change).
#pragma once

#include <array>
#include <cstddef>

#include "ambermill2/Edition.h"
#include "ambermill2/EngineControls.h"
#include "ambermill2/KernelContext.h"
#include "ambermill2/KernelState.h"
#include "ambermill2/SignalBuffers.h"
#include "dsp/BiquadFilter.h"
#include "dsp/Oversampler2x.h"

namespace qel {

class AmbermillSignalPath {
public:
    // Sized for the edition's largest ring; the kernels read their switches
    // and coefficients from controls and leave the meters there.
    AmbermillSignalPath(const Edition& edition, EngineControls& controls);

    // One sub-block of count host samples per channel (at most 64).
    double* inputWork(Channel channel) { return buffers.inputWork(channel); }
    double* outputWork(Channel channel) { return buffers.outputWork(channel); }

    // Runs count host samples from the input to the output work buffers at
    // hostRate, ringSize being the edition's ring size for it.
    void run(int count, int ringSize, double hostRate) noexcept;
    // End of a host block: a run that reached the over threshold becomes the
    // side's over flag.
    void finishBlock() noexcept;

    // Everything from silence, for ring sizes N and N/2: rings, write
    // indices, envelopes, filter histories, oversamplers, meters. The read
    // indices follow once the look-ahead is known (realignReadIndices).
    void resetToSilence(int ringSize, int halfRingSize);

    // The single resets, carried out on request.
    void clearRings();  // rings and work buffers, and the over flags
    void resetDetectors();
    void resetOversamplers();
    void resetRingIndices(int ringSize, int halfRingSize);
    // The read indices trail the write indices by the look-ahead lengths.
    void realignReadIndices(int ringSize, int halfRingSize);
    // Detector and meter sections to the filter rate (the meter sections
    // settled at the rest).
    void rerateFilters(double rateHz);
    // The VU sections to the integration frequency, settled at the rest.
    void retuneMeterFilters(double frequencyHz);
    // Meter readings and VU sections where the meter source rests (1 for
    // the gain reduction, 0 for levels); over runs to 0.
    void restMeterReadings();

    // What the tests look at.
    KernelState& kernelState() { return kernel; }
    const KernelState& kernelState() const { return kernel; }
    SignalBuffers& signalBuffers() { return buffers; }
    BiquadFilter& meterFilter(Channel channel)
    {
        return channel == Channel::Left ? meterFilterLeft : meterFilterRight;
    }
    BiquadFilter& detectorFilter(std::size_t position) { return detectorFilters[position]; }

private:
    // The " FAT " alignment delay on count twice-rate samples of both input
    // work buffers.
    void alignTwiceRate(int count, int ringSize);
    // Runs the kernel the switches select on the work buffers.
    void runKernel(int count, int ringSize);
    // Feeds the kernel's last sub-block to the meters; offsetBefore is the
    // engine offset before the kernel ran.
    void updateMeters(int count, double offsetBefore, bool passThrough);
    double meterRestLevel() const;

    const Edition& edition;
    EngineControls& controls;
    KernelState kernel;
    SignalBuffers buffers;
    MeterFeed meterFeed{};
    BiquadFilter meterFilterLeft;
    BiquadFilter meterFilterRight;
    Oversampler2x oversamplerLeft;
    Oversampler2x oversamplerRight;
    std::array<BiquadFilter, 16> detectorFilters;
};

}  // namespace qel
