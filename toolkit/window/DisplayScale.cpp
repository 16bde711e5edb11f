/*
 * Works out the screen scale. A parsable QEL_UI_SCALE wins; otherwise Xft.dpi is read over a short
 * connection opened and closed under the display lock; otherwise the scale is 1. Every result
 * passes through sanitizeScale.
 */
#include "toolkit/window/DisplayScale.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "toolkit/window/ConnectionHooks.h"
#include "toolkit/window/DisplayLock.h"

namespace VSTGUI::window {

namespace {

constexpr double kStandardDpi = 96.0;
constexpr double kLargestScale = 4.0;

double scaleFromResources()
{
    // Held across open, resource reading and close, so no other connection touches Xlib's shared
    // state meanwhile.
    std::lock_guard lock(displayLock());
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 1.0;
    installConnectionHooks(display);
    double scale = 1.0;
    XrmInitialize();
    if (const char* resources = XResourceManagerString(display)) {
        if (XrmDatabase database = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue value{};
            if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
                char* end = nullptr;
                const double dpi = std::strtod(value.addr, &end);
                // A value strtod cannot parse, or one that is not positive, leaves 1; Xft.dpi 144
                // gives 144 / 96 = 1.5.
                if (end != value.addr && dpi > 0.0)
                    scale = dpi / kStandardDpi;
            }
            XrmDestroyDatabase(database);
        }
    }
    removeConnectionHooks(display);
    XCloseDisplay(display);
    return scale;
}

}  // namespace

double sanitizeScale(double scale)
{
    // NaN, infinities and anything under 1 become 1; 6 becomes 4 and 2.5 stays.
    if (!std::isfinite(scale) || scale < 1.0)
        return 1.0;
    return scale > kLargestScale ? kLargestScale : scale;
}

double displayScaleFactor()
{
    if (const char* forced = std::getenv("QEL_UI_SCALE"); forced != nullptr && *forced != '\0') {
        char* end = nullptr;
        const double scale = std::strtod(forced, &end);
        // Only a string with no leading number falls through to the resources: "2x" forces 2,
        // "abc" does not.
        if (end != forced)
            return sanitizeScale(scale);
    }
    return sanitizeScale(scaleFromResources());
}

}  // namespace VSTGUI::window
