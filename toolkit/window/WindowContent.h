// What an editor's window shows and feeds its input to (the frame, seen
// from the window layer), and what the content may ask of its window.
// Every call in both directions comes on the thread that holds the editor's
// lock: the editor's loop thread or the host's thread in effEditIdle.
#pragma once

#include <cstdint>

#include "host/VstAbi.h"

#include <memory>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI::window {

// Frame coordinates, unscaled.
struct ContentRect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

struct PointerState {
    double x = 0.0;  // frame coordinates, unscaled
    double y = 0.0;
    bool left = false;
    bool middle = false;
    bool right = false;
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool doubleClick = false;
};

class ContentWindow;
class PopupWindow;

class WindowContent {
public:
    virtual ~WindowContent() = default;

    // The window now showing the content, or null when it closes.
    virtual void attach(ContentWindow* window) = 0;

    // Draws what the content invalidated since the last call into the
    // editor's image surface (`scale` device pixels per frame unit) and
    // answers the areas drawn, which the window then shows.
    virtual std::vector<ContentRect> drawPending(cairo_surface_t* image, double scale) = 0;
    // Draws all of `area` into the image (a new image starts empty).
    virtual void drawArea(cairo_surface_t* image, double scale, const ContentRect& area) = 0;
    virtual void mouseDown(const PointerState& pointer) = 0;
    virtual void mouseUp(const PointerState& pointer) = 0;
    virtual void mouseMoved(const PointerState& pointer) = 0;
    virtual void mouseExited(const PointerState& pointer) = 0;
    // Distance in wheel steps, positive away from the user.
    virtual void wheel(const PointerState& pointer, float distance) = 0;
    virtual bool keyDown(qel::vst::VstKeyCode& keyCode) = 0;
    virtual bool keyUp(qel::vst::VstKeyCode& keyCode) = 0;
    // The periodic work (at least every 50 ms while the window is open).
    virtual void idle() = 0;
};

// The window seen from its content.
class ContentWindow {
public:
    virtual ~ContentWindow() = default;

    // Marks an area (frame coordinates) to be drawn and shown again.
    virtual void invalidate(const ContentRect& area) = 0;
    // Takes the keyboard focus for a text field; answers false while the
    // window is not viewable.
    virtual bool takeKeyboardFocus() = 0;
    // Gives the keyboard focus back to the host's window.
    virtual void returnKeyboardFocus() = 0;
    virtual double scaleFactor() const = 0;
    // New size in frame units.
    virtual void resize(int width, int height) = 0;
    // Shows `content` in a top-level window of its own over `area` (frame
    // units from this window's corner, moved onto the screen where it would
    // stick out), above every other window and holding the pointer and the
    // keyboard: a click anywhere else reaches the content as a press outside
    // its area. For lists too large for the editor; never a second child of
    // the host's window. Null when it cannot be shown. Destroy it on the
    // editor thread; it goes dark by itself when this window closes first.
    virtual std::unique_ptr<PopupWindow> openPopup(const ContentRect& /*area*/, WindowContent& /*content*/)
    {
        return nullptr;
    }
};

// A popup as its content sees it.
class PopupWindow : public ContentWindow {
public:
    // Popups open no popups of their own; their size is fixed.
    void resize(int, int) override {}
    bool takeKeyboardFocus() override { return true; }
    void returnKeyboardFocus() override {}
    // Where it was shown, in frame units from the editor window's corner
    // (moved from the area asked for where that stuck out of the screen).
    virtual ContentRect area() const = 0;
};

}  // namespace VSTGUI::window
