#include "toolkit/window/EditorWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "toolkit/window/ConnectionHooks.h"
#include "toolkit/window/DisplayLock.h"
#include "toolkit/window/KeyTranslation.h"
#include "toolkit/window/OverrideRedirectPopup.h"
#include "toolkit/window/PuglApi.h"

namespace VSTGUI::window {

namespace {

constexpr long kXembedVersion = 0;
constexpr long kXembedMapped = 1 << 0;

int unitsToPixels(double units, double scale) { return static_cast<int>(std::lround(units * scale)); }

}  // namespace

struct EditorWindowEvents {
    static PuglStatus dispatch(PuglView* view, const PuglEvent* event)
    {
        if (auto* window = static_cast<EditorWindow*>(puglGetHandle(view)))
            window->handle(event);
        return PUGL_SUCCESS;
    }
};

EditorWindow::EditorWindow(WindowContent& windowContent, double windowScale)
    : content(windowContent), scale(windowScale > 0.0 ? windowScale : 1.0)
{
}

std::unique_ptr<EditorWindow> EditorWindow::open(unsigned long parent, int width, int height, double scale,
                                                 WindowContent& content)
{
    if (parent == 0 || width <= 0 || height <= 0)
        return nullptr;
    std::unique_ptr<EditorWindow> window(new EditorWindow(content, scale));
    if (!window->realize(parent, width, height))
        return nullptr;  // the destructor releases whatever was made
    return window;
}

bool EditorWindow::realize(unsigned long parent, int width, int height)
{
    {
        std::lock_guard lock(displayLock());
        world = puglNewWorld(PUGL_MODULE, 0);
        if (world == nullptr)
            return false;
        display = static_cast<Display*>(puglGetNativeWorld(world));
        installConnectionHooks(display);
    }
    puglSetClassName(world, "QelEditor");

    // A parent that does not exist answers no attributes (its error is
    // absorbed on our connection) and nothing is created under it.
    XWindowAttributes parentAttributes{};
    if (XGetWindowAttributes(display, parent, &parentAttributes) == 0)
        return false;
    parentWindow = parent;

    const int pixelWidth = unitsToPixels(width, scale);
    const int pixelHeight = unitsToPixels(height, scale);
    view = puglNewView(world);
    if (view == nullptr)
        return false;
    puglSetHandle(view, this);
    puglSetEventFunc(view, EditorWindowEvents::dispatch);
    puglSetBackend(view, puglCairoBackend());
    puglSetParentWindow(view, parent);
    puglSetViewHint(view, PUGL_RESIZABLE, PUGL_FALSE);
    puglSetSizeHint(view, PUGL_DEFAULT_SIZE, static_cast<PuglSpan>(pixelWidth),
                    static_cast<PuglSpan>(pixelHeight));
    if (puglRealize(view) != PUGL_SUCCESS)
        return false;
    childWindow = puglGetNativeView(view);
    watchDestruction(display, childWindow);

    // Hosts that embed by XEMBED map their client only when it says so.
    const Atom xembedInfo = XInternAtom(display, "_XEMBED_INFO", False);
    const long info[2] = {kXembedVersion, kXembedMapped};
    XChangeProperty(display, childWindow, xembedInfo, xembedInfo, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(info), 2);

    replaceImage(pixelWidth, pixelHeight);
    if (image == nullptr)
        return false;
    content.attach(this);
    attached = true;
    if (puglShow(view) != PUGL_SUCCESS)
        return false;
    // Fails only for a parent destroyed meanwhile; the window then counts
    // as gone and closes quietly.
    XSync(display, False);
    return !gone();
}

EditorWindow::~EditorWindow()
{
    for (OverrideRedirectPopup* popup : popups)
        popup->detach();
    popups.clear();
    if (display != nullptr && !gone())
        returnKeyboardFocus();
    if (attached)
        content.attach(nullptr);
    if (view != nullptr) {
        puglSetHandle(view, nullptr);
        puglFreeView(view);
    }
    if (image != nullptr)
        cairo_surface_destroy(image);
    if (world != nullptr) {
        std::lock_guard lock(displayLock());
        // Make sure our last requests reached the server (or failed there)
        // while the error hooks still absorb their errors.
        if (!connectionBroken(display))
            XSync(display, False);
        removeConnectionHooks(display);
        puglFreeWorld(world);
    }
}

int EditorWindow::connectionFd() const { return display != nullptr ? ConnectionNumber(display) : -1; }

bool EditorWindow::gone() const
{
    return display == nullptr || windowDestroyed(display) || connectionBroken(display);
}

uint64_t EditorWindow::absorbedErrors() const { return display != nullptr ? absorbedErrorCount(display) : 0; }

void EditorWindow::pump(bool runIdle)
{
    if (gone())
        return;
    // The idle runs inside pugl's update pass while the window is shown, so
    // what it invalidates is drawn in the same pass; otherwise right here.
    idleRequested = runIdle;
    puglUpdate(world, 0.0);
    if (idleRequested && !gone()) {
        idleRequested = false;
        content.idle();
    }
}

void EditorWindow::resize(int width, int height)
{
    if (gone() || width <= 0 || height <= 0)
        return;
    puglSetSize(view, static_cast<unsigned>(unitsToPixels(width, scale)),
                static_cast<unsigned>(unitsToPixels(height, scale)));
}

void EditorWindow::replaceImage(int pixelWidth, int pixelHeight)
{
    if (image != nullptr && pixelWidth == imageWidth && pixelHeight == imageHeight)
        return;
    if (image != nullptr)
        cairo_surface_destroy(image);
    image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixelWidth, pixelHeight);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        image = nullptr;
        imageWidth = imageHeight = 0;
        return;
    }
    imageWidth = pixelWidth;
    imageHeight = pixelHeight;
    imageFresh = true;
}

EditorWindow::PixelBox EditorWindow::toPixels(const ContentRect& area) const
{
    PixelBox box{
        static_cast<int>(std::floor(area.left * scale)), static_cast<int>(std::floor(area.top * scale)),
        static_cast<int>(std::ceil(area.right * scale)), static_cast<int>(std::ceil(area.bottom * scale))};
    box.left = std::clamp(box.left, 0, imageWidth);
    box.right = std::clamp(box.right, 0, imageWidth);
    box.top = std::clamp(box.top, 0, imageHeight);
    box.bottom = std::clamp(box.bottom, 0, imageHeight);
    return box;
}

void EditorWindow::invalidate(const ContentRect& area)
{
    if (gone() || image == nullptr)
        return;
    const PixelBox box = toPixels(area);
    if (box.left >= box.right || box.top >= box.bottom)
        return;
    postRedisplay(box);
}

void EditorWindow::postRedisplay(const PixelBox& box)
{
    // pugl merges these into one expose: of the current pass while it runs
    // the idle, else of the next.
    puglPostRedisplayRect(view, PuglRect{static_cast<PuglCoord>(box.left), static_cast<PuglCoord>(box.top),
                                         static_cast<PuglSpan>(box.right - box.left),
                                         static_cast<PuglSpan>(box.bottom - box.top)});
}

void EditorWindow::paint(const PixelBox& exposed)
{
    auto* windowContext = static_cast<cairo_t*>(puglGetContext(view));
    if (windowContext == nullptr || image == nullptr)
        return;

    // First the content draws into the image: everything into a new one,
    // then whatever it invalidated.
    std::vector<PixelBox> shown;
    if (imageFresh) {
        imageFresh = false;
        content.drawArea(image, scale, ContentRect{0.0, 0.0, imageWidth / scale, imageHeight / scale});
        shown.push_back(PixelBox{0, 0, imageWidth, imageHeight});
    }
    for (const ContentRect& area : content.drawPending(image, scale)) {
        const PixelBox box = toPixels(area);
        if (box.left < box.right && box.top < box.bottom)
            shown.push_back(box);
    }
    cairo_surface_flush(image);

    // Then the whole exposed box goes to the window: pugl merges the
    // invalidated areas into one box and shows all of it from its back
    // buffer, so a gap between two areas (two meters side by side) would
    // show whatever the back buffer held there, not the panel.
    shown.push_back(exposed);
    for (const PixelBox& box : shown)
        cairo_rectangle(windowContext, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_clip(windowContext);
    cairo_set_source_surface(windowContext, image, 0, 0);
    cairo_paint(windowContext);
    ++paints;

    // pugl copies only the exposed box to the screen. A view that became
    // dirty after this pass chose that box (a change made by the idle after
    // the frame looked for dirty views, or a value set from another thread)
    // was drawn into the image all the same and no longer counts as dirty,
    // so nothing else would ever show it: the next pass shows its box.
    shown.pop_back();
    for (const PixelBox& box : shown)
        if (box.left < exposed.left || box.top < exposed.top || box.right > exposed.right ||
            box.bottom > exposed.bottom)
            postRedisplay(box);
}

PointerState EditorWindow::pointerAt(double x, double y, uint32_t modifiers) const
{
    PointerState pointer;
    pointer.x = x / scale;
    pointer.y = y / scale;
    pointer.left = (buttonsHeld & (1u << 0)) != 0;
    pointer.right = (buttonsHeld & (1u << 1)) != 0;
    pointer.middle = (buttonsHeld & (1u << 2)) != 0;
    pointer.shift = (modifiers & PUGL_MOD_SHIFT) != 0;
    pointer.control = (modifiers & PUGL_MOD_CTRL) != 0;
    pointer.alt = (modifiers & PUGL_MOD_ALT) != 0;
    return pointer;
}

void EditorWindow::forwardKey(bool down, uint32_t key, uint32_t modifiers)
{
    qel::vst::VstKeyCode keyCode{};
    if (!translateKey(key, modifiers, keyCode))
        return;
    if (down)
        content.keyDown(keyCode);
    else
        content.keyUp(keyCode);
}

void EditorWindow::handle(const void* rawEvent)
{
    const PuglEvent& event = *static_cast<const PuglEvent*>(rawEvent);
    if (gone())
        return;
    switch (event.type) {
    case PUGL_CONFIGURE:
        replaceImage(event.configure.width, event.configure.height);
        break;
    case PUGL_UPDATE:
        if (idleRequested) {
            idleRequested = false;
            content.idle();
        }
        break;
    case PUGL_EXPOSE:
        paint(PixelBox{event.expose.x, event.expose.y, event.expose.x + event.expose.width,
                       event.expose.y + event.expose.height});
        break;
    case PUGL_BUTTON_PRESS: {
        const PuglButtonEvent& button = event.button;
        if (button.button >= 3)
            break;
        buttonsHeld |= 1u << button.button;
        PointerState pointer = pointerAt(button.x, button.y, button.state);
        pointer.doubleClick = doubleClicks.press(button.button, button.time, button.x, button.y);
        content.mouseDown(pointer);
        break;
    }
    case PUGL_BUTTON_RELEASE: {
        const PuglButtonEvent& button = event.button;
        if (button.button >= 3)
            break;
        PointerState pointer = pointerAt(button.x, button.y, button.state);
        // The released button is reported as the one that went up.
        pointer.left = button.button == 0;
        pointer.right = button.button == 1;
        pointer.middle = button.button == 2;
        buttonsHeld &= ~(1u << button.button);
        content.mouseUp(pointer);
        break;
    }
    case PUGL_MOTION:
        content.mouseMoved(pointerAt(event.motion.x, event.motion.y, event.motion.state));
        break;
    case PUGL_POINTER_OUT:
        if (event.crossing.mode == PUGL_CROSSING_NORMAL)
            content.mouseExited(pointerAt(event.crossing.x, event.crossing.y, event.crossing.state));
        break;
    case PUGL_SCROLL: {
        const PuglScrollEvent& scroll = event.scroll;
        float distance = 0.0f;
        if (scroll.direction == PUGL_SCROLL_UP)
            distance = 1.0f;
        else if (scroll.direction == PUGL_SCROLL_DOWN)
            distance = -1.0f;
        else if (scroll.direction == PUGL_SCROLL_SMOOTH)
            distance = static_cast<float>(scroll.dy);
        if (distance != 0.0f && std::isfinite(distance))
            content.wheel(pointerAt(scroll.x, scroll.y, scroll.state), distance);
        break;
    }
    case PUGL_KEY_PRESS:
    case PUGL_KEY_RELEASE: {
        const PuglKeyEvent& key = event.key;
        // Printable keys without Control or Alt arrive as text with the
        // character the user typed (shifted, composed); the rest here.
        const bool printable = key.key >= 0x20 && key.key < PUGL_KEY_DELETE && key.key != ' ';
        const bool plainText = printable && (key.state & (PUGL_MOD_CTRL | PUGL_MOD_ALT)) == 0;
        if (event.type == PUGL_KEY_RELEASE || !plainText)
            forwardKey(event.type == PUGL_KEY_PRESS, key.key, key.state);
        break;
    }
    case PUGL_TEXT: {
        const PuglTextEvent& text = event.text;
        if (text.character < 0x20 || text.character == 0x7f || text.character == ' ' ||
            (text.state & (PUGL_MOD_CTRL | PUGL_MOD_ALT)) != 0)
            break;
        qel::vst::VstKeyCode keyCode{};
        translateKey(text.character, text.state, keyCode);
        keyCode.character = static_cast<int32_t>(text.character);
        keyCode.virt = 0;
        content.keyDown(keyCode);
        break;
    }
    default:
        break;
    }
}

std::unique_ptr<PopupWindow> EditorWindow::openPopup(const ContentRect& area, WindowContent& popupContent)
{
    if (gone())
        return nullptr;
    auto popup = OverrideRedirectPopup::open(
        world, display, childWindow, scale, area, popupContent, [this](OverrideRedirectPopup* closed) {
            popups.erase(std::remove(popups.begin(), popups.end(), closed), popups.end());
        });
    if (popup == nullptr)
        return nullptr;
    popups.push_back(popup.get());
    return popup;
}

bool EditorWindow::takeKeyboardFocus()
{
    if (gone())
        return false;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, childWindow, &attributes) == 0 || attributes.map_state != IsViewable)
        return false;
    Window focused = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focused, &revertTo);
    if (focused != childWindow)
        focusBefore = focused;
    XSetInputFocus(display, childWindow, RevertToParent, CurrentTime);
    holdsFocus = true;
    return true;
}

void EditorWindow::returnKeyboardFocus()
{
    if (!holdsFocus || gone())
        return;
    holdsFocus = false;
    Window focused = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focused, &revertTo);
    if (focused != childWindow)
        return;  // someone else took it meanwhile
    // Back to whoever had it (the host's window), when that still exists;
    // otherwise to the window we live in.
    Window target = parentWindow;
    XWindowAttributes attributes{};
    if (focusBefore > PointerRoot && XGetWindowAttributes(display, focusBefore, &attributes) != 0 &&
        attributes.map_state == IsViewable)
        target = focusBefore;
    XSetInputFocus(display, target, RevertToParent, CurrentTime);
    XFlush(display);
}

}  // namespace VSTGUI::window
