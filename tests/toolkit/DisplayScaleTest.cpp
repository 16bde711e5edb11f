// The screen's scale when the host does not tell one: QEL_UI_SCALE, else
// Xft.dpi / 96 from the X resources of the display, held to 1..4.
// gtest first: Xlib's macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/toolkit/XvfbDisplay.h"
#include "toolkit/window/DisplayScale.h"

namespace qel::test {
namespace {

// Sets the root window's resource string as `xrdb` would; null removes it.
void setResources(const char* resources)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    if (resources == nullptr)
        XDeleteProperty(display, root, XA_RESOURCE_MANAGER);
    else
        XChangeProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(resources),
                        static_cast<int>(std::strlen(resources)));
    XCloseDisplay(display);
}

TEST(DisplayScale, FromXftDpiOrTheEnvironmentHeldToOneToFour)
{
    QEL_REQUIRE_DISPLAY();
    struct Case {
        const char* resources;    // null: none on the display
        const char* environment;  // null: QEL_UI_SCALE unset
        double expected;
    };
    const Case cases[] = {
        {"Xft.dpi:\t192\n", nullptr, 2.0},
        {"Xft.antialias:\t1\nXft.dpi:\t144\n", nullptr, 1.5},
        {"Xft.dpi:\t72\n", nullptr, 1.0},    // smaller screens draw at 1
        {"Xft.dpi:\t1000\n", nullptr, 4.0},  // held to 4
        {"Xft.dpi:\tlarge\n", nullptr, 1.0},
        {nullptr, nullptr, 1.0},
        {"Xft.dpi:\t192\n", "1.25", 1.25},  // the environment wins
        {"Xft.dpi:\t192\n", "many", 2.0},   // not a number: the display's
        {nullptr, "nan", 1.0},
        {nullptr, "9", 4.0},
    };
    for (const Case& c : cases) {
        setResources(c.resources);
        if (c.environment != nullptr)
            setenv("QEL_UI_SCALE", c.environment, 1);
        else
            unsetenv("QEL_UI_SCALE");
        EXPECT_DOUBLE_EQ(VSTGUI::window::displayScaleFactor(), c.expected)
            << (c.resources != nullptr ? c.resources : "no resources") << " / "
            << (c.environment != nullptr ? c.environment : "no QEL_UI_SCALE");
    }
    setResources(nullptr);
    unsetenv("QEL_UI_SCALE");
}

}  // namespace
}  // namespace qel::test
