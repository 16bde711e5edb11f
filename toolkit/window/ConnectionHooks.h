// Per-connection hooks on one of our own X connections. A host's process
// has its own connection and perhaps its own error handler; we never touch
// either. Errors raised by requests on our connection (a parent window the
// host destroyed, a window gone under us) are absorbed on that connection
// alone, and the destruction of our child window is noticed however the
// event was read.
#pragma once

#include <cstdint>

typedef struct _XDisplay Display;

namespace VSTGUI::window {

// Installs the hooks; call right after the connection is opened, before
// any request that may fail. Any thread that owns the connection.
void installConnectionHooks(Display* display);
// Forgets the connection; call right before it is closed.
void removeConnectionHooks(Display* display);

// The window whose DestroyNotify marks the editor's window as gone.
void watchDestruction(Display* display, unsigned long window);
bool windowDestroyed(Display* display);

// How many errors were absorbed on the connection so far.
uint64_t absorbedErrorCount(Display* display);
// True once the connection to the server broke.
bool connectionBroken(Display* display);

}  // namespace VSTGUI::window
