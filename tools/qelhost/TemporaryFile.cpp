#include "tools/qelhost/TemporaryFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/qelhost/FilePlace.h"

namespace qel {

namespace {

// Paths the signal handler removes. Plain arrays and sig_atomic_t flags:
// the handler may only read memory and call async-signal-safe functions.
constexpr int kCleanupSlots = 4;
constexpr std::size_t kCleanupPathCapacity = 4096;
char cleanupPaths[kCleanupSlots][kCleanupPathCapacity];
volatile std::sig_atomic_t cleanupInUse[kCleanupSlots];
bool handlersInstalled = false;

constexpr std::array<int, 3> kCleanupSignals = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeTemporaryFilesAndExit(int signalNumber)
{
    for (int slot = 0; slot < kCleanupSlots; ++slot) {
        if (cleanupInUse[slot] != 0)
            ::unlink(cleanupPaths[slot]);
    }
    // Die of the same signal, so the shell sees what happened.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void installHandlers()
{
    if (handlersInstalled)
        return;
    handlersInstalled = true;
    for (int signalNumber : kCleanupSignals) {
        struct sigaction action {};
        action.sa_handler = removeTemporaryFilesAndExit;
        sigemptyset(&action.sa_mask);
        struct sigaction previous {};
        // A signal the caller's shell told us to ignore stays ignored.
        if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        sigaction(signalNumber, &action, nullptr);
    }
}

int claimCleanupSlot(const std::string& path)
{
    if (path.size() >= kCleanupPathCapacity)
        return -1;
    for (int slot = 0; slot < kCleanupSlots; ++slot) {
        if (cleanupInUse[slot] == 0) {
            std::memcpy(cleanupPaths[slot], path.c_str(), path.size() + 1);
            cleanupInUse[slot] = 1;
            return slot;
        }
    }
    return -1;
}

void releaseCleanupSlot(int slot)
{
    if (slot >= 0 && slot < kCleanupSlots)
        cleanupInUse[slot] = 0;
}

// Holds back the cleanup signals while entries are swapped, so the handler
// never removes the temporary name while it briefly holds someone else's file.
class CleanupSignalsBlocked {
public:
    CleanupSignalsBlocked()
    {
        sigset_t blocked;
        sigemptyset(&blocked);
        for (int signalNumber : kCleanupSignals)
            sigaddset(&blocked, signalNumber);
        pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    }
    ~CleanupSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }

    CleanupSignalsBlocked(const CleanupSignalsBlocked&) = delete;
    CleanupSignalsBlocked& operator=(const CleanupSignalsBlocked&) = delete;

private:
    sigset_t previous;
};

bool renameUnsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

}  // namespace

std::unique_ptr<TemporaryFile> TemporaryFile::createBeside(const std::string& target, std::string& error)
{
    installHandlers();
    // The entry is recorded first and its type checked from that record, so
    // the entry commit() will accept is one that was checked.
    EntryIdentity targetEntry;
    const bool targetExisted = targetEntry.read(target);
    const FilePlace place = FilePlace::of(target);
    const bool replaceable =
        targetEntry.type == S_IFREG || (targetEntry.type == S_IFLNK && place.isRegularFile());
    if (targetExisted && !replaceable) {
        error = "refusing to replace " + target + ": it is " +
                (targetEntry.type == S_IFLNK ? place.kindName() : fileKindName(targetEntry.type)) +
                ", not a regular file";
        return nullptr;
    }
    const std::string folder = folderOf(target);
    // Hidden and marked, so a file left by a power cut is easy to recognise.
    std::string pattern = folder + "/." + baseNameOf(target) + ".qelhost-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');

    std::unique_ptr<TemporaryFile> file(new TemporaryFile());
    file->descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (file->descriptor < 0) {
        error = "cannot create a file in " + folder + ": " + std::strerror(errno);
        return nullptr;
    }
    file->temporaryPath = name.data();
    file->targetPath = target;
    file->targetExisted = targetExisted;
    file->targetEntry = targetEntry;
    file->cleanupSlot = claimCleanupSlot(file->temporaryPath);

    // mkstemp makes the file private (0600); the result should be readable
    // like any file the user creates.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(file->descriptor, static_cast<mode_t>(0666 & ~mask));
    return file;
}

TemporaryFile::~TemporaryFile()
{
    if (descriptor >= 0)
        ::close(descriptor);
    if (!committed && !temporaryPath.empty())
        ::unlink(temporaryPath.c_str());
    releaseCleanupSlot(cleanupSlot);
}

int TemporaryFile::releaseDescriptor()
{
    const int released = descriptor;
    descriptor = -1;
    return released;
}

bool TemporaryFile::commit(std::string& error)
{
    if (committed)
        return true;
    if (descriptor >= 0) {
        const bool synced = ::fsync(descriptor) == 0;
        const int syncError = errno;
        const bool closed = ::close(descriptor) == 0;
        const int closeError = errno;
        descriptor = -1;
        if (!synced || !closed) {
            error = "cannot write " + targetPath + ": " + std::strerror(synced ? closeError : syncError);
            return false;
        }
    }
    if (!renameOverTarget(error))
        return false;
    committed = true;
    releaseCleanupSlot(cleanupSlot);
    cleanupSlot = -1;
    return true;
}

bool TemporaryFile::targetUnchanged() const
{
    EntryIdentity entry;
    if (!entry.read(targetPath))
        return !targetExisted && errno == ENOENT;
    return targetExisted && entry == targetEntry;
}

// The rename itself checks what it replaces: into a free name only while it
// is still free, and over an existing entry by swapping the two and looking
// at what came out; a stranger is swapped straight back.
bool TemporaryFile::renameOverTarget(std::string& error)
{
    const std::string changed = "cannot write " + targetPath + ": it " +
                                (targetExisted ? "changed" : "appeared") +
                                " while qelhost was writing and was left as it is";
    if (!targetExisted) {
        if (::renameat2(AT_FDCWD, temporaryPath.c_str(), AT_FDCWD, targetPath.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EEXIST) {
            error = changed;
            return false;
        }
        if (!renameUnsupported(errno)) {
            error = "cannot write " + targetPath + ": " + std::strerror(errno);
            return false;
        }
    } else {
        const CleanupSignalsBlocked blocked;
        if (::renameat2(AT_FDCWD, temporaryPath.c_str(), AT_FDCWD, targetPath.c_str(), RENAME_EXCHANGE) ==
            0) {
            EntryIdentity replaced;
            const bool ours = replaced.read(temporaryPath) && replaced == targetEntry;
            if (ours) {
                // The old file now sits under the temporary name.
                releaseCleanupSlot(cleanupSlot);
                cleanupSlot = -1;
                ::unlink(temporaryPath.c_str());
                return true;
            }
            if (::renameat2(AT_FDCWD, temporaryPath.c_str(), AT_FDCWD, targetPath.c_str(), RENAME_EXCHANGE) !=
                0) {
                // Whatever sits under the temporary name now is not ours to remove.
                releaseCleanupSlot(cleanupSlot);
                cleanupSlot = -1;
                temporaryPath.clear();
            }
            error = changed;
            return false;
        }
        if (errno == ENOENT) {
            error = changed;
            return false;
        }
        if (!renameUnsupported(errno)) {
            error = "cannot write " + targetPath + ": " + std::strerror(errno);
            return false;
        }
    }
    // A file system without atomic exchange: check, then rename at once.
    if (!targetUnchanged()) {
        error = changed;
        return false;
    }
    if (::rename(temporaryPath.c_str(), targetPath.c_str()) != 0) {
        error = "cannot write " + targetPath + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace qel
