// The host layer with the least product on top. It records which of its
// operations the dispatcher reached and with what, so a test can tell a
// refused request from a forwarded one. Operations that take a host buffer
// use it the way a product would (read or write through the pointer), so a
// bad pointer let through shows up under the sanitizers.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/AudioEffectX.h"

namespace qel::test {

// Each overridden operation appends a tag to calls, with its arguments after colons. called()
// matches a prefix, so a test can ask for "setParameter" or "setParameter:2".
class TestEffect : public AudioEffectX {
public:
    static constexpr int32_t kParameterCount = 4;

    // kParameterCount is passed to the base as the parameter count and also sizes values.
    explicit TestEffect(vst::HostCallback callback) : AudioEffectX(callback, 1, kParameterCount) {}
    ~TestEffect() override
    {
        // destroyed lets a test see a deletion that the layer performs.
        if (destroyed != nullptr)
            *destroyed = true;
    }

    bool* destroyed = nullptr;
    std::vector<std::string> calls;
    std::array<float, kParameterCount> values{};
    // Starts as 1, 2, 3, 4 and twelve zeros. getChunk hands out a pointer into this member, valid
    // while the effect lives.
    std::array<unsigned char, 16> chunk{1, 2, 3, 4};

    bool called(const std::string& prefix) const
    {
        // rfind from position 0 only matches at the start, which makes this a prefix test.
        for (const std::string& call : calls)
            if (call.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    void open() override { calls.push_back("open"); }
    void close() override { calls.push_back("close"); }
    void suspend() override { calls.push_back("suspend"); }
    void resume() override { calls.push_back("resume"); }
    void setSampleRate(float rate) override
    {
        calls.push_back("setSampleRate");
        // The base still runs after the call is recorded.
        AudioEffectX::setSampleRate(rate);
    }
    void setBlockSize(int32_t size) override
    {
        calls.push_back("setBlockSize");
        AudioEffectX::setBlockSize(size);
    }
    void setProgram(int32_t program) override
    {
        calls.push_back("setProgram:" + std::to_string(program));
        AudioEffectX::setProgram(program);
    }

    void setParameter(int32_t index, float value) override
    {
        calls.push_back("setParameter:" + std::to_string(index));
        // Out-of-range indices are recorded but not stored; getParameter answers 0 for them.
        if (index >= 0 && index < kParameterCount)
            values[static_cast<std::size_t>(index)] = value;
    }
    float getParameter(int32_t index) override
    {
        return index >= 0 && index < kParameterCount ? values[static_cast<std::size_t>(index)] : 0.0f;
    }

    void setProgramName(char* name) override { calls.push_back(std::string("setProgramName:") + name); }
    void getProgramName(char* name) override
    {
        calls.push_back("getProgramName");
        copyText(name, "Program", vst::kVstMaxProgNameLen + 1);
    }
    void getParameterLabel(int32_t index, char* text) override
    {
        calls.push_back("getParameterLabel:" + std::to_string(index));
        copyText(text, " dB ", kParameterTextCapacity);
    }
    void getParameterDisplay(int32_t index, char* text) override
    {
        calls.push_back("getParameterDisplay:" + std::to_string(index));
        // A product answers every index; one it does not use shows no text.
        if (index >= 0 && index < kParameterCount)
            floatToText(values[static_cast<std::size_t>(index)], text, kParameterTextCapacity - 1);
        else
            copyText(text, "", kParameterTextCapacity);
    }
    void getParameterName(int32_t index, char* text) override
    {
        calls.push_back("getParameterName:" + std::to_string(index));
        copyText(text, " Drive ", kParameterTextCapacity);
    }

    int32_t getChunk(void** data, bool isPreset) override
    {
        calls.push_back(std::string("getChunk:") + (isPreset ? "preset" : "bank"));
        *data = chunk.data();
        // The size returned is always the array's 16 bytes.
        return static_cast<int32_t>(chunk.size());
    }
    int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override
    {
        calls.push_back("setChunk:" + std::to_string(byteSize) + (isPreset ? ":preset" : ":bank"));
        auto* bytes = static_cast<unsigned char*>(data);
        // At most 16 bytes are copied, but the host's byteSize is returned, so a larger chunk is
        // reported as taken in full.
        for (int32_t position = 0; position < byteSize && position < static_cast<int32_t>(chunk.size());
             ++position)
            chunk[static_cast<std::size_t>(position)] = bytes[position];
        return byteSize;
    }

    bool string2parameter(int32_t index, char* text) override
    {
        calls.push_back("string2parameter:" + std::to_string(index) + ":" + text);
        // Every text is refused after being recorded with its index.
        return false;
    }
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override
    {
        calls.push_back("getProgramNameIndexed:" + std::to_string(category) + ":" + std::to_string(index));
        copyText(text, "Program", vst::kVstMaxProgNameLen + 1);
        // A name is written for every index, but success is reported only for index 0.
        return index == 0;
    }
    bool setSpeakerArrangement(vst::VstSpeakerArrangement* input, vst::VstSpeakerArrangement* output) override
    {
        calls.push_back("setSpeakerArrangement");
        // Both arrangements are read through their pointers, and only two channels in and two out
        // are accepted.
        return input->numChannels == 2 && output->numChannels == 2;
    }
    bool getEffectName(char* name) override
    {
        calls.push_back("getEffectName");
        copyText(name, "Qel Test", vst::kVstMaxEffectNameLen);
        return true;
    }
    int32_t getVendorVersion() override { return 2510; }
    int32_t canDo(char* text) override
    {
        calls.push_back(std::string("canDo:") + text);
        // Every query is recorded and answered with 0.
        return 0;
    }
    bool getParameterProperties(int32_t index, vst::VstParameterProperties* properties) override
    {
        calls.push_back("getParameterProperties:" + std::to_string(index));
        // Only parameter 0 has properties, and it is marked as a switch.
        if (index != 0)
            return false;
        properties->flags = vst::kVstParameterIsSwitch;
        return true;
    }
};

}  // namespace qel::test
