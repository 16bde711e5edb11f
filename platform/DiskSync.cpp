/*
 * Wraps fsync for a descriptor and for a folder opened as a directory, counting each sync request
 * in a relaxed atomic that any thread may read.
 */
#include "platform/DiskSync.h"

#include <atomic>

#include <fcntl.h>
#include <unistd.h>

namespace qel {

namespace {

std::atomic<uint64_t> syncCalls{0};

}  // namespace

bool syncToDisk(int fd)
{
    // Counted before fsync runs, so a failed sync still counts.
    syncCalls.fetch_add(1, std::memory_order_relaxed);
    return ::fsync(fd) == 0;
}

bool syncFolderToDisk(const char* path)
{
    const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return false;
    }
    const bool synced = syncToDisk(folder);
    ::close(folder);
    return synced;
}

uint64_t diskSyncCount() { return syncCalls.load(std::memory_order_relaxed); }

}  // namespace qel
