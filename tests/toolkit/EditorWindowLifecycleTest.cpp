// The window layer over an editor's life: double clicks told from single
// ones, the keyboard focus handed back to the host, a host resizing the
// editor's window, and many open/close cycles leaving nothing behind.
// gtest first: Xlib's macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <dirent.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/toolkit/CountingContent.h"
#include "tests/toolkit/HostWindow.h"
#include "tests/toolkit/XvfbDisplay.h"
#include "toolkit/window/DoubleClickDetector.h"
#include "toolkit/window/EditorSession.h"

namespace qel::test {
namespace {

using VSTGUI::window::ContentWindow;
using VSTGUI::window::DoubleClickDetector;
using VSTGUI::window::EditorSession;
using namespace std::chrono_literals;

TEST(DoubleClickDetector, PairsQuickClicksOfOneButtonAtOnePlace)
{
    struct Press {
        uint32_t button;
        double time;
        double x;
        double y;
        bool isDouble;
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;
    };
    const Case cases[] = {
        {"quick pair", {{0, 1.0, 10, 10, false}, {0, 1.3, 12, 9, true}}},
        {"too slow", {{0, 1.0, 10, 10, false}, {0, 1.5, 10, 10, false}}},
        {"moved away", {{0, 1.0, 10, 10, false}, {0, 1.1, 16, 10, false}}},
        {"other button", {{0, 1.0, 10, 10, false}, {1, 1.1, 10, 10, false}}},
        // A third quick click starts a new pair; the fourth completes it.
        {"four clicks",
         {{0, 1.0, 5, 5, false}, {0, 1.1, 5, 5, true}, {0, 1.2, 5, 5, false}, {0, 1.3, 5, 5, true}}},
        // A clock that goes backwards (another time base) never pairs.
        {"time backwards", {{0, 5.0, 5, 5, false}, {0, 4.9, 5, 5, false}}},
        // The slow second click may be the first of a new pair.
        {"slow then quick", {{0, 1.0, 5, 5, false}, {0, 2.0, 5, 5, false}, {0, 2.2, 5, 5, true}}},
    };
    for (const Case& c : cases) {
        DoubleClickDetector detector;
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            const Press& press = c.presses[i];
            EXPECT_EQ(detector.press(press.button, press.time, press.x, press.y), press.isDouble)
                << c.name << ", press " << i;
        }
    }
}

std::unique_ptr<EditorSession> openOn(const HostWindow& host, CountingContent& content)
{
    auto session = EditorSession::open(host.id(), static_cast<int>(CountingContent::kWidth),
                                       static_cast<int>(CountingContent::kHeight), 1.0, content, nullptr);
    if (session != nullptr && !session->startLoop())
        return nullptr;
    return session;
}

Window focusOf(Display* display)
{
    Window focused = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focused, &revertTo);
    return focused;
}

TEST(EditorWindowFocus, GoesBackToTheHostWhenTheEditEndsAndWhenTheEditorCloses)
{
    QEL_REQUIRE_DISPLAY();
    HostWindow host;
    ASSERT_TRUE(host.valid());
    Display* display = host.connection();
    CountingContent content;
    auto session = openOn(host, content);
    ASSERT_NE(session, nullptr);
    const Window child = session->nativeWindow();
    ASSERT_TRUE(waitFor([&] { return isViewable(display, child); }));

    for (bool closeWhileEditing : {false, true}) {
        XSetInputFocus(display, host.id(), RevertToParent, CurrentTime);
        XSync(display, False);
        bool taken = false;
        session->withLock([&](ContentWindow& window) { taken = window.takeKeyboardFocus(); });
        ASSERT_TRUE(taken);
        EXPECT_TRUE(waitFor([&] { return focusOf(display) == child; }));
        if (closeWhileEditing)
            session.reset();
        else
            session->withLock([](ContentWindow& window) { window.returnKeyboardFocus(); });
        EXPECT_TRUE(waitFor([&] { return focusOf(display) == host.id(); }))
            << "close while editing: " << closeWhileEditing;
    }
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

TEST(EditorWindowFocus, GivesNothingBackThatSomeoneElseTookMeanwhile)
{
    QEL_REQUIRE_DISPLAY();
    HostWindow host;
    HostWindow other(50, 50);
    Display* display = host.connection();
    CountingContent content;
    auto session = openOn(host, content);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(waitFor([&] { return isViewable(display, session->nativeWindow()); }));
    ASSERT_TRUE(waitFor([&] { return isViewable(display, other.id()); }));
    session->withLock([](ContentWindow& window) { window.takeKeyboardFocus(); });
    // Our connection's request reaches the server on its own time.
    ASSERT_TRUE(waitFor([&] { return focusOf(display) == session->nativeWindow(); }));
    XSetInputFocus(display, other.id(), RevertToParent, CurrentTime);
    XSync(display, False);
    session.reset();
    XSync(display, False);
    EXPECT_EQ(focusOf(display), other.id());
}

TEST(EditorWindow, FollowsTheHostResizingItsWindow)
{
    QEL_REQUIRE_DISPLAY();
    HostWindow host(600, 400);
    CountingContent content;
    auto session = openOn(host, content);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(waitFor([&] { return content.drawnRight.load() == CountingContent::kWidth; }));
    XResizeWindow(host.connection(), session->nativeWindow(), 320, 180);
    XSync(host.connection(), False);
    // A new image of the new size, drawn whole.
    EXPECT_TRUE(
        waitFor([&] { return content.drawnRight.load() == 320.0 && content.drawnBottom.load() == 180.0; }));
    EXPECT_FALSE(session->windowGone());
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

std::size_t entriesIn(const char* folder)
{
    std::size_t count = 0;
    if (DIR* directory = opendir(folder)) {
        while (readdir(directory) != nullptr)
            ++count;
        closedir(directory);
    }
    return count;
}

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Every cycle is a whole editor life: a connection, a child window, a loop
// thread, drawing, idles from the host, and the close. Memory is compared
// between an early and the last cycle, so one-off start-up costs (Xlib's
// and cairo's caches) do not count; what is left per cycle would.
TEST(EditorWindowCycles, FiveHundredOpensAndClosesLeaveNothingBehind)
{
    QEL_REQUIRE_DISPLAY();
    constexpr int kCycles = 500;
    constexpr int kWarmUpCycles = 50;
    HostWindow host;
    ASSERT_TRUE(host.valid());
    CountingContent content;
    content.animate = true;
    std::size_t descriptors = 0;
    std::size_t threads = 0;
    long residentAfterWarmUp = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        auto session = openOn(host, content);
        ASSERT_NE(session, nullptr) << "cycle " << cycle;
        session->hostIdle();
        session->hostIdle();
        session.reset();
        if (cycle + 1 == kWarmUpCycles) {
            descriptors = entriesIn("/proc/self/fd");
            threads = entriesIn("/proc/self/task");
            residentAfterWarmUp = residentKilobytes();
        }
    }
    EXPECT_EQ(entriesIn("/proc/self/fd"), descriptors);
    EXPECT_EQ(entriesIn("/proc/self/task"), threads);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // A leak of even 10 kB a cycle would show as 4.5 MB here. (Sanitizers
    // hold freed memory back on purpose; their leak checker judges there.)
    EXPECT_LT(residentKilobytes() - residentAfterWarmUp, 2048);
#else
    (void)residentAfterWarmUp;
#endif
    EXPECT_TRUE(host.children().empty());
    EXPECT_FALSE(content.attached);
    EXPECT_EQ(HostWindow::errorsSeen(), 0);
}

}  // namespace
}  // namespace qel::test
