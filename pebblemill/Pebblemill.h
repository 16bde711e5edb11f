// The Pebblemill plug-in: the track-sized member of the family, a single-band
// look-ahead saturating compressor behind the shared preset system.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "host/ProductIdentity.h"
#include "pebblemill/PebblemillFactoryPresets.h"
#include "presets/CPresetSystemEffect.h"

namespace qel {

inline constexpr ProductIdentity kPebblemillIdentity{
    vst::fourCharCode('Q', 'l', 'B', '1'),
    "Qel Pebblemill",
    "Qel Pebblemill - analog track saturation & compression emulator",
};

class Pebblemill : public CPresetSystemEffect {
public:
    explicit Pebblemill(vst::HostCallback hostCallback);

    // Any thread.
    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;

    // Host control thread.
    void getParameterName(int32_t index, char* text) override;
    void getParameterLabel(int32_t index, char* text) override;
    void getParameterDisplay(int32_t index, char* text) override;
    bool getParameterProperties(int32_t index, vst::VstParameterProperties* properties) override;
    bool getEffectName(char* text) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    int32_t getVendorVersion() override { return kVendorVersion; }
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
    int32_t latencySamples() const { return ringSizeForRate(sampleRate) - 1; }
    // The latency in ms at the host rate, for the editor's readout.
    double latencyMs() const;

private:
    // The latency follows the host rate only at suspend and resume, when the
    // host expects it to change.
    void reportLatency() { setInitialDelay(latencySamples()); }

    // Until the engine arrives the plug-in keeps each value and passes audio
    // through unchanged: the stage before the engine, not a feature.
    std::array<std::atomic<float>, kPebblemillParameterCount> parameterValues{};
};

}  // namespace qel
