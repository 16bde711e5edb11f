// The editor binding: a VST editor (qel::AEffEditor) whose window shows a
// toolkit frame. The product editor sets `rect` at construction, builds its
// frame in open (after calling this open) and releases it in close.
//
// Threads:
//  - the host's thread: getRect, open, close, hostIdle (effEditIdle), keys,
//    the scale factor. Open starts a window of our own with a loop thread.
//  - the editor thread (the loop thread, or the host's thread inside
//    hostIdle and keys), holding the editor's lock: the frame's events and
//    drawing and the product's idle().
//  - any thread: setParameter and the engine's notifications, which only
//    write control values and dirty flags.
// Host callbacks raised by edits (begin/end edit, automate, size window)
// are queued while the window is open and sent from the host's next idle,
// or from the loop when the host has not idled for a while.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "host/AEffEditor.h"
#include "toolkit/CFrame.h"
#include "toolkit/DeferredHostCalls.h"
#include "toolkit/VSTGUIEditorInterface.h"

namespace VSTGUI {

namespace window {
class EditorSession;
}

class AEffGUIEditor : public qel::AEffEditor, public VSTGUIEditorInterface {
public:
    explicit AEffGUIEditor(qel::AudioEffect* effect);
    ~AEffGUIEditor() override;

    // The window's rectangle at the current scale, also before the first
    // open.
    bool getRect(qel::vst::ERect** rectangle) override;
    // Stores the parent; the product then makes `frame`.
    bool open(void* parentWindow) override;
    // Releases the frame if the product left it; the window is gone already.
    void close() override;
    bool isOpen() override { return systemWindow != nullptr; }
    // Shows the product's frame in a window inside the parent. Answers false
    // (closing what the product built) when the window cannot be made.
    bool completeOpen(bool opened) override;
    // Stops the loop and removes the window before the product's close.
    void prepareClose() override;

    // The frame draws what changed. Products call it first in their idle.
    void idle() override;
    void hostIdle() override;
    bool onKeyDown(qel::vst::VstKeyCode& keyCode) override;
    bool onKeyUp(qel::vst::VstKeyCode& keyCode) override;

    // One knob mode for every editor of this library.
    bool setKnobMode(int32_t mode) override;
    int32_t getKnobMode() const override;
    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;
    bool deferHostCall(int32_t opcode, int32_t index, intptr_t value, float opt) override;

    // The host's scale ('PreS' 'AeCs'); without one the screen's.
    bool setScaleFactor(float scale) override;
    bool scalesWithHost() const override { return true; }
    double getScaleFactor();

    // The product's hooks: a parameter changed (any thread) and a redraw of
    // everything was asked for.
    virtual void setParameter(int32_t /*index*/, float /*value*/) {}
    virtual void draw(qel::vst::ERect* /*area*/) {}
    // Runs `work` under the editor's lock (or directly while no window is
    // open), for code on the host's thread that touches the views.
    void withEditorLock(const std::function<void()>& work);

    // How long a host may go without idling before the loop sends the
    // queued host calls itself.
    static constexpr std::chrono::milliseconds kHostIdleTimeout{250};

protected:
    qel::vst::ERect rect{0, 0, 0, 0};

private:
    bool openWindow();
    void closeWindow();
    void sendQueuedCalls();
    void afterLoopTick();
    int windowWidth() const;
    int windowHeight() const;

    std::unique_ptr<window::EditorSession> session;
    qel::vst::ERect scaledRect{0, 0, 0, 0};
    float hostScale = 0.0f;  // 0 until the host tells
    double screenScale = 0.0;
    double openScale = 1.0;
    DeferredHostCalls queuedCalls;
    std::atomic<bool> deferring{false};
    std::atomic<int64_t> lastHostIdle{0};  // steady clock, milliseconds
};

}  // namespace VSTGUI
