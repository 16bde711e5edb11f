// A test plug-in whose output is its input delayed by exactly the latency it
// reports (700 samples, more than one block) and scaled by one parameter,
// " Gain " (2·value, so 0.5 is unity). Its three presets are plain host
// programs, as most plug-ins have them: "Unity", "Half" and "Silent".
// Pin 2 follows the host's answer the way ours do: when input 2 is not
// connected the left input feeds both channels.
#include <array>
#include <cstring>
#include <vector>

#include "host/AudioEffectX.h"
#include "host/PluginEntry.h"

namespace qel {

namespace {

constexpr int32_t kDelaySamples = 700;

struct DelayTestProgram {
    const char* name;
    float gain;  // normalised
};

constexpr std::array<DelayTestProgram, 3> kPrograms{{{"Unity", 0.5f}, {"Half", 0.25f}, {"Silent", 0.0f}}};

class DelayTestEffect : public AudioEffectX {
public:
    explicit DelayTestEffect(vst::HostCallback callback)
        : AudioEffectX(callback, static_cast<int32_t>(kPrograms.size()), 1), ringLeft(kDelaySamples, 0.0f),
          ringRight(kDelaySamples, 0.0f)
    {
        setNumInputs(2);
        setNumOutputs(2);
        setUniqueID(vst::fourCharCode('Q', 'l', 'D', 'T'));
        canProcessReplacing(true);
        setInitialDelay(kDelaySamples);
    }

    void setProgram(int32_t program) override
    {
        if (program < 0 || program >= static_cast<int32_t>(kPrograms.size()))
            return;
        currentProgram = program;
        gainValue = kPrograms[static_cast<std::size_t>(program)].gain;
    }
    void getProgramName(char* name) override
    {
        copyText(name, kPrograms[static_cast<std::size_t>(currentProgram)].name, 24);
    }
    bool getProgramNameIndexed(int32_t, int32_t index, char* text) override
    {
        if (index < 0 || index >= static_cast<int32_t>(kPrograms.size()))
            return false;
        copyText(text, kPrograms[static_cast<std::size_t>(index)].name, 24);
        return true;
    }

    void setParameter(int32_t index, float value) override
    {
        if (index == 0)
            gainValue = value;
    }
    float getParameter(int32_t index) override { return index == 0 ? gainValue : 0.0f; }
    void getParameterName(int32_t index, char* text) override
    {
        copyText(text, index == 0 ? " Gain " : "", 32);
    }
    bool getEffectName(char* name) override
    {
        copyText(name, "Qel Delay Test", 32);
        return true;
    }

    void resume() override
    {
        std::fill(ringLeft.begin(), ringLeft.end(), 0.0f);
        std::fill(ringRight.begin(), ringRight.end(), 0.0f);
        position = 0;
    }

    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override
    {
        const float* left = inputs[0];
        const float* right = isInputConnected(1) && inputs[1] != nullptr ? inputs[1] : inputs[0];
        float* outLeft = outputs[0];
        float* outRight = isOutputConnected(1) && outputs[1] != nullptr ? outputs[1] : outputs[0];
        const float gain = 2.0f * gainValue;
        for (int32_t frame = 0; frame < sampleFrames; ++frame) {
            const float delayedLeft = ringLeft[position];
            const float delayedRight = ringRight[position];
            ringLeft[position] = left[frame];
            ringRight[position] = right[frame];
            position = (position + 1) % kDelaySamples;
            // Right first: with one output connected, the left result stays.
            outRight[frame] = gain * delayedRight;
            outLeft[frame] = gain * delayedLeft;
        }
    }

private:
    std::vector<float> ringLeft;
    std::vector<float> ringRight;
    std::size_t position = 0;
    float gainValue = kPrograms[0].gain;
};

}  // namespace

AudioEffect* createEffectInstance(vst::HostCallback hostCallback)
{
    return createEffectFor<DelayTestEffect>(hostCallback);
}

}  // namespace qel
