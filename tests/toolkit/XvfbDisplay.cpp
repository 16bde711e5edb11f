#include "tests/toolkit/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace qel::test {

namespace {

std::string& displayName()
{
    static std::string name;
    return name;
}

// Registered before main so every test program that links this file gets
// its own server.
const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new XvfbDisplay());
    return true;
}();

}  // namespace

const std::string& XvfbDisplay::name() { return displayName(); }

void XvfbDisplay::SetUp()
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    // The write end must survive exec: Xvfb writes the display number there.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", "3", "-noreset",   "-nolisten",
                                          "tcp",  "-screen",    "0", "1280x800x24"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&server, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        server = -1;
        close(pipeFds[0]);
        return;
    }
    // Generous: a loaded machine can take a few seconds to start a server.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd readable{pipeFds[0], POLLIN, 0};
        if (poll(&readable, 1, 200) <= 0)
            continue;
        char buffer[16];
        const ssize_t count = read(pipeFds[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        number.append(buffer, static_cast<size_t>(count));
        if (number.find('\n') != std::string::npos)
            break;
    }
    close(pipeFds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    if (number.empty()) {
        TearDown();
        return;
    }
    displayName() = ":" + number;
    setenv("DISPLAY", displayName().c_str(), 1);
}

void XvfbDisplay::TearDown()
{
    if (server > 0) {
        kill(server, SIGTERM);
        int status = 0;
        waitpid(server, &status, 0);
        server = -1;
    }
    displayName().clear();
}

}  // namespace qel::test

#if defined(__SANITIZE_ADDRESS__)
// The leak checker's exception for every program that opens windows: Debian's
// cairo 1.16 keeps 32 bytes per X connection on which an image was painted
// onto a window (allocated inside cairo_paint, not freed when the connection
// closes): one per editor opened, never per frame drawn. The library has no
// frame pointers, so its leaks show no caller and are named by the library.
// Our own drawing is checked without this exception by the offscreen tests.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libcairo.so.2\n";
}
#endif
