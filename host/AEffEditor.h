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
    // The host's effEditIdle. An editor whose work runs under a lock of its
    // own takes it here before running its idle; the default idles directly.
    virtual void hostIdle() { idle(); }
    virtual bool onKeyDown(vst::VstKeyCode& keyCode);
    virtual bool onKeyUp(vst::VstKeyCode& keyCode);
    virtual bool onWheel(float distance);
    virtual bool setKnobMode(int32_t mode);

    // Host thread, around open and close. The host layer calls
    // completeOpen with what open answered, once the product's open has
    // built everything (an editor with a window of its own starts showing it
    // there, and tidies up when the open failed); it answers what the host
    // is told. prepareClose comes before close, while the product's views
    // still exist (an editor stops its own threads there).
    virtual bool completeOpen(bool opened) { return opened; }
    virtual void prepareClose() {}

    // The host's calls raised by the user's edits (begin and end edit,
    // automate, size window). An editor that sends them later, in order,
    // from the host's idle answers true; the host layer then sends nothing.
    virtual bool deferHostCall(int32_t opcode, int32_t index, intptr_t value, float opt);
    // The host's scale factor for the editor's drawing (1 = unscaled);
    // answers whether the editor takes it.
    virtual bool setScaleFactor(float scale);
    virtual bool scalesWithHost() const { return false; }

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};

}  // namespace qel
