/*
 * Identifies files by where they sit on disk rather than by how a path is spelled. FilePlace::of
 * uses lstat, then stat through a link, to record the device and inode of an existing target. For
 * a path with nothing there yet, it records the folder's device and inode plus the base name; a
 * failed lookup leaves the place unknown. sameAs compares these. EntryIdentity instead records the
 * entry itself with statx and adds type and birth time.
 */
#include "tools/qelhost/FilePlace.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace qel {

// 'a/b/c' gives 'a/b', 'c' gives '.' and '/c' gives '/'. A trailing slash, as in 'a/', gives 'a'.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// 'a/b' gives 'b', while 'a/' gives an empty name, which of() treats as unknown.
std::string baseNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string fileKindName(mode_t mode)
{
    if (S_ISREG(mode))
        return "a regular file";
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISLNK(mode))
        return "a symbolic link";
    return "a special file";
}

FilePlace FilePlace::of(const std::string& path)
{
    FilePlace place;
    struct stat entry {};
    // lstat reports a symbolic link as a link, and its target is looked up below.
    if (path.empty() || ::lstat(path.c_str(), &entry) != 0) {
        // Not there yet: the place is its name in the folder it would go to.
        const std::string base = baseNameOf(path);
        struct stat folder {};
        // An empty path, an empty base name, or a folder that is missing or not a directory leaves
        // the place unknown, so it matches nothing.
        if (path.empty() || base.empty() || ::stat(folderOf(path).c_str(), &folder) != 0 ||
            !S_ISDIR(folder.st_mode))
            return place;
        place.known = true;
        // For example, 'out/x.png' and './out/x.png' both record out's device and inode with the
        // name 'x.png', so they compare as the same place.
        place.device = folder.st_dev;
        place.inode = folder.st_ino;
        place.name = base;
        return place;
    }
    place.present = true;
    place.known = true;
    struct stat target {};
    if (!S_ISLNK(entry.st_mode)) {
        target = entry;
    } else if (::stat(path.c_str(), &target) != 0) {
        // A link to nothing is itself the file a rename would replace.
        place.dangling = true;
        target = entry;
    }
    // For a live link these come from the target, so a link to an input compares equal to the
    // input itself.
    place.mode = target.st_mode;
    place.device = target.st_dev;
    place.inode = target.st_ino;
    return place;
}

bool FilePlace::isRegularFile() const { return present && !dangling && S_ISREG(mode); }

std::string FilePlace::kindName() const
{
    if (!present)
        return "missing";
    return dangling ? "a broken symbolic link" : fileKindName(mode);
}

bool FilePlace::sameAs(const FilePlace& other) const
{
    // Unknown places never match, and neither does an existing place against an absent one. For
    // existing files the name is empty on both sides, so only device and inode decide.
    if (!known || !other.known || present != other.present)
        return false;
    return device == other.device && inode == other.inode && name == other.name;
}

bool EntryIdentity::read(const std::string& path)
{
    struct statx status {};
    // AT_SYMLINK_NOFOLLOW describes a link itself rather than what it points to.
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME, &status) !=
        0)
        return false;
    // Packs major into the high 32 bits and minor into the low 32 bits, so distinct devices give
    // distinct numbers.
    device = (static_cast<uint64_t>(status.stx_dev_major) << 32) | status.stx_dev_minor;
    inode = status.stx_ino;
    type = status.stx_mode & S_IFMT;
    // When the file system reports no birth time, both birth fields stay 0 and are compared as
    // such.
    hasBirthTime = (status.stx_mask & STATX_BTIME) != 0;
    birthSeconds = hasBirthTime ? status.stx_btime.tv_sec : 0;
    birthNanoseconds = hasBirthTime ? status.stx_btime.tv_nsec : 0;
    return true;
}

bool EntryIdentity::operator==(const EntryIdentity& other) const
{
    return device == other.device && inode == other.inode && type == other.type &&
           hasBirthTime == other.hasBirthTime && birthSeconds == other.birthSeconds &&
           birthNanoseconds == other.birthNanoseconds;
}

}  // namespace qel
