// Stand-ins for the special files a careless command line may name: a FIFO
// in a scratch folder, and a character device (a pseudo-terminal) that the
// test owns, so no test ever comes near the system's own devices.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace qel::testing {

// A fresh folder under /tmp, removed with everything in it.
class ScratchDirectory {
public:
    ScratchDirectory()
    {
        char pattern[] = "/tmp/qel-special-files-XXXXXX";
        if (::mkdtemp(pattern) != nullptr)
            root = pattern;
    }
    ~ScratchDirectory() { std::filesystem::remove_all(root); }

    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::string path(const std::string& name) const { return root + "/" + name; }
    const std::string& folder() const { return root; }

private:
    std::string root;
};

// A pseudo-terminal's secondary side: a character device of our own.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        primary = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (primary >= 0 && ::grantpt(primary) == 0 && ::unlockpt(primary) == 0) {
            const char* name = ::ptsname(primary);
            if (name != nullptr)
                devicePath = name;
        }
    }
    ~PseudoTerminal()
    {
        if (primary >= 0)
            ::close(primary);
    }

    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Empty when no pseudo-terminal could be made.
    const std::string& path() const { return devicePath; }

private:
    int primary = -1;
    std::string devicePath;
};

inline bool makeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

}  // namespace qel::testing
