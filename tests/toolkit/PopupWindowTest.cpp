// Popups of an editor under a private X server: a top-level override-
// redirect window on the editor's connection, never a second child of the
// host's window, holding the pointer and keyboard while shown, kept on the
// screen, and harmless when the editor closes first.
// gtest first: Xlib's macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>

#include "tests/toolkit/CountingContent.h"
#include "tests/toolkit/HostWindow.h"
#include "tests/toolkit/XvfbDisplay.h"
#include "toolkit/window/EditorSession.h"

namespace qel::test {
namespace {

using VSTGUI::window::ContentRect;
using VSTGUI::window::ContentWindow;
using VSTGUI::window::EditorSession;
using VSTGUI::window::PopupWindow;

struct Placement {
    Window parent = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool overrideRedirect = false;
    bool viewable = false;
};

// Whether `window` is (still) a child of the root. Asks nothing of the
// window itself, which may go at any moment while a popup closes.
bool isTopLevel(Display* display, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    const bool known = std::find(children, children + count, window) != children + count;
    if (children != nullptr)
        XFree(children);
    return known;
}

// What the host's connection sees of a window; false when it is not a child
// of the root.
bool placementOf(Display* display, Window window, Placement& placement)
{
    if (!isTopLevel(display, window))
        return false;
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    placement = Placement{DefaultRootWindow(display),
                          attributes.x,
                          attributes.y,
                          attributes.width,
                          attributes.height,
                          attributes.override_redirect != 0,
                          attributes.map_state == IsViewable};
    return true;
}

class PopupWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (XvfbDisplay::name().empty())
            GTEST_SKIP() << "Xvfb could not be started on this machine";
        host = std::make_unique<HostWindow>(400, 300);
        ASSERT_TRUE(host->valid());
        session = EditorSession::open(host->id(), 200, 100, 1.0, editorContent, nullptr);
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(session->startLoop());
        ASSERT_TRUE(waitFor([&] {
            XWindowAttributes attributes{};
            return XGetWindowAttributes(host->connection(), session->nativeWindow(), &attributes) != 0 &&
                   attributes.map_state == IsViewable;
        }));
    }

    std::unique_ptr<PopupWindow> openPopup(const ContentRect& area)
    {
        std::unique_ptr<PopupWindow> popup;
        session->withLock([&](ContentWindow& window) { popup = window.openPopup(area, popupContent); });
        return popup;
    }
    void closePopup(std::unique_ptr<PopupWindow>& popup)
    {
        session->withLock([&](ContentWindow&) { popup.reset(); });
    }
    Window popupWindow() const
    {
        // The one top-level window besides the host's.
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(host->connection(), DefaultRootWindow(host->connection()), &root, &parent, &children,
                   &count);
        Window found = 0;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            XGetWindowAttributes(host->connection(), children[i], &attributes);
            if (attributes.override_redirect && attributes.map_state == IsViewable)
                found = children[i];
        }
        if (children != nullptr)
            XFree(children);
        return found;
    }
    void editorOnScreen(int& x, int& y) const
    {
        Window ignored = 0;
        XTranslateCoordinates(host->connection(), session->nativeWindow(),
                              DefaultRootWindow(host->connection()), 0, 0, &x, &y, &ignored);
    }

    std::unique_ptr<HostWindow> host;
    CountingContent editorContent;
    CountingContent popupContent;
    std::unique_ptr<EditorSession> session;
};

TEST_F(PopupWindowTest, OpensAsAnOverrideRedirectTopLevelWindowDrawnWhole)
{
    auto popup = openPopup(ContentRect{20.0, 50.0, 140.0, 250.0});
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popupContent.attached);
    Window window = 0;
    ASSERT_TRUE(waitFor([&] { return (window = popupWindow()) != 0; }));
    Placement placement;
    ASSERT_TRUE(placementOf(host->connection(), window, placement));
    EXPECT_TRUE(placement.overrideRedirect);
    int editorX = 0;
    int editorY = 0;
    editorOnScreen(editorX, editorY);
    EXPECT_EQ(placement.x, editorX + 20);
    EXPECT_EQ(placement.y, editorY + 50);
    EXPECT_EQ(placement.width, 120);
    EXPECT_EQ(placement.height, 200);
    // Taller than the editor, and still the host's window has one child.
    EXPECT_EQ(host->children().size(), 1u);
    EXPECT_TRUE(waitFor([&] { return popupContent.drawnRight.load() == 120.0; }));
    EXPECT_EQ(popupContent.drawnBottom.load(), 200.0);

    closePopup(popup);
    EXPECT_FALSE(popupContent.attached);
    // Our connection's requests reach the server on their own time.
    EXPECT_TRUE(waitFor([&] { return !isTopLevel(host->connection(), window); }));
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

TEST_F(PopupWindowTest, HoldsThePointerAndKeyboardWhileShown)
{
    auto popup = openPopup(ContentRect{10.0, 10.0, 110.0, 60.0});
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(waitFor([&] { return popupWindow() != 0; }));
    int editorX = 0;
    int editorY = 0;
    editorOnScreen(editorX, editorY);
    Display* display = host->connection();

    // A click far outside the popup, over the host's window, reaches the
    // popup's content as a press outside its area.
    XTestFakeMotionEvent(display, -1, editorX + 300, editorY + 250, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
    ASSERT_TRUE(waitFor([&] { return popupContent.mouseDowns.load() == 1; }));
    EXPECT_DOUBLE_EQ(popupContent.lastX.load(), 300.0 - 10.0);
    EXPECT_DOUBLE_EQ(popupContent.lastY.load(), 250.0 - 10.0);
    EXPECT_EQ(editorContent.mouseDowns.load(), 0);

    // Keys too, wherever the focus is.
    const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
    XTestFakeKeyEvent(display, escape, True, 0);
    XTestFakeKeyEvent(display, escape, False, 0);
    XSync(display, False);
    EXPECT_TRUE(waitFor([&] { return popupContent.keyDowns.load() == 1; }));

    // Once closed, clicks reach the editor again.
    closePopup(popup);
    XTestFakeMotionEvent(display, -1, editorX + 30, editorY + 30, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
    EXPECT_TRUE(waitFor([&] { return editorContent.mouseDowns.load() == 1; }));
    EXPECT_EQ(popupContent.mouseDowns.load(), 1);
}

TEST_F(PopupWindowTest, StaysOnTheScreen)
{
    Display* display = host->connection();
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    auto popup = openPopup(ContentRect{150.0, 80.0, 150.0 + 200.0, 80.0 + 5000.0});
    ASSERT_NE(popup, nullptr);
    Window window = 0;
    ASSERT_TRUE(waitFor([&] { return (window = popupWindow()) != 0; }));
    Placement placement;
    ASSERT_TRUE(placementOf(display, window, placement));
    EXPECT_GE(placement.x, 0);
    EXPECT_LE(placement.x + placement.width, screenWidth);
    EXPECT_EQ(placement.y, 0);  // taller than the screen: from its top
    // The popup tells where it went, in frame units.
    int editorX = 0;
    int editorY = 0;
    editorOnScreen(editorX, editorY);
    EXPECT_DOUBLE_EQ(popup->area().left, placement.x - editorX);
    EXPECT_DOUBLE_EQ(popup->area().top, placement.y - editorY);
    EXPECT_DOUBLE_EQ(popup->area().bottom - popup->area().top, placement.height);
    // The loop thread pumps the popup's events: it goes under the lock.
    closePopup(popup);
}

TEST_F(PopupWindowTest, GoesDarkWhenTheEditorClosesFirst)
{
    auto popup = openPopup(ContentRect{10.0, 10.0, 110.0, 60.0});
    ASSERT_NE(popup, nullptr);
    Window window = 0;
    ASSERT_TRUE(waitFor([&] { return (window = popupWindow()) != 0; }));
    session.reset();
    EXPECT_FALSE(popupContent.attached);
    // Our connection's requests reach the server on their own time.
    EXPECT_TRUE(waitFor([&] { return !isTopLevel(host->connection(), window); }));
    popup->invalidate(ContentRect{0.0, 0.0, 10.0, 10.0});
    popup.reset();
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

}  // namespace
}  // namespace qel::test
