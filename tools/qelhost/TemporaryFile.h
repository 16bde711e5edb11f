// A new file written beside its final name and renamed over it only when it
// is complete, so that a failure, a full disk or an interrupt never leaves a
// half-written file under that name. Until commit() the file is removed by
// the destructor, and by SIGINT, SIGTERM or SIGHUP arriving meanwhile.
#pragma once

#include <memory>
#include <string>

namespace qel {

class TemporaryFile {
public:
    // Creates an empty file in the folder of target, with the permissions a
    // new file gets (0666 less the umask). On failure answers null and sets
    // error to the reason.
    static std::unique_ptr<TemporaryFile> createBeside(const std::string& target, std::string& error);

    ~TemporaryFile();

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return temporaryPath; }
    // The open file, for writing; commit() flushes and closes it.
    int fileDescriptor() const { return descriptor; }
    // Hands the open descriptor to the caller, who closes it before commit().
    int releaseDescriptor();

    // Renames the file to its target. On failure the file is removed and
    // error holds the reason.
    bool commit(std::string& error);

private:
    TemporaryFile() = default;

    std::string temporaryPath;
    std::string targetPath;
    int descriptor = -1;
    int cleanupSlot = -1;
    bool committed = false;
};

}  // namespace qel
