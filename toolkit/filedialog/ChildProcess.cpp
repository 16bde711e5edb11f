#include "toolkit/filedialog/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace VSTGUI::filedialog {
namespace {

// Owns the spawn attributes and file actions until the spawn is done.
struct SpawnSetup {
    posix_spawnattr_t attributes{};
    posix_spawn_file_actions_t actions{};
    bool attributesReady = false;
    bool actionsReady = false;

    ~SpawnSetup()
    {
        if (actionsReady)
            posix_spawn_file_actions_destroy(&actions);
        if (attributesReady)
            posix_spawnattr_destroy(&attributes);
    }

    bool prepare(int outputWriteEnd)
    {
        attributesReady = posix_spawnattr_init(&attributes) == 0;
        actionsReady = posix_spawn_file_actions_init(&actions) == 0;
        if (!attributesReady || !actionsReady)
            return false;
        // The host may block or ignore signals; the dialog must not inherit
        // that (an ignored SIGTERM or a blocked SIGCHLD of its own).
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        bool ready =
            posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
            posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
        ready = ready && posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
                posix_spawn_file_actions_adddup2(&actions, outputWriteEnd, 1) == 0 &&
                posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0) == 0;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        // Descriptors the host opened without close-on-exec stay with the host.
        ready = ready && posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
#endif
        return ready;
    }
};

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::spawn(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments[0].empty())
        return nullptr;
    int pipeEnds[2] = {-1, -1};
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return nullptr;
    // Only our end is non-blocking: the flag lives in the shared file
    // description, and the child's writes must block as usual.
    const int readFlags = fcntl(pipeEnds[0], F_GETFL);
    SpawnSetup setup;
    if (readFlags < 0 || fcntl(pipeEnds[0], F_SETFL, readFlags | O_NONBLOCK) != 0 ||
        !setup.prepare(pipeEnds[1])) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return nullptr;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t process = -1;
    const int result =
        posix_spawn(&process, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
    close(pipeEnds[1]);
    if (result != 0) {
        close(pipeEnds[0]);
        return nullptr;
    }
    return std::unique_ptr<ChildProcess>(new ChildProcess(process, pipeEnds[0]));
}

ChildProcess::~ChildProcess()
{
    kill();
    closeOutput();
}

bool ChildProcess::readAvailable(std::string& output, std::size_t limit)
{
    if (outputFd < 0)
        return true;
    char buffer[4096];
    std::size_t total = output.size();
    while (true) {
        const ssize_t count = read(outputFd, buffer, sizeof buffer);
        if (count > 0) {
            const auto received = static_cast<std::size_t>(count);
            if (total + received > limit)
                outputOverflowed = true;
            else
                output.append(buffer, received);
            total += received;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false;
        // End of output, or a read error that will not go away.
        closeOutput();
        return true;
    }
}

bool ChildProcess::tryReap()
{
    if (reaped)
        return true;
    int waitStatus = 0;
    pid_t result = 0;
    do {
        result = waitpid(child, &waitStatus, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0)
        return false;
    reaped = true;
    // ECHILD: a host that ignores SIGCHLD, or reaps every child itself, took
    // the status; the child has ended all the same.
    if (result == child) {
        status.known = true;
        status.exited = WIFEXITED(waitStatus);
        status.code = status.exited ? WEXITSTATUS(waitStatus) : -1;
    }
    return true;
}

void ChildProcess::kill()
{
    if (reaped || tryReap())
        return;
    ::kill(child, SIGKILL);
    int waitStatus = 0;
    while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    reaped = true;
}

void ChildProcess::closeOutput()
{
    if (outputFd >= 0) {
        close(outputFd);
        outputFd = -1;
    }
}

}  // namespace VSTGUI::filedialog
