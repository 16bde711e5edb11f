/*
 * Opens its own X connection and a top-level window on it, then drives that window from the main
 * thread. handleEvents drains queued events. Clicks are injected through the XTest extension.
 * XGetImage reads the window's pixels back, either to test whether anything was drawn or to save
 * them as a PNG through cairo and a TemporaryFile. Every method shares the display and window set
 * by open. X errors are counted by a process-wide handler installed in open instead of ending the
 * process, and errorsSeen reads that count.
 */
#include "tools/qelhost/TopLevelWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>

#include "tools/qelhost/TemporaryFile.h"

namespace qel {

namespace {

std::atomic<int> errorCount{0};

// qelhost is the host here, so a process-wide handler is its to set: it
// counts errors instead of letting Xlib end the process.
int countError(Display*, XErrorEvent*)
{
    ++errorCount;
    return 0;
}

}  // namespace

std::unique_ptr<TopLevelWindow> TopLevelWindow::open(int width, int height, const std::string& title,
                                                     std::string& error)
{
    // This is created before the display is opened so an early return frees it, which is why the
    // destructor checks for a null display.
    std::unique_ptr<TopLevelWindow> result(new TopLevelWindow());
    result->display = XOpenDisplay(nullptr);
    if (result->display == nullptr) {
        error = "cannot open the X display (is DISPLAY set?)";
        return nullptr;
    }
    XSetErrorHandler(countError);
    Display* display = result->display;
    // XCreateSimpleWindow rejects a zero or negative size with a BadValue error, so such a size is
    // raised to 1: 0 x 300 becomes 1 x 300.
    result->width = width > 0 ? width : 1;
    result->height = height > 0 ? height : 1;
    result->window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(result->width),
                            static_cast<unsigned>(result->height), 0, 0, 0);
    XStoreName(display, result->window, title.c_str());
    // Registering WM_DELETE_WINDOW makes the window manager send a ClientMessage when the user
    // closes the window, and handleEvents turns that message into false.
    result->deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Atom protocols[] = {result->deleteAtom};
    XSetWMProtocols(display, result->window, protocols, 1);
    XSelectInput(display, result->window, StructureNotifyMask);
    XMapWindow(display, result->window);
    XSync(display, False);
    return result;
}

TopLevelWindow::~TopLevelWindow()
{
    if (display == nullptr)
        return;
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

void* TopLevelWindow::parentHandle() const { return reinterpret_cast<void*>(window); }

int TopLevelWindow::connectionFd() const { return ConnectionNumber(display); }

bool TopLevelWindow::handleEvents()
{
    bool open = true;
    // XPending never blocks, so the loop ends as soon as the queue is empty. One closing event
    // anywhere in the batch makes the answer false.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteAtom)
            open = false;
        if (event.type == DestroyNotify && event.xdestroywindow.window == window)
            open = false;
    }
    return open;
}

void TopLevelWindow::resize(int newWidth, int newHeight)
{
    if (newWidth <= 0 || newHeight <= 0)
        return;
    width = newWidth;
    height = newHeight;
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display);
}

void TopLevelWindow::click(int x, int y)
{
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    // XTest moves the pointer in root coordinates, so the window-relative point is translated
    // first. For a window at 200,100 on the root, 10,20 becomes 210,120.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
}

bool TopLevelWindow::showsAPicture()
{
    XSync(display, False);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    // The scan stops at the first pixel that differs from the top-left one, so a window of one
    // colour is scanned in full and answers false.
    for (int y = 0; y < attributes.height && !varied; ++y)
        for (int x = 0; x < attributes.width && !varied; ++x)
            varied = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return varied;
}

bool TopLevelWindow::writeScreenshot(const std::string& path, std::string& error)
{
    XSync(display, False);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    // The window's pixels as the server shows them, children included.
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        error = "cannot read the window's pixels";
        return false;
    }
    // RGB24 keeps each pixel in 32 bits, with red in bits 16-23, green in 8-15, blue in 0-7 and
    // the top byte unused.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, attributes.width, attributes.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned long redMask = image->red_mask;
    const unsigned long greenMask = image->green_mask;
    const unsigned long blueMask = image->blue_mask;
    // This scales a channel of any width to 0..255 using its mask. For mask 0xf800 the shift is 11
    // and the maximum 31, so a value of 16 gives 16*255/31 = 131. A zero mask answers 0 before
    // __builtin_ctzl, which is undefined for 0.
    auto channel = [](unsigned long pixel, unsigned long mask) -> uint32_t {
        if (mask == 0)
            return 0;
        const int shift = __builtin_ctzl(mask);
        const unsigned long maximum = mask >> shift;
        return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / maximum);
    };
    // Cairo needs a flush before its pixel data is written directly and mark_dirty afterwards, so
    // its own state stays in step with the bytes.
    cairo_surface_flush(surface);
    for (int y = 0; y < attributes.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            row[x] =
                channel(pixel, redMask) << 16 | channel(pixel, greenMask) << 8 | channel(pixel, blueMask);
        }
    }
    cairo_surface_mark_dirty(surface);
    XDestroyImage(image);
    // Written beside the name and renamed into place when whole, so a
    // special file or a file changed meanwhile is never replaced.
    std::unique_ptr<TemporaryFile> file = TemporaryFile::createBeside(path, error);
    if (file == nullptr) {
        cairo_surface_destroy(surface);
        return false;
    }
    int descriptor = file->fileDescriptor();
    const cairo_status_t status = cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* bytes, unsigned int length) {
            const int target = *static_cast<int*>(closure);
            while (length > 0) {
                const ssize_t written = ::write(target, bytes, length);
                // A write interrupted by a signal is retried, and a short write advances and
                // continues. A result of 0 or an error ends the PNG with a write error.
                if (written < 0 && errno == EINTR)
                    continue;
                if (written <= 0)
                    return CAIRO_STATUS_WRITE_ERROR;
                bytes += written;
                length -= static_cast<unsigned int>(written);
            }
            return CAIRO_STATUS_SUCCESS;
        },
        &descriptor);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        // On this return the TemporaryFile is destroyed without commit, which removes it and
        // leaves any file at path untouched.
        return false;
    }
    return file->commit(error);
}

int TopLevelWindow::errorsSeen() { return errorCount.load(); }

}  // namespace qel
