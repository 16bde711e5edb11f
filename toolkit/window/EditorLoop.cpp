/*
 * Runs one thread that polls an eventfd, the connection and a 50 ms deadline, then calls the tick.
 * wake writes to the eventfd; stop sets the flag, wakes and joins, then closes the descriptor.
 */
#include "toolkit/window/EditorLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

namespace VSTGUI::window {

bool EditorLoop::start(int connectionFd, std::function<bool()> tick)
{
    // A second start first joins any running thread and closes its descriptor.
    stop();
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0)
        return false;
    connection = connectionFd;
    tickFunction = std::move(tick);
    stopping.store(false);
    thread = std::thread([this] { run(); });
    return true;
}

void EditorLoop::wake()
{
    if (wakeFd < 0)
        return;
    const uint64_t one = 1;
    // A full counter already means "wake up"; nothing to retry.
    [[maybe_unused]] ssize_t written = write(wakeFd, &one, sizeof one);
}

void EditorLoop::stop()
{
    if (thread.joinable()) {
        stopping.store(true);
        wake();
        thread.join();
    }
    if (wakeFd >= 0) {
        close(wakeFd);
        wakeFd = -1;
    }
    tickFunction = nullptr;
}

void EditorLoop::run()
{
    using Clock = std::chrono::steady_clock;
    auto nextTick = Clock::now() + std::chrono::milliseconds(kPeriodMs);
    while (!stopping.load()) {
        pollfd descriptors[2] = {{wakeFd, POLLIN, 0}, {connection, POLLIN, 0}};
        const auto untilTick =
            std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - Clock::now()).count();
        // A deadline already passed makes poll return without waiting.
        const int timeoutMs = untilTick > 0 ? static_cast<int>(untilTick) : 0;
        // The connection is polled only while it is open; a broken one
        // would wake us in a busy loop.
        const nfds_t count = connection >= 0 ? 2 : 1;
        const int ready = poll(descriptors, count, timeoutMs);
        if (ready < 0 && errno != EINTR)
            break;
        // Reading the eventfd resets its counter, so several wakes collapse into one tick.
        if (ready > 0 && (descriptors[0].revents & POLLIN) != 0) {
            uint64_t drained = 0;
            [[maybe_unused]] ssize_t read_ = read(wakeFd, &drained, sizeof drained);
        }
        // A hung-up or invalid connection is dropped from the poll set for the rest of the run.
        if (ready > 0 && (descriptors[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
            connection = -1;
        // Checked again so that a stop arriving during the wait runs no further tick.
        if (stopping.load())
            break;
        if (!tickFunction())
            connection = -1;
        // The deadline moves only once it has passed: with a deadline at 50 ms and a wake at 20
        // ms, the tick runs and the next poll waits the remaining 30 ms.
        if (Clock::now() >= nextTick)
            nextTick = Clock::now() + std::chrono::milliseconds(kPeriodMs);
    }
}

}  // namespace VSTGUI::window
