// One open editor seen from the toolkit: its window, its loop thread and
// the editor's lock that serialises everything touching the window and the
// content. No X or pugl type appears here.
//
// Threads:
//  - the host's thread opens and closes the session, calls hostIdle() from
//    effEditIdle (never blocking: a try-lock) and withLock() for keys;
//  - the loop thread waits outside the lock, then pumps events and runs the
//    content's idle under it; after each tick it calls `afterTick` without
//    the lock (the editor sends queued host callbacks from there when the
//    host never idles).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "toolkit/window/EditorLoop.h"
#include "toolkit/window/WindowContent.h"

namespace VSTGUI::window {

class EditorWindow;

class EditorSession {
public:
    // Opens the window as a child of `parent`. Null when the window cannot
    // be made; nothing is left behind then. The loop starts with startLoop,
    // once the content is complete.
    static std::unique_ptr<EditorSession> open(unsigned long parent, int width, int height, double scale,
                                               WindowContent& content, std::function<void()> afterTick);
    // Host thread: wakes and joins the loop, then releases the window.
    ~EditorSession();

    // Host thread. startLoop answers false when the loop cannot run;
    // stopLoop wakes and joins it (the window stays until destruction).
    bool startLoop();
    void stopLoop() { loop.stop(); }
    // True on the thread that currently runs the editor's work under its
    // lock (pumping events, idling, forwarding keys).
    bool onEditorThread() const { return workingThread.load() == std::this_thread::get_id(); }

    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    // Host thread (effEditIdle): pumps and idles if the loop is not busy;
    // answers whether it did.
    bool hostIdle();
    // Host thread: runs `work` under the editor's lock with the window (for
    // key forwarding, resizing). Skipped when the window is gone.
    bool withLock(const std::function<void(ContentWindow&)>& work);
    void resize(int width, int height);
    // Any thread: makes the loop tick soon.
    void wake() { loop.wake(); }

    bool windowGone();
    unsigned long nativeWindow() const { return childWindow; }
    uint64_t absorbedErrors();
    uint64_t paintCount();

private:
    using Clock = std::chrono::steady_clock;
    // Hosts idling faster than this do not make the content idle faster.
    static constexpr auto kShortestIdleInterval = std::chrono::milliseconds(10);
    // The loop runs the idle when nobody did for this long (a little under
    // the loop's period, so a 50 ms timer never just misses it).
    static constexpr auto kLoopIdleInterval = std::chrono::milliseconds(45);

    EditorSession() = default;
    // Caller holds `lock`.
    void pumpLocked(Clock::duration idleInterval);
    bool loopTick();

    std::mutex lock;
    std::atomic<std::thread::id> workingThread{};
    std::unique_ptr<EditorWindow> window;
    unsigned long childWindow = 0;
    Clock::time_point lastIdle{};
    std::function<void()> afterTick;
    EditorLoop loop;
};

}  // namespace VSTGUI::window
