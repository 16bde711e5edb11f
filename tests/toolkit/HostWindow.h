// The host's side of an embedding test: its own X connection with its own
// process-wide error handler (as a host has), and a mapped top-level window
// to embed into. Errors that reach that handler are errors a host would see.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

namespace qel::test {

class HostWindow {
public:
    HostWindow(int width = 400, int height = 300);
    ~HostWindow();

    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    bool valid() const { return display != nullptr && window != 0; }
    Display* connection() const { return display; }
    Window id() const { return window; }
    void* parentHandle() const { return reinterpret_cast<void*>(window); }

    std::vector<Window> children() const;
    void destroy();

    // Errors any host-side connection of this process saw.
    static int errorsSeen();

private:
    Display* display = nullptr;
    Window window = 0;
};

// Whether the window is mapped and all its ancestors are: what an editor
// window must be before synthesised input can reach it.
bool isViewable(Display* display, Window window);

// The colour of one pixel of a window as the X server holds it (0xRRGGBB),
// 0 when the window cannot be read.
unsigned long windowPixel(Display* display, Window window, int x, int y);

// Polls `condition` until it holds or `timeout` passes. The default is
// generous: a sanitizer build on a loaded machine may take many seconds for
// what takes milliseconds on a quiet one, and a condition that holds costs
// no more than its first poll.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::milliseconds(20000));

}  // namespace qel::test
