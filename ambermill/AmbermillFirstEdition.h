// The first edition of Ambermill: the Ambermill2 engine without the " FAT "
// mode, with quarter-size rings and its own 48-parameter layout. For now its
// own class; it becomes the Ambermill2 engine built with this edition's
// description once that engine exists.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "ambermill/AmbermillFactoryPresets.h"
#include "host/ProductIdentity.h"
#include "presets/CPresetSystemEffect.h"

namespace qel {

inline constexpr ProductIdentity kAmbermillFirstEditionIdentity{
    vst::fourCharCode('Q', 'l', 'A', '1'),
    "Qel Ambermill",
    "Qel Ambermill - analog saturation & compression emulator",
};

class AmbermillFirstEdition : public CPresetSystemEffect {
public:
    explicit AmbermillFirstEdition(vst::HostCallback hostCallback);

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
    // Stores the rate, then suspends and resumes so the new latency is
    // reported at once.
    void setSampleRate(float rate) override;
    void suspend() override;
    void resume() override;

    // Audio thread.
    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;
    void processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames) override;

    // Ring length N: 128 below 50 kHz, 256 below 100 kHz, else 512. With no
    // oversampler the signal leaves N - 1 samples late.
    static constexpr int32_t ringSizeForRate(float rate)
    {
        return rate < 50000.0f ? 128 : rate < 100000.0f ? 256 : 512;
    }
    int32_t getRingSize() const { return ringSizeForRate(sampleRate); }
    int32_t getLatencySamples() const { return getRingSize() - 1; }
    double getLatencyMs() const;

private:
    // Until the engine arrives the plug-in keeps each value and passes audio
    // through unchanged: the stage before the engine, not a feature.
    std::array<std::atomic<float>, kAmbermillParameterCount> parameterValues{};
};

}  // namespace qel
