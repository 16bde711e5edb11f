/*
 * Shows a popup list in an override-redirect window of its own and forwards that window's pugl
 * events to the content. open checks the area and builds the object, and realize makes the image,
 * the view and the window, places and maps it, then grabs the pointer and keyboard.
 * Events::dispatch reaches handle through the view's handle pointer. handle turns exposes into
 * paint and turns buttons, motion and keys into content calls. release tears everything down and
 * can run more than once. detach and the destructor both call it, and only the destructor tells
 * the owner through the closed callback.
 */
#include "toolkit/window/OverrideRedirectPopup.h"

#include <X11/Xlib.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "toolkit/window/KeyTranslation.h"
#include "toolkit/window/PuglApi.h"

namespace VSTGUI::window {

struct OverrideRedirectPopup::Events {
    static PuglStatus dispatch(PuglView* view, const PuglEvent* event)
    {
        // The handle is cleared in release before the view is freed, so events that arrive during
        // teardown find null and are dropped.
        if (auto* popup = static_cast<OverrideRedirectPopup*>(puglGetHandle(view)))
            popup->handle(event);
        return PUGL_SUCCESS;
    }
};

std::unique_ptr<OverrideRedirectPopup>
OverrideRedirectPopup::open(PuglWorldImpl* world, Display* display, unsigned long editorWindow, double scale,
                            const ContentRect& area, WindowContent& content,
                            std::function<void(OverrideRedirectPopup*)> onClosed)
{
    // The negated comparisons also reject a NaN edge, along with an empty or inverted area.
    if (world == nullptr || display == nullptr || !(area.right > area.left) || !(area.bottom > area.top))
        return nullptr;
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<OverrideRedirectPopup> popup(new OverrideRedirectPopup(content, scale));
    popup->display = display;
    if (!popup->realize(world, editorWindow, area))
        return nullptr;  // the destructor releases whatever was made
    // Stored only after a successful realize: when realize fails, the unique_ptr's destructor
    // releases what was made and finds no callback to call.
    popup->closed = std::move(onClosed);
    return popup;
}

bool OverrideRedirectPopup::realize(PuglWorldImpl* world, unsigned long editorWindow, const ContentRect& area)
{
    // Pixels, at least one: an area 100 units wide at scale 1.5 is 150 pixels.
    width = std::max(1, static_cast<int>(std::lround((area.right - area.left) * scale)));
    height = std::max(1, static_cast<int>(std::lround((area.bottom - area.top) * scale)));
    // Where the area lies on the screen, kept on it.
    const Window root = DefaultRootWindow(display);
    Window ignored = 0;
    int editorX = 0;
    int editorY = 0;
    // The editor's origin on the root window; failure (for example, another screen) abandons the
    // popup.
    if (!XTranslateCoordinates(display, editorWindow, root, 0, 0, &editorX, &editorY, &ignored))
        return false;
    x = editorX + static_cast<int>(std::lround(area.left * scale));
    y = editorY + static_cast<int>(std::lround(area.top * scale));
    unsigned rootWidth = 0;
    unsigned rootHeight = 0;
    unsigned border = 0;
    unsigned depth = 0;
    int rootX = 0;
    int rootY = 0;
    if (XGetGeometry(display, root, &ignored, &rootX, &rootY, &rootWidth, &rootHeight, &border, &depth) !=
        0) {
        // Pulls the popup back inside the screen. On a 1920-pixel-wide root, a 300-pixel popup at
        // x 1800 moves to 1620. A popup wider than the screen starts at 0.
        x = std::max(0, std::min(x, static_cast<int>(rootWidth) - width));
        y = std::max(0, std::min(y, static_cast<int>(rootHeight) - height));
    }
    // Converted back to frame units from the editor's corner, so the content learns the shift: at
    // scale 2, a popup moved 180 pixels left reports an area 90 units further left.
    shownArea = ContentRect{(x - editorX) / scale, (y - editorY) / scale, (x - editorX + width) / scale,
                            (y - editorY + height) / scale};

    // cairo returns an error surface rather than null, so the status is what decides; release
    // destroys either kind.
    image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
        return false;
    view = puglNewView(world);
    if (view == nullptr)
        return false;
    puglSetHandle(view, this);
    puglSetEventFunc(view, Events::dispatch);
    puglSetBackend(view, puglCairoBackend());
    puglSetViewHint(view, PUGL_RESIZABLE, PUGL_FALSE);
    puglSetSizeHint(view, PUGL_DEFAULT_SIZE, static_cast<PuglSpan>(width), static_cast<PuglSpan>(height));
    puglSetTransientParent(view, editorWindow);
    if (puglRealize(view) != PUGL_SUCCESS)
        return false;
    window = puglGetNativeView(view);
    // Before it is mapped: no window manager frames, moves or focuses it.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(display, window, CWOverrideRedirect, &attributes);
    XMoveWindow(display, window, x, y);
    // Attached before showing, so the first expose already has a window to invalidate; the flag
    // lets release detach only what was attached.
    content.attach(this);
    attached = true;
    if (puglShow(view) != PUGL_SUCCESS)
        return false;
    // The map request comes first, so the window is viewable for the grabs.
    // A grab another client holds is refused: the list then still works
    // inside its own window.
    const unsigned pointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    pointerGrabbed = XGrabPointer(display, window, False, pointerEvents, GrabModeAsync, GrabModeAsync, None,
                                  None, CurrentTime) == GrabSuccess;
    keyboardGrabbed =
        XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    return true;
}

OverrideRedirectPopup::~OverrideRedirectPopup()
{
    // Read before release clears the view. After detach, the view is already gone and the callback
    // is cleared too, so the owner is told at most once.
    const bool wasShown = view != nullptr;
    release();
    if (wasShown && closed)
        closed(this);
}

void OverrideRedirectPopup::detach()
{
    release();
    // Dropped, so the later destructor calls no callback.
    closed = nullptr;
}

// Each resource is checked and reset, which makes a second call a no-op. The content lets go
// first, then the grabs, then the view and the image. The flush sends the unmap and ungrab
// requests while the display is still known.
void OverrideRedirectPopup::release()
{
    if (attached) {
        attached = false;
        content.attach(nullptr);
    }
    if (display != nullptr) {
        if (pointerGrabbed)
            XUngrabPointer(display, CurrentTime);
        if (keyboardGrabbed)
            XUngrabKeyboard(display, CurrentTime);
        pointerGrabbed = keyboardGrabbed = false;
    }
    if (view != nullptr) {
        puglSetHandle(view, nullptr);
        puglFreeView(view);
        view = nullptr;
        XFlush(display);
    }
    if (image != nullptr) {
        cairo_surface_destroy(image);
        image = nullptr;
    }
    display = nullptr;
}

void OverrideRedirectPopup::invalidate(const ContentRect& area)
{
    if (view == nullptr)
        return;
    // Rounded outward to whole pixels and clipped to the window: left 10.3 at scale 1.5 gives
    // pixel 15, and right 20.1 gives pixel 31. An area entirely outside posts nothing.
    const int left = std::clamp(static_cast<int>(std::floor(area.left * scale)), 0, width);
    const int top = std::clamp(static_cast<int>(std::floor(area.top * scale)), 0, height);
    const int right = std::clamp(static_cast<int>(std::ceil(area.right * scale)), 0, width);
    const int bottom = std::clamp(static_cast<int>(std::ceil(area.bottom * scale)), 0, height);
    if (left < right && top < bottom)
        puglPostRedisplayRect(view, PuglRect{static_cast<PuglCoord>(left), static_cast<PuglCoord>(top),
                                             static_cast<PuglSpan>(right - left),
                                             static_cast<PuglSpan>(bottom - top)});
}

void OverrideRedirectPopup::paint()
{
    auto* windowContext = static_cast<cairo_t*>(puglGetContext(view));
    if (windowContext == nullptr || image == nullptr)
        return;
    // True from construction, so the first paint fills the whole image; later paints draw only
    // what the content invalidated.
    if (imageFresh) {
        imageFresh = false;
        content.drawArea(image, scale, ContentRect{0.0, 0.0, width / scale, height / scale});
    }
    // The areas it answers are not used, since the whole image is copied below.
    content.drawPending(image, scale);
    cairo_surface_flush(image);
    // A list is small: the whole of it goes to the window each time.
    cairo_set_source_surface(windowContext, image, 0, 0);
    cairo_paint(windowContext);
}

namespace {

// Pixels to frame units by dividing by the scale; the button flags are left for the caller.
PointerState pointerAt(double x, double y, uint32_t modifiers, double scale)
{
    PointerState pointer;
    pointer.x = x / scale;
    pointer.y = y / scale;
    pointer.shift = (modifiers & PUGL_MOD_SHIFT) != 0;
    pointer.control = (modifiers & PUGL_MOD_CTRL) != 0;
    pointer.alt = (modifiers & PUGL_MOD_ALT) != 0;
    return pointer;
}

}  // namespace

void OverrideRedirectPopup::handle(const void* rawEvent)
{
    const PuglEvent& event = *static_cast<const PuglEvent*>(rawEvent);
    switch (event.type) {
    case PUGL_EXPOSE:
        paint();
        break;
    case PUGL_BUTTON_PRESS:
    case PUGL_BUTTON_RELEASE: {
        const PuglButtonEvent& button = event.button;
        // Only buttons 0, 1 and 2 (left, right, middle here) reach the content; higher numbers are
        // ignored.
        if (button.button >= 3)
            break;
        PointerState pointer = pointerAt(button.x, button.y, button.state, scale);
        pointer.left = button.button == 0;
        pointer.right = button.button == 1;
        pointer.middle = button.button == 2;
        // The content may close this popup from here; nothing is touched
        // afterwards.
        if (event.type == PUGL_BUTTON_PRESS)
            content.mouseDown(pointer);
        else
            content.mouseUp(pointer);
        break;
    }
    case PUGL_MOTION:
        content.mouseMoved(pointerAt(event.motion.x, event.motion.y, event.motion.state, scale));
        break;
    case PUGL_KEY_PRESS:
    case PUGL_KEY_RELEASE: {
        qel::vst::VstKeyCode keyCode{};
        // Keys with no translation are dropped rather than sent as an empty key code.
        if (!translateKey(event.key.key, event.key.state, keyCode))
            break;
        if (event.type == PUGL_KEY_PRESS)
            content.keyDown(keyCode);
        else
            content.keyUp(keyCode);
        break;
    }
    default:
        break;
    }
}

}  // namespace VSTGUI::window
