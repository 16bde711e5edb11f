// A popup list's own window: a top-level, override-redirect window on the
// editor's X connection (a second view of the editor's pugl world), placed
// at a spot of the editor's window, that grabs the pointer and keyboard
// while it is shown. It draws like the editor's window, through an image
// surface painted onto pugl's cairo context. Editor thread only: its events
// arrive in the editor window's pump.
#pragma once

#include <functional>
#include <memory>

#include "toolkit/window/WindowContent.h"

struct PuglWorldImpl;
struct PuglViewImpl;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _XDisplay Display;

namespace VSTGUI::window {

class OverrideRedirectPopup final : public PopupWindow {
public:
    // `area` in frame units from the corner of `editorWindow`, drawn at
    // `scale`. Null when the window cannot be made; nothing is left then.
    static std::unique_ptr<OverrideRedirectPopup> open(PuglWorldImpl* world, Display* display,
                                                       unsigned long editorWindow, double scale,
                                                       const ContentRect& area, WindowContent& content,
                                                       std::function<void(OverrideRedirectPopup*)> onClosed);
    ~OverrideRedirectPopup() override;

    // The editor's window is closing first: the popup's window goes now,
    // and the object stays dark until its owner destroys it.
    void detach();

    unsigned long nativeWindow() const { return window; }
    // Where it went on the screen, in pixels.
    int screenX() const { return x; }
    int screenY() const { return y; }

    void invalidate(const ContentRect& area) override;
    ContentRect area() const override { return shownArea; }
    double scaleFactor() const override { return scale; }

private:
    struct Events;
    OverrideRedirectPopup(WindowContent& popupContent, double popupScale)
        : content(popupContent), scale(popupScale)
    {
    }
    bool realize(PuglWorldImpl* world, unsigned long editorWindow, const ContentRect& area);
    void handle(const void* event);
    void paint();
    void release();

    WindowContent& content;
    double scale;
    Display* display = nullptr;
    PuglViewImpl* view = nullptr;
    unsigned long window = 0;
    cairo_surface_t* image = nullptr;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    ContentRect shownArea;
    bool imageFresh = true;
    bool attached = false;
    bool pointerGrabbed = false;
    bool keyboardGrabbed = false;
    std::function<void(OverrideRedirectPopup*)> closed;
};

}  // namespace VSTGUI::window
