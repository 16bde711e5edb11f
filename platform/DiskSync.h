// Flushing a file or folder to the disk. Each call can take from a
// millisecond on a quiet disk to hundreds under load, and the store's writers
// run on the host's interface thread, so callers sync as little as they can.
// The process-wide count of calls lets the tests hold them to that.
#pragma once

#include <cstdint>

namespace qel {

// fsync(fd); false when it failed.
bool syncToDisk(int fd);

// Opens the folder at path and syncs it, so that renames in it are durable.
bool syncFolderToDisk(const char* path);

// How many syncs this process has asked for so far, from any thread.
uint64_t diskSyncCount();

}  // namespace qel
