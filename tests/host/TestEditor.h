// An editor that counts what the host layer asks of it. Its base registers it
// with the effect, which then owns it.
#pragma once

#include <gtest/gtest.h>

#include "host/AEffEditor.h"

namespace qel::test {

class TestEditor : public AEffEditor {
public:
    explicit TestEditor(AudioEffect* owner) : AEffEditor(owner) {}
    ~TestEditor() override
    {
        if (destroyed != nullptr)
            *destroyed = true;
        if (closesAtDestruction != nullptr)
            *closesAtDestruction = closes;
    }

    bool* destroyed = nullptr;
    int* closesAtDestruction = nullptr;
    vst::ERect rect{0, 0, 300, 500};
    int opens = 0;
    int closes = 0;
    int idles = 0;
    int keyEvents = 0;
    int prepareCloses = 0;
    bool deferCalls = false;
    int deferredCalls = 0;
    float scale = 1.0f;
    vst::VstKeyCode lastKey{};

    bool getRect(vst::ERect** rectangle) override
    {
        *rectangle = &rect;
        return true;
    }
    bool open(void* parentWindow) override
    {
        AEffEditor::open(parentWindow);
        ++opens;
        return true;
    }
    void close() override
    {
        AEffEditor::close();
        ++closes;
    }
    void idle() override { ++idles; }
    void prepareClose() override
    {
        // The views still exist here: close must not have run yet.
        EXPECT_EQ(prepareCloses, closes);
        ++prepareCloses;
    }
    bool deferHostCall(int32_t, int32_t, intptr_t, float) override
    {
        if (deferCalls)
            ++deferredCalls;
        return deferCalls;
    }
    bool setScaleFactor(float newScale) override
    {
        scale = newScale;
        return true;
    }
    bool scalesWithHost() const override { return true; }
    // Handles the 'a' key only, as a frame would handle keys it has a use for.
    bool onKeyDown(vst::VstKeyCode& keyCode) override
    {
        ++keyEvents;
        lastKey = keyCode;
        return keyCode.character == 'a';
    }
    bool onKeyUp(vst::VstKeyCode& keyCode) override
    {
        ++keyEvents;
        lastKey = keyCode;
        return false;
    }
};

}  // namespace qel::test
