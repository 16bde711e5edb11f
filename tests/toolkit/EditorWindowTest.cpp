// The window layer under a private X server: embedding, events, drawing
// rates and the host destroying the parent first.
// gtest first: Xlib's macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cairo.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/toolkit/CountingContent.h"
#include "tests/toolkit/HostWindow.h"
#include "tests/toolkit/XvfbDisplay.h"
#include "toolkit/window/EditorSession.h"

namespace qel::test {
namespace {

using VSTGUI::window::EditorSession;
using namespace std::chrono_literals;

std::unique_ptr<EditorSession> openOn(const HostWindow& host, CountingContent& content, double scale = 1.0)
{
    auto session = EditorSession::open(host.id(), static_cast<int>(CountingContent::kWidth),
                                       static_cast<int>(CountingContent::kHeight), scale, content, nullptr);
    if (session != nullptr && !session->startLoop())
        return nullptr;
    return session;
}

TEST(EditorWindow, OpensAsTheOnlyChildWithXembedInfoAndTakesInput)
{
    QEL_REQUIRE_DISPLAY();
    HostWindow host;
    ASSERT_TRUE(host.valid());
    CountingContent content;
    auto session = openOn(host, content);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(content.attached);

    const auto children = host.children();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0], session->nativeWindow());

    Display* display = host.connection();
    const Atom xembedInfo = XInternAtom(display, "_XEMBED_INFO", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(display, children[0], xembedInfo, 0, 2, False, AnyPropertyType, &type,
                                 &format, &count, &remaining, &data),
              Success);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(count, 2u);
    const long* info = reinterpret_cast<const long*>(data);
    EXPECT_EQ(info[0], 0);
    EXPECT_EQ(info[1], 1);
    XFree(data);

    XWindowAttributes attributes{};
    ASSERT_TRUE(waitFor([&] {
        XGetWindowAttributes(display, children[0], &attributes);
        return attributes.map_state == IsViewable;
    }));
    EXPECT_EQ(attributes.width, 200);
    EXPECT_EQ(attributes.height, 100);

    // Two quick clicks at (30, 40): two presses, the second a double click.
    XTestFakeMotionEvent(display, -1, 30, 40, 0);
    for (int click = 0; click < 2; ++click) {
        XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 0);
    }
    XSync(display, False);
    ASSERT_TRUE(waitFor([&] { return content.mouseUps.load() == 2; }));
    EXPECT_EQ(content.mouseDowns.load(), 2);
    EXPECT_EQ(content.doubleClicks.load(), 1);
    EXPECT_DOUBLE_EQ(content.lastX.load(), 30.0);
    EXPECT_DOUBLE_EQ(content.lastY.load(), 40.0);

    // A typed capital arrives with its shifted character.
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode letter = XKeysymToKeycode(display, XK_a);
    XTestFakeKeyEvent(display, shift, True, 0);
    XTestFakeKeyEvent(display, letter, True, 0);
    XTestFakeKeyEvent(display, letter, False, 0);
    XTestFakeKeyEvent(display, shift, False, 0);
    XSync(display, False);
    ASSERT_TRUE(waitFor([&] { return content.lastCharacter.load() == 'A'; }));

    session.reset();
    EXPECT_FALSE(content.attached);
    EXPECT_TRUE(host.children().empty());
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

TEST(EditorWindow, RefusesAParentThatDoesNotExistAndLeavesNothingBehind)
{
    QEL_REQUIRE_DISPLAY();
    HostWindow host;
    ASSERT_TRUE(host.valid());
    CountingContent content;
    // An id no client owns: above any the server hands out here.
    EXPECT_EQ(EditorSession::open(0x7ffffff0, 200, 100, 1.0, content, nullptr), nullptr);
    EXPECT_EQ(EditorSession::open(0, 200, 100, 1.0, content, nullptr), nullptr);
    EXPECT_FALSE(content.attached);
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

TEST(EditorWindow, RefusesADisplayThatCannotBeOpened)
{
    QEL_REQUIRE_DISPLAY();
    HostWindow host;
    ASSERT_TRUE(host.valid());
    const std::string display = std::getenv("DISPLAY");
    setenv("DISPLAY", ":9999", 1);
    CountingContent content;
    auto session = openOn(host, content);
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(session, nullptr);
    EXPECT_FALSE(content.attached);
}

// Paint and idle counts are waited for and rates held to generous bounds:
// the machine may be loaded.
TEST(EditorWindow, RepaintsWithoutHostIdleAndNoFasterThanItsTimer)
{
    QEL_REQUIRE_DISPLAY();
    HostWindow host;
    CountingContent content;
    content.animate = true;
    auto session = openOn(host, content);
    ASSERT_NE(session, nullptr);
    std::this_thread::sleep_for(300ms);
    const int idlesBefore = content.idles;
    const int drawsBefore = content.pendingDraws;
    const auto start = std::chrono::steady_clock::now();
    // The loop idles and draws by itself: without it there would be no idle
    // at all. A loaded machine only makes it late, so it is waited for.
    ASSERT_TRUE(waitFor(
        [&] { return content.idles - idlesBefore >= 20 && content.pendingDraws - drawsBefore >= 20; }));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Every 50 ms (20 Hz) at most: a loop that spins would idle far faster.
    EXPECT_LE((content.idles - idlesBefore) / seconds, 40.0);
}

TEST(EditorWindow, HostIdleAtSixtyHertzTakesOverWithoutDoublePainting)
{
    QEL_REQUIRE_DISPLAY();
    HostWindow host;
    CountingContent content;
    content.animate = true;
    auto session = openOn(host, content);
    ASSERT_NE(session, nullptr);
    std::this_thread::sleep_for(300ms);
    const int idlesBefore = content.idles;
    const int drawsBefore = content.pendingDraws;
    const uint64_t paintsBefore = session->paintCount();
    int hostCalls = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 1500ms) {
        session->hostIdle();
        ++hostCalls;
        std::this_thread::sleep_for(16ms);
    }
    const int idles = content.idles - idlesBefore;
    const int draws = content.pendingDraws - drawsBefore;
    const auto paints = static_cast<int>(session->paintCount() - paintsBefore);
    // The loop's own idle stays out while the host idles often enough, and
    // every change is drawn and shown once.
    EXPECT_GE(idles, hostCalls / 2);
    EXPECT_LE(idles, hostCalls + hostCalls / 4);
    EXPECT_LE(draws, idles);
    EXPECT_LE(paints, idles + 2);
    EXPECT_GE(draws, idles / 2);
}

TEST(EditorWindow, ParentDestroyedFirstStopsDrawingAndClosesCleanly)
{
    QEL_REQUIRE_DISPLAY();
    HostWindow host;
    CountingContent content;
    content.animate = true;
    auto session = openOn(host, content);
    ASSERT_NE(session, nullptr);
    std::this_thread::sleep_for(100ms);
    host.destroy();
    ASSERT_TRUE(waitFor([&] { return session->windowGone(); }));
    const int draws = content.pendingDraws;
    session->hostIdle();
    std::this_thread::sleep_for(200ms);
    EXPECT_LE(content.pendingDraws.load(), draws + 1);
    session.reset();
    EXPECT_FALSE(content.attached);
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

TEST(EditorWindow, DrawsAtTheScaleFactor)
{
    QEL_REQUIRE_DISPLAY();
    HostWindow host(600, 400);
    CountingContent content;
    auto session = openOn(host, content, 2.0);
    ASSERT_NE(session, nullptr);
    XWindowAttributes attributes{};
    XGetWindowAttributes(host.connection(), session->nativeWindow(), &attributes);
    EXPECT_EQ(attributes.width, 400);
    EXPECT_EQ(attributes.height, 200);
}

// A content that, once asked, also draws a box it never invalidated, red, in
// each pass: a view that became dirty after the pass chose what to expose.
class LateChangeContent : public CountingContent {
public:
    static constexpr VSTGUI::window::ContentRect kLateBox{120.0, 50.0, 160.0, 90.0};
    std::atomic<bool> changeLate{false};

    std::vector<VSTGUI::window::ContentRect> drawPending(cairo_surface_t* image, double scale) override
    {
        std::vector<VSTGUI::window::ContentRect> drawn = CountingContent::drawPending(image, scale);
        if (changeLate.exchange(false)) {
            cairo_t* context = cairo_create(image);
            cairo_scale(context, scale, scale);
            cairo_rectangle(context, kLateBox.left, kLateBox.top, kLateBox.right - kLateBox.left,
                            kLateBox.bottom - kLateBox.top);
            cairo_set_source_rgb(context, 1.0, 0.0, 0.0);
            cairo_fill(context);
            cairo_destroy(context);
            drawn.push_back(kLateBox);
        }
        return drawn;
    }
};

TEST(EditorWindow, ShowsEveryAreaTheContentDrewNotOnlyTheExposedOne)
{
    QEL_REQUIRE_DISPLAY();
    HostWindow host;
    LateChangeContent content;
    // Every pass exposes the animated box at the top left only.
    content.animate = true;
    auto session = openOn(host, content);
    ASSERT_NE(session, nullptr);
    Display* display = host.connection();
    const Window window = session->nativeWindow();
    ASSERT_TRUE(waitFor([&] { return content.pendingDraws > 3; }));
    ASSERT_NE(windowPixel(display, window, 140, 70), 0xff0000ul);
    content.changeLate = true;
    EXPECT_TRUE(waitFor([&] { return windowPixel(display, window, 140, 70) == 0xff0000ul; }))
        << std::hex << windowPixel(display, window, 140, 70);
}

}  // namespace
}  // namespace qel::test
