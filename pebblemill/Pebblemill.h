// The Pebblemill plug-in: the track-sized member of the family, a
// single-band look-ahead saturating compressor with a fixed tilt and a hard
// clip, behind the shared preset system.
//
// Threads: construction, destruction, suspend, resume and set-sample-rate
// come from the host's control thread while it does not process. The
// parameter operations run on any thread. The process operations run on the
// audio thread; what another thread wants reset there (rings, meter
// sections, the look-ahead read index) is posted as a request that the audio
// thread carries out at its next sub-block boundary.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "host/ProductIdentity.h"
#include "pebblemill/PebblemillControls.h"
#include "pebblemill/PebblemillFactoryPresets.h"
#include "pebblemill/PebblemillSignalPath.h"
#include "presets/CPresetSystemEffect.h"
#include "presets/EditorEngine.h"
#include "presets/EditorFactory.h"

namespace qel {

inline constexpr ProductIdentity kPebblemillIdentity{
    vst::fourCharCode('Q', 'l', 'B', '1'),
    "Qel Pebblemill",
    "Qel Pebblemill - analog track saturation & compression emulator",
};

class Pebblemill : public CPresetSystemEffect, public EditorEngine {
public:
    // With the editor editorFactory builds (the window-less preset-system
    // editor when it is null).
    explicit Pebblemill(vst::HostCallback hostCallback, EditorFactory editorFactory = nullptr);
    // Stores the meter settings for the next instance of either product.
    ~Pebblemill() override;

    // Any thread. Values outside 0..1 are clamped, non-finite ones taken as 0.
    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;

    // Host control thread (the texts also from the editor).
    void getParameterName(int32_t index, char* text) override;
    void getParameterLabel(int32_t index, char* text) override;
    void getParameterDisplay(int32_t index, char* text) override;
    bool getParameterProperties(int32_t index, vst::VstParameterProperties* properties) override;
    bool getEffectName(char* text) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    int32_t getVendorVersion() override { return kVendorVersion; }
    // 1 -> 1, 1 -> 2 and 2 -> 2 channels are accepted; anything else is
    // refused and leaves stereo in and out.
    bool setSpeakerArrangement(vst::VstSpeakerArrangement* input,
                               vst::VstSpeakerArrangement* output) override;
    // Both bring the engine to the same rest: every ring, envelope, filter
    // state and meter reset for the host rate now in force.
    void suspend() override;
    void resume() override;

    // Audio thread.
    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;
    void processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames) override;

    // The delay rings hold 64 samples below 50 kHz, 128 below 100 kHz and
    // 256 above; the signal leaves one ring length less one sample late.
    // Rates that are not a positive number count as 44100 Hz.
    static constexpr int32_t ringSizeForRate(float rate)
    {
        if (!(rate > 0.0f) || rate > 1e9f)
            rate = 44100.0f;
        return rate < 50000.0f ? 64 : rate < 100000.0f ? 128 : 256;
    }
    // EditorEngine: what the editor reads (see there). The latency in force
    // is the one reported to the host; in ms it is taken at the host rate
    // (44100 Hz outside 20..200 kHz).
    int32_t getLatencySamples() override { return controls.ringSize - 1; }
    float getLatencyMs() override;
    float getDisplayValue(int32_t index) override;
    bool getValueEntryText(int32_t index, char* text, std::size_t capacity) override;
    bool valueFromEntry(int32_t index, const char* text, float* normalised) override;
    // Editor thread: the meters and over runs move only while this is set.
    void setEditorOpen(bool open) override { controls.editorOpen = open ? 1 : 0; }

    const PebblemillControls& engineControls() const { return controls; }

protected:
    MeterReadings& meterReadings() override { return controls; }

    // Structural resets another thread may ask of the audio thread.
    enum ResetRequest : uint32_t {
        kClearRings = 1u << 0,          // rings, work buffers, over runs and flags
        kRerateMeterFilters = 1u << 1,  // VU sections to the design rate
        kRetuneMeterFilters = 1u << 2,  // VU sections to the VU time
        kRealignReadIndex = 1u << 3,    // look-ahead read index to the new length
    };
    void requestReset(uint32_t requests) { pendingResets.fetch_or(requests, std::memory_order_relaxed); }
    // Audio thread at a sub-block boundary, or control thread while stopped.
    void serviceResetRequests();

    // The mapping of one row's value (x already inside 0..1); answers the
    // value kept for it (x, or what it snaps to).
    float applyParameter(const PebblemillParameterRow& row, float x);
    // Derived values (any thread); their structural parts are requested.
    void updateTimeConstants();
    void updateSmallSignalGain();
    void designFilters();

    // The full reset behind suspend and resume (control thread, stopped).
    void resetEngine();

    // Per-user meter settings shared with Ambermill2 (construction and
    // destruction).
    void readSettings();
    void writeSettings();

    // The display value of a row: its range at the kept value, or the
    // engine state a row without a range shows.
    double displayValueOf(const PebblemillParameterRow& row);

    template <typename Sample> void processBlock(Sample** inputs, Sample** outputs, int32_t sampleFrames);

    PebblemillControls controls;
    PebblemillSignalPath signalPath{controls};
    std::atomic<uint32_t> pendingResets{0};
};

}  // namespace qel
