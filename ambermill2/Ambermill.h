// Ambermill's effect class: the engine of a look-ahead saturating compressor
// and everything the host asks of it. It owns the control values and the
// signal path (rings, filters, oversamplers: AmbermillSignalPath.h), carries
// them through construction, suspend, resume and sample-rate changes in one
// reset, names and shows its parameters, maps them to coefficients and keeps
// the per-user meter and knob settings.
//
// Threads: construction, destruction, suspend, resume and set-sample-rate
// come from the host's control thread while it does not process. The
// parameter operations run on any thread. The process operations run on the
// audio thread; what another thread wants reset there (rings, detector and
// filter states, oversamplers, ring indices) is posted as a request that the
// audio thread carries out at its next 64-sample boundary.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "ambermill2/AmbermillSignalPath.h"
#include "ambermill2/Edition.h"
#include "ambermill2/EngineControls.h"
#include "presets/CPresetSystemEffect.h"
#include "presets/EditorEngine.h"
#include "presets/EditorFactory.h"

namespace qel {

class Ambermill : public CPresetSystemEffect, public EditorEngine {
public:
    // Ambermill2 without a drawn editor.
    explicit Ambermill(vst::HostCallback hostCallback);
    // The editor is what editorFactory builds; without one, or when it builds
    // nothing, the window-less preset-system editor. The engine never sees
    // the window toolkit: a library that draws an editor hands its factory in.
    Ambermill(vst::HostCallback hostCallback, const Edition& edition, EditorFactory editorFactory = nullptr);
    // Stores the six settings for the next instance.
    ~Ambermill() override;

    // Control thread.
    void suspend() override;
    void resume() override;
    void setSampleRate(float rate) override;

    // Audio thread.
    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;
    void processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames) override;

    // Any thread. Values outside 0..1 are clamped, non-finite ones taken as 0.
    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    void getParameterLabel(int32_t index, char* label) override;
    void getParameterDisplay(int32_t index, char* text) override;
    void getParameterName(int32_t index, char* text) override;
    bool getParameterProperties(int32_t index, vst::VstParameterProperties* properties) override;

    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    int32_t getVendorVersion() override;
    vst::PlugCategory getPlugCategory() override { return vst::kPlugCategMastering; }

    // EditorEngine: what the editor reads (see there).
    float getDisplayValue(int32_t index) override;
    bool getValueEntryText(int32_t index, char* text, std::size_t capacity) override;
    bool valueFromEntry(int32_t index, const char* text, float* normalised) override;
    float getLatencyMs() override;
    int32_t getLatencySamples() override;
    // Editor thread: the meters run only while this is set.
    void setEditorOpen(bool open) override { engine.editorOpen = open ? 1 : 0; }

    // Inverse of the saturation curve at x, and the chain's small-signal
    // gain, from the current knee, drive and ceiling.
    virtual float curveInverse(float x);
    virtual float curveSmallSignalGain();
    // Ring sizes and latency follow the stored host rate.
    virtual int32_t getHalfRingSize();
    virtual int32_t getRingSize();
    // Hook for a latency change: called at the end of every resume and by
    // the editor's latency display; nothing to do yet.
    bool latencyChanged() override { return true; }

    const EngineControls& controls() const { return engine; }
    const Edition& edition() const { return editionInUse; }
    bool isSuspended() const { return suspended; }


protected:
    MeterReadings& meterReadings() override { return engine; }

    // Structural resets another thread may ask of the audio thread.
    enum ResetRequest : uint32_t {
        kRerateFilters = 1u << 0,       // detector and meter sections to filterRateHz
        kRetuneMeterFilters = 1u << 1,  // meter sections to the VU time
        kResetDetectors = 1u << 2,
        kClearRings = 1u << 3,
        kResetOversamplers = 1u << 4,
        kRealignReadIndices = 1u << 5,  // look-ahead read indices to the new lengths
    };

    // Any thread: asks for the resets; the audio thread carries them out at
    // its next sub-block, the lifecycle operations at once.
    void requestReset(uint32_t requests) { pendingResets.fetch_or(requests, std::memory_order_relaxed); }
    // Audio thread at a sub-block boundary, or control thread while stopped.
    void serviceResetRequests();
    void carryOutResets(uint32_t requests);

    // The one reset behind construction, suspend, resume and a rate change
    // (control thread, while the host does not process): every coefficient
    // derived for the stored rate and the signal path started from silence.
    void resetEngine();

    // Coefficient updates (any thread); their structural parts are requested.
    void updateSplitFilters();
    void updateTimeConstants();

    // What index's role does to the engine; x is already inside 0..1.
    void applyParameter(const ParameterRow& row, float x);
    void reapplyParameter(ParameterRole role);
    double displayValueOf(const ParameterRow& row);

    // Per-user settings (construction and destruction).
    void readSettings();
    void writeSettings();

    // Stores the host rate, bringing one that is out of range or not a
    // number back inside 22050..192000 (clamped) or to 44100 (replaced).
    void storeSampleRate(float rate);
    void clampSampleRate();
    void replaceSampleRateOutOfRange();

    // The block loop both process operations share (audio thread): binds the
    // channels, serves the reset requests at each sub-block of at most 64
    // samples, takes it through the signal path and ends with its over check.
    template <typename Sample> void processBlock(Sample** inputs, Sample** outputs, int32_t sampleFrames);

    const Edition& editionInUse;
    EngineControls engine;
    AmbermillSignalPath signalPath;
    std::atomic<uint32_t> pendingResets{0};
    bool suspended = false;
};

}  // namespace qel
