// Xlib keeps some process-wide state (resource quarks, input-method
// registries) that connections share; without XInitThreads nothing guards
// it. Opening and closing our connections and reading the X resources go
// through this one lock, so two editors opening on different threads never
// race there. Never held while pumping events.
#pragma once

#include <mutex>

namespace VSTGUI::window {

std::mutex& displayLock();

}  // namespace VSTGUI::window
