#include "toolkit/window/ConnectionHooks.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <X11/Xlib.h>
// Declares the per-connection hooks; it also defines min and max macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace VSTGUI::window {

namespace {

struct ConnectionRecord {
    Display* display = nullptr;
    unsigned long watchedWindow = 0;
    bool destroyed = false;
    bool broken = false;
    uint64_t errors = 0;
    Bool (*previousDestroyConverter)(Display*, XEvent*, xEvent*) = nullptr;
};

// Every open editor has one connection; the hooks run on whichever thread
// reads that connection, so the records are shared under one mutex. The
// list is short (one entry per open editor).
std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<ConnectionRecord>& registry()
{
    static std::vector<ConnectionRecord> records;
    return records;
}

ConnectionRecord* findRecord(Display* display)
{
    auto& records = registry();
    auto found = std::find_if(records.begin(), records.end(), [display](const ConnectionRecord& record) {
        return record.display == display;
    });
    return found != records.end() ? &*found : nullptr;
}

// Returning False tells Xlib the error is handled: it never reaches the
// process-wide handler, whoever installed that.
Bool absorbError(Display* display, XErrorEvent*, xError*)
{
    std::lock_guard lock(registryMutex());
    if (ConnectionRecord* record = findRecord(display))
        ++record->errors;
    return False;
}

Bool noticeDestruction(Display* display, XEvent* event, xEvent* wire)
{
    Bool (*previous)(Display*, XEvent*, xEvent*) = nullptr;
    {
        std::lock_guard lock(registryMutex());
        if (ConnectionRecord* record = findRecord(display))
            previous = record->previousDestroyConverter;
    }
    Bool converted = previous != nullptr ? previous(display, event, wire) : False;
    if (converted && event->type == DestroyNotify) {
        std::lock_guard lock(registryMutex());
        ConnectionRecord* record = findRecord(display);
        if (record != nullptr && record->watchedWindow != 0 &&
            event->xdestroywindow.window == record->watchedWindow)
            record->destroyed = true;
    }
    return converted;
}

// Replaces Xlib's exit on a broken connection for this connection only:
// the editor stops using it and closes when the host asks.
void noticeBrokenConnection(Display* display, void*)
{
    std::lock_guard lock(registryMutex());
    if (ConnectionRecord* record = findRecord(display))
        record->broken = true;
}

}  // namespace

void installConnectionHooks(Display* display)
{
    {
        std::lock_guard lock(registryMutex());
        if (findRecord(display) != nullptr)
            return;
        registry().push_back(ConnectionRecord{display});
    }
    // Core protocol errors use codes 1..127, extensions the codes above.
    for (int code = 1; code < 256; ++code)
        XESetWireToError(display, code, absorbError);
    auto previous = XESetWireToEvent(display, DestroyNotify, noticeDestruction);
    {
        std::lock_guard lock(registryMutex());
        findRecord(display)->previousDestroyConverter = previous;
    }
    XSetIOErrorExitHandler(display, noticeBrokenConnection, nullptr);
}

void removeConnectionHooks(Display* display)
{
    std::lock_guard lock(registryMutex());
    auto& records = registry();
    records.erase(
        std::remove_if(records.begin(), records.end(),
                       [display](const ConnectionRecord& record) { return record.display == display; }),
        records.end());
}

void watchDestruction(Display* display, unsigned long window)
{
    std::lock_guard lock(registryMutex());
    if (ConnectionRecord* record = findRecord(display)) {
        record->watchedWindow = window;
        record->destroyed = false;
    }
}

bool windowDestroyed(Display* display)
{
    std::lock_guard lock(registryMutex());
    ConnectionRecord* record = findRecord(display);
    return record != nullptr && record->destroyed;
}

uint64_t absorbedErrorCount(Display* display)
{
    std::lock_guard lock(registryMutex());
    ConnectionRecord* record = findRecord(display);
    return record != nullptr ? record->errors : 0;
}

bool connectionBroken(Display* display)
{
    std::lock_guard lock(registryMutex());
    ConnectionRecord* record = findRecord(display);
    return record != nullptr && record->broken;
}

}  // namespace VSTGUI::window
