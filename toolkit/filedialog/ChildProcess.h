// A helper program run beside the host, its standard output read through a
// non-blocking pipe. Started with posix_spawn from an argument vector (no
// shell), default signal handling, standard input and error on /dev/null
// and no other descriptor of the host's. Every descriptor of ours carries
// close-on-exec, so two editors' dialogs never hold each other's pipes.
// Destroying it kills a child still running and always reaps it: nothing
// is left behind, no zombie, no descriptor.
//
// Not thread-aware: one thread at a time (the editor's, under its lock).
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace VSTGUI::filedialog {

class ChildProcess {
public:
    // How the child ended.
    struct Exit {
        bool known = false;   // false: someone else reaped it (a host ignoring SIGCHLD)
        bool exited = false;  // false: killed by a signal, or not known
        int code = -1;        // the exit code when `exited`
    };

    // Starts `arguments[0]`, a full path. Null when it cannot be started.
    static std::unique_ptr<ChildProcess> spawn(const std::vector<std::string>& arguments);
    ~ChildProcess();

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Appends what the child has written so far without waiting. Output
    // beyond `limit` bytes in total is read and dropped, and marks the
    // output as overflowed. Answers true once the child closed its output.
    bool readAvailable(std::string& output, std::size_t limit);
    bool overflowed() const { return outputOverflowed; }
    // Without waiting: true once the child has ended and was reaped.
    bool tryReap();
    const Exit& exitStatus() const { return status; }
    // Kills the child if it still runs and reaps it (a killed process is
    // reaped at once, so this never waits on the dialog).
    void kill();

    pid_t processId() const { return child; }
    int outputDescriptor() const { return outputFd; }

private:
    ChildProcess(pid_t process, int output) : child(process), outputFd(output) {}
    void closeOutput();

    pid_t child;
    int outputFd;
    bool reaped = false;
    bool outputOverflowed = false;
    Exit status;
};

}  // namespace VSTGUI::filedialog
