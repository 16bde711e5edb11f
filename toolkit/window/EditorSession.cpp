/*
 * Owns the window and the loop, and passes every touch of the window through one mutex. The loop's
 * tick and the host's calls each take it, and workingThread records which thread is inside.
 */
#include "toolkit/window/EditorSession.h"

#include "toolkit/window/EditorWindow.h"

namespace VSTGUI::window {

std::unique_ptr<EditorSession> EditorSession::open(unsigned long parent, int width, int height, double scale,
                                                   WindowContent& content, std::function<void()> afterTick)
{
    // The constructor is private, so make_unique cannot reach it; on failure the discarded
    // session's destructor finds no running loop and a null window.
    std::unique_ptr<EditorSession> session(new EditorSession());
    session->window = EditorWindow::open(parent, width, height, scale, content);
    if (session->window == nullptr)
        return nullptr;
    session->childWindow = session->window->nativeWindow();
    session->afterTick = std::move(afterTick);
    return session;
}

bool EditorSession::startLoop()
{
    if (loop.running())
        return true;
    // The tick captures this; the destructor stops the loop before any member is destroyed.
    return loop.start(window->connectionFd(), [this] { return loopTick(); });
}

EditorSession::~EditorSession()
{
    // The loop goes first: it must never see a window being destroyed.
    loop.stop();
    std::lock_guard guard(lock);
    window.reset();
}

void EditorSession::pumpLocked(Clock::duration idleInterval)
{
    const auto now = Clock::now();
    // lastIdle starts at the clock's epoch, so the first pump idles; with a host idling every 5
    // ms, the 10 ms interval idles the content on every other call.
    const bool idleDue = now - lastIdle >= idleInterval;
    if (idleDue)
        lastIdle = now;
    workingThread.store(std::this_thread::get_id());
    window->pump(idleDue);
    workingThread.store(std::thread::id{});
}

// Loop thread.
bool EditorSession::loopTick()
{
    bool watching = true;
    {
        std::lock_guard guard(lock);
        pumpLocked(kLoopIdleInterval);
        watching = !window->gone();
    }
    // Called after the lock is released, so hostIdle and withLock are not held back by it.
    if (afterTick)
        afterTick();
    return watching;
}

// Host thread.
bool EditorSession::hostIdle()
{
    // While the loop holds the lock, the host's thread returns at once instead of waiting.
    std::unique_lock guard(lock, std::try_to_lock);
    if (!guard.owns_lock())
        return false;
    pumpLocked(kShortestIdleInterval);
    return true;
}

bool EditorSession::withLock(const std::function<void(ContentWindow&)>& work)
{
    std::lock_guard guard(lock);
    if (window->gone())
        return false;
    workingThread.store(std::this_thread::get_id());
    work(*window);
    workingThread.store(std::thread::id{});
    return true;
}

void EditorSession::resize(int width, int height)
{
    std::lock_guard guard(lock);
    window->resize(width, height);
}

bool EditorSession::windowGone()
{
    std::lock_guard guard(lock);
    return window->gone();
}

uint64_t EditorSession::absorbedErrors()
{
    std::lock_guard guard(lock);
    return window->absorbedErrors();
}

uint64_t EditorSession::paintCount()
{
    std::lock_guard guard(lock);
    return window->paintCount();
}

}  // namespace VSTGUI::window
