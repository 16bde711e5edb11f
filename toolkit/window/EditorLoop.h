// The loop thread of one open editor. It waits, outside any lock, on the
// editor's X connection, a 50 ms timer and a wake-up descriptor, then runs
// the editor's tick (which takes the editor's lock itself). Stopping wakes
// it and joins it, so nothing it uses is destroyed under it.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace VSTGUI::window {

class EditorLoop {
public:
    static constexpr int kPeriodMs = 50;

    EditorLoop() = default;
    ~EditorLoop() { stop(); }

    EditorLoop(const EditorLoop&) = delete;
    EditorLoop& operator=(const EditorLoop&) = delete;

    // `tick` runs on the loop thread after every wake-up: when the
    // connection has data, when woken, and at least every period. It answers
    // whether the connection is still worth watching (false once the window
    // is gone, so unread data cannot spin the loop). start answers false
    // when no wake-up descriptor could be made.
    bool start(int connectionFd, std::function<bool()> tick);
    // Any thread but the loop's: makes the loop tick soon.
    void wake();
    // Host thread: wakes the loop, waits for it to end.
    void stop();
    bool running() const { return thread.joinable(); }

private:
    void run();

    int connection = -1;
    int wakeFd = -1;
    std::atomic<bool> stopping{false};
    std::function<bool()> tickFunction;
    std::thread thread;
};

}  // namespace VSTGUI::window
