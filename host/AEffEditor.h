// The editor interface the host layer drives through the editor opcodes.
// The base registers itself with its effect, which then owns and deletes it.
#pragma once

#include "host/VstAbi.h"

namespace qel {

class AudioEffect;

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect);
    // An editor deleted before its effect unregisters itself, so the effect
    // never holds a dangling editor.
    virtual ~AEffEditor();

    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    virtual AudioEffect* getEffect() { return effect; }
    virtual bool getRect(vst::ERect** rect);
    // Stores the host's parent window; a window-less editor answers false so
    // the host shows nothing.
    virtual bool open(void* parentWindow);
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow != nullptr; }
    virtual void idle() {}
    virtual bool onKeyDown(vst::VstKeyCode& keyCode);
    virtual bool onKeyUp(vst::VstKeyCode& keyCode);
    virtual bool onWheel(float distance);
    virtual bool setKnobMode(int32_t mode);

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};

}  // namespace qel
