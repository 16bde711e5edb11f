// One open editor's window: its own X connection (a pugl world of the
// module kind), exactly one child of the host's window, and one reused
// image surface the content draws into. Not thread-aware: every call comes
// from the thread holding the editor's lock (see EditorSession).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/window/DoubleClickDetector.h"
#include "toolkit/window/WindowContent.h"

struct PuglWorldImpl;
struct PuglViewImpl;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _XDisplay Display;

namespace VSTGUI::window {

class OverrideRedirectPopup;

class EditorWindow final : public ContentWindow {
public:
    // A child of `parent` (an X window id on $DISPLAY) of width x height
    // frame units drawn at `scale`. Null when the display cannot be opened,
    // the parent does not exist or the window cannot be made; nothing is
    // left behind then.
    static std::unique_ptr<EditorWindow> open(unsigned long parent, int width, int height, double scale,
                                              WindowContent& content);
    ~EditorWindow() override;

    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    int connectionFd() const;
    // Reads and handles every pending event, runs the content's idle when
    // `runIdle`, and shows what was invalidated.
    void pump(bool runIdle);
    // True once the host destroyed our window (with its parent) or the
    // connection broke: from then on nothing is drawn or requested.
    bool gone() const;
    // New size in frame units.
    void resize(int width, int height) override;
    unsigned long nativeWindow() const { return childWindow; }
    uint64_t absorbedErrors() const;
    // Paints counted since open: one per shown update.
    uint64_t paintCount() const { return paints; }

    void invalidate(const ContentRect& area) override;
    bool takeKeyboardFocus() override;
    void returnKeyboardFocus() override;
    double scaleFactor() const override { return scale; }
    std::unique_ptr<PopupWindow> openPopup(const ContentRect& area, WindowContent& popupContent) override;

private:
    struct PixelBox {
        int left, top, right, bottom;
    };

    EditorWindow(WindowContent& content, double scale);
    bool realize(unsigned long parent, int width, int height);
    friend struct EditorWindowEvents;
    // `event` is a PuglEvent, kept out of this header.
    void handle(const void* event);
    void paint(const PixelBox& exposed);
    void postRedisplay(const PixelBox& box);
    void replaceImage(int pixelWidth, int pixelHeight);
    PixelBox toPixels(const ContentRect& area) const;
    PointerState pointerAt(double x, double y, uint32_t modifiers) const;
    void forwardKey(bool down, uint32_t key, uint32_t modifiers);

    WindowContent& content;
    double scale;
    PuglWorldImpl* world = nullptr;
    PuglViewImpl* view = nullptr;
    Display* display = nullptr;
    unsigned long parentWindow = 0;
    unsigned long childWindow = 0;
    unsigned long focusBefore = 0;
    bool holdsFocus = false;
    bool attached = false;
    bool idleRequested = false;
    cairo_surface_t* image = nullptr;
    int imageWidth = 0;
    int imageHeight = 0;
    bool imageFresh = false;
    uint32_t buttonsHeld = 0;
    DoubleClickDetector doubleClicks;
    uint64_t paints = 0;
    // Popups still shown; they go dark when this window closes first.
    std::vector<OverrideRedirectPopup*> popups;
};

}  // namespace VSTGUI::window
