/*
 * Opens the test's own X connection, installs a process-wide error handler that only counts
 * errors, and creates and maps a top-level window as a child of the root. The destructor destroys
 * that window before closing the connection. The free helpers read a window's map state or one
 * pixel, and poll a condition every 5 ms until it holds or its deadline passes.
 */
#include "tests/toolkit/HostWindow.h"

#include <X11/Xutil.h>

#include <thread>

namespace qel::test {

namespace {

std::atomic<int> hostErrors{0};

int countError(Display*, XErrorEvent*)
{
    // The count is shared by every HostWindow of the process; returning 0 lets Xlib carry on
    // instead of exiting.
    ++hostErrors;
    return 0;
}

}  // namespace

HostWindow::HostWindow(int width, int height)
{
    display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    XSetErrorHandler(countError);
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, 0, 0x202020);
    XMapWindow(display, window);
    // Waits until the server has handled the create and map requests, so callers see the window at
    // once.
    XSync(display, False);
}

HostWindow::~HostWindow()
{
    if (display == nullptr)
        return;
    destroy();
    XCloseDisplay(display);
}

std::vector<Window> HostWindow::children() const
{
    std::vector<Window> result;
    Window root = 0;
    Window parent = 0;
    Window* list = nullptr;
    unsigned count = 0;
    if (window != 0 && XQueryTree(display, window, &root, &parent, &list, &count) != 0) {
        result.assign(list, list + count);
        XFree(list);
    }
    return result;
}

void HostWindow::destroy()
{
    if (window == 0)
        return;
    XDestroyWindow(display, window);
    XSync(display, False);
    // Zeroing the id turns a second destroy(), the destructor's call and children() into no-ops.
    window = 0;
}

int HostWindow::errorsSeen() { return hostErrors.load(); }

bool isViewable(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        // The condition is tested before the deadline, so even a zero timeout polls once.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

unsigned long windowPixel(Display* display, Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    // Keeps the low 24 bits; a failed read also returns 0, the same as black.
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

}  // namespace qel::test
