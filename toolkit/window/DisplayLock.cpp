/*
 * Hands out one function-local mutex, created on first call and shared process-wide.
 */
#include "toolkit/window/DisplayLock.h"

namespace VSTGUI::window {

std::mutex& displayLock()
{
    static std::mutex lock;
    return lock;
}

}  // namespace VSTGUI::window
