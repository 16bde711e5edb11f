// A minimal product on top of the preset system: its setParameter records
// what reaches the engine and then writes through like a real product, and
// its host callback records every request.
#pragma once

#include <cstdint>
#include <vector>

#include "presets/CPresetSystemEffect.h"
#include "presets/EditorNotifications.h"

namespace qel::test {

struct EngineCall {
    int32_t index;
    float value;
    bool recalling;
};

// Requests the stub host received, across all effects of the test.
inline std::vector<int32_t>& hostRequests()
{
    static std::vector<int32_t> requests;
    return requests;
}

// Answers the version query and the display refresh like a live host.
inline intptr_t stubHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    hostRequests().push_back(opcode);
    if (opcode == vst::audioMasterVersion)
        return vst::kVstVersion;
    if (opcode == vst::audioMasterUpdateDisplay)
        return 1;
    return 0;
}

class TestPresetProduct : public CPresetSystemEffect {
public:
    TestPresetProduct(const PresetSystemProduct& product, int32_t id)
        : CPresetSystemEffect(stubHost, product),
          engineValues(static_cast<std::size_t>(product.parameterCount))
    {
        setUniqueID(id);
    }

    // Clamps like a real product before anything is stored.
    void setParameter(int32_t index, float value) override
    {
        engineCalls.push_back({index, value, isRecalling()});
        const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
        if (index >= 0 && index < static_cast<int32_t>(engineValues.size()))
            engineValues[static_cast<std::size_t>(index)] = clamped;
        writeThrough(index, clamped);
    }

    float getParameter(int32_t index) override
    {
        return index >= 0 && index < static_cast<int32_t>(engineValues.size())
                   ? engineValues[static_cast<std::size_t>(index)]
                   : 0.0f;
    }

    std::vector<EngineCall> engineCalls;
    std::vector<float> engineValues;
};

class RecordingEditor : public EditorNotifications {
public:
    void parameterChanged(int32_t index, float value) override { changes.push_back({index, value, false}); }
    void presetNameChanged() override { ++nameChanges; }
    void loadStoredDefaults() override { ++storedDefaultLoads; }
    void engineReset() override {}

    std::vector<EngineCall> changes;
    int nameChanges = 0;
    int storedDefaultLoads = 0;
};

}  // namespace qel::test
