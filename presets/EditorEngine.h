// The one interface an editor reads its engine through, the same for every
// product: parameter values and display values, typed value entry, the
// latency readouts, the meters and over lamps, and the flag that tells the
// kernels an editor is showing them.
//
// Threads: an editor calls these on its user-interface thread. The meter
// values and over flags are written by the audio thread and read here
// without a lock; the parameter operations may run at the same time as
// set-parameter on any other thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsp/MeterReadings.h"

namespace qel {

// One look at the meters: both levels (linear, 1.0 full scale or no gain
// reduction) and whether each side has had an over since the last look.
struct MeterFrame {
    float left = 0.0f;
    float right = 0.0f;
    bool overLeft = false;
    bool overRight = false;
};

class EditorEngine {
public:
    virtual ~EditorEngine() = default;

    // The normalised value of any index, host parameter or not, as the
    // controls show it.
    virtual float getParameter(int32_t index) = 0;
    // The value in the unit the editor's readouts and hover counter show
    // (dB, %, Hz, ms, a factor, samples); 0 for an index without one.
    virtual float getDisplayValue(int32_t index) = 0;
    // Typed value entry: the text the entry field opens with, and the
    // normalised value a typed text stands for (clamped to 0..1). Both
    // answer false for an index that takes no typed value.
    virtual bool getValueEntryText(int32_t index, char* text, std::size_t capacity) = 0;
    virtual bool valueFromEntry(int32_t index, const char* text, float* normalised) = 0;
    // The latency the host was told, in ms at the host rate and in samples.
    virtual float getLatencyMs() = 0;
    virtual int32_t getLatencySamples() = 0;
    // The kernels feed the meters and count overs only while this is set.
    virtual void setEditorOpen(bool open) = 0;
    // A click on the latency readouts: the engine tells the host its latency
    // again. Editor thread; an engine without the need answers true.
    virtual bool latencyChanged() { return true; }

    // Reads both meters and takes the over flags, clearing them. Each flag is
    // read and cleared in one step, so an over the audio thread flags while
    // the editor looks is shown at the next look instead of being lost.
    MeterFrame takeMeters()
    {
        MeterReadings& readings = meterReadings();
        MeterFrame frame;
        frame.left = readings.meterLeft;
        frame.right = readings.meterRight;
        frame.overLeft = readings.overFlagLeft.exchange(0.0f) != 0.0f;
        frame.overRight = readings.overFlagRight.exchange(0.0f) != 0.0f;
        return frame;
    }

protected:
    // Where the product's kernels leave the meter values and over flags.
    virtual MeterReadings& meterReadings() = 0;
};

}  // namespace qel
