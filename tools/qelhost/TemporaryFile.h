// A new file written beside its final name and renamed over it only when it
// is complete, so that a failure, a full disk or an interrupt never leaves a
// half-written file under that name. Until commit() the file is removed by
// the destructor, and by SIGINT, SIGTERM or SIGHUP arriving meanwhile.
//
// Only a regular file (or a link to one) is ever replaced, and only the very
// entry that was there when the file was created: a device, a FIFO or a
// folder at the target is refused up front, and a target that appears or
// changes while the file is written is left alone and the commit fails.
#pragma once

#include <memory>
#include <string>

#include "tools/qelhost/FilePlace.h"

namespace qel {

class TemporaryFile {
public:
    // Creates an empty file in the folder of target, with the permissions a
    // new file gets (0666 less the umask). On failure (also when target
    // exists and is not a regular file) answers null and sets error to the
    // reason.
    static std::unique_ptr<TemporaryFile> createBeside(const std::string& target, std::string& error);

    ~TemporaryFile();

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return temporaryPath; }
    // The open file, for writing; commit() flushes and closes it.
    int fileDescriptor() const { return descriptor; }
    // Hands the open descriptor to the caller, who closes it before commit().
    int releaseDescriptor();

    // Renames the file to its target, provided the target is still what it
    // was at creation (absent, or the same entry). On failure the file is
    // removed, the target kept, and error holds the reason.
    bool commit(std::string& error);

private:
    TemporaryFile() = default;

    bool renameOverTarget(std::string& error);
    bool targetUnchanged() const;

    std::string temporaryPath;
    std::string targetPath;
    int descriptor = -1;
    int cleanupSlot = -1;
    bool committed = false;
    // The entry at the target when the file was created.
    bool targetExisted = false;
    EntryIdentity targetEntry;
};

}  // namespace qel
