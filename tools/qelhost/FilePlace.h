// Which file a path names, by identity rather than by spelling. Two paths
// name the same file when they reach the same inode (however spelled, through
// a hard or a symbolic link), or, for a file not there yet, when they put the
// same name into the same folder (however the folder is reached). The render
// command uses this to keep what it writes apart from everything it reads.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include <string>

namespace qel {

class FilePlace {
public:
    // Looks the path up now; a place whose folder does not exist is unknown
    // and the same as nothing.
    static FilePlace of(const std::string& path);

    bool exists() const { return present; }
    // Whether the path reaches a regular file (through links).
    bool isRegularFile() const;
    // What the path reaches when it is not a regular file: "a directory",
    // "a FIFO", "a character device", "a broken symbolic link", ...
    std::string kindName() const;
    bool sameAs(const FilePlace& other) const;

private:
    bool present = false;
    bool known = false;
    bool dangling = false;
    mode_t mode = 0;
    dev_t device = 0;  // of the file, or of the folder of a file to come
    ino_t inode = 0;
    std::string name;  // of a file to come
};

// The folder a path puts its file into ("." for a bare name, "/" at the
// root) and the file's own name there, by spelling alone.
std::string folderOf(const std::string& path);
std::string baseNameOf(const std::string& path);

// The name of a file type from its st_mode: "a FIFO", "a socket", ...
std::string fileKindName(mode_t mode);

// The directory entry at a path itself (a symbolic link, not what it points
// at): the entry a rename onto the path replaces. Inode numbers are reused
// at once by many file systems, so the type and the birth time (where the
// file system keeps one) take part too.
struct EntryIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint32_t type = 0;
    bool hasBirthTime = false;
    int64_t birthSeconds = 0;
    uint32_t birthNanoseconds = 0;

    // False when nothing is at path (or it cannot be looked at).
    bool read(const std::string& path);
    bool operator==(const EntryIdentity& other) const;
};

}  // namespace qel
