#include "platform/SettingsKey.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/DiskSync.h"

namespace qel {

namespace {

constexpr const char* kVendorFolder = "Qel-sonics";

// A name is one path component that cannot climb out of its folder.
bool isPlainName(const char* name, std::size_t length)
{
    if (length == 0 || length > SettingsKey::kMaxNameLength) {
        return false;
    }
    if (std::memchr(name, '/', length) != nullptr) {
        return false;
    }
    if ((length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.')) {
        return false;
    }
    return true;
}

bool isValidValueName(const char* name)
{
    if (name == nullptr) {
        return false;
    }
    const std::size_t length = strnlen(name, SettingsKey::kMaxNameLength + 1);
    return isPlainName(name, length);
}

// One or more plain names joined by single '/', no leading or trailing '/'.
bool isValidSubKey(const char* subKey)
{
    if (subKey == nullptr || subKey[0] == '\0') {
        return false;
    }
    const char* start = subKey;
    for (;;) {
        const char* end = std::strchr(start, '/');
        const std::size_t length =
            end != nullptr ? static_cast<std::size_t>(end - start) : std::strlen(start);
        if (!isPlainName(start, length)) {
            return false;
        }
        if (end == nullptr) {
            return true;
        }
        start = end + 1;
    }
}

// The XDG base directory rules: a relative XDG_CONFIG_HOME is ignored.
bool isAbsolutePath(const char* path) { return path != nullptr && path[0] == '/'; }

bool isDirectory(const char* path)
{
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates every missing folder along an absolute path. Existing folders are
// left alone whatever their mode; anything in the way that is not a folder
// makes the whole call fail.
bool createFolders(char* path)
{
    for (char* cursor = path + 1;; ++cursor) {
        const char saved = *cursor;
        if (saved != '/' && saved != '\0') {
            continue;
        }
        *cursor = '\0';
        bool ok = isDirectory(path);
        if (!ok && cursor[-1] != '/') {
            ok = ::mkdir(path, 0700) == 0 || (errno == EEXIST && isDirectory(path));
        }
        *cursor = saved;
        if (!ok && cursor[-1] != '/') {
            return false;
        }
        if (saved == '\0') {
            return true;
        }
    }
}

bool writeAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Reads up to capacity bytes; fails when the file holds more than that.
bool readAll(int fd, unsigned char* buffer, std::size_t capacity, std::size_t& size)
{
    size = 0;
    for (;;) {
        unsigned char probe = 0;
        unsigned char* target = size < capacity ? buffer + size : &probe;
        const std::size_t room = size < capacity ? capacity - size : 1;
        const ssize_t got = ::read(fd, target, room);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            return true;
        }
        if (target == &probe) {
            return false;  // more bytes than the caller can take
        }
        size += static_cast<std::size_t>(got);
    }
}

constexpr const char* kTemporaryPrefix = ".qel-tmp.";

bool readExactly(int fd, unsigned char* buffer, std::size_t size)
{
    while (size > 0) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        buffer += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// A temporary name no other thread or process picks at the same moment: the
// process and thread ids, plus a counter for retries and for a stale file of
// a crashed process whose ids were reused.
bool makeTemporaryName(char* out, std::size_t outSize, const char* folder, unsigned attempt)
{
    static std::atomic<unsigned> counter{0};
    const unsigned serial = counter.fetch_add(1, std::memory_order_relaxed);
    const int length =
        std::snprintf(out, outSize, "%s/%s%ld.%ld.%u.%u", folder, kTemporaryPrefix,
                      static_cast<long>(::getpid()), static_cast<long>(::gettid()), serial, attempt);
    return length > 0 && static_cast<std::size_t>(length) < outSize;
}

// Exactly the names makeTemporaryName makes: the prefix and four dot-separated
// decimal numbers. Nothing else in the folder is ever touched.
bool isTemporaryName(const char* name)
{
    const std::size_t prefixLength = std::strlen(kTemporaryPrefix);
    if (std::strncmp(name, kTemporaryPrefix, prefixLength) != 0) {
        return false;
    }
    const char* cursor = name + prefixLength;
    for (int number = 0; number < 4; ++number) {
        if (number > 0 && *cursor++ != '.') {
            return false;
        }
        const char* digits = cursor;
        while (*cursor >= '0' && *cursor <= '9') {
            ++cursor;
        }
        if (cursor == digits || cursor - digits > 20) {
            return false;
        }
    }
    return *cursor == '\0';
}

// A writer holds its temporary file for a few milliseconds, a few hundred
// under heavy load. One that nobody holds a lock on and that is older than
// this was left by a writer that died. Where the file system has no locks,
// only age can tell, and then a much longer wait is asked for.
constexpr time_t kAbandonedAfterSeconds = 5;
constexpr time_t kAbandonedWithoutLocksAfterSeconds = 3600;

bool isOlderThan(const struct stat& info, time_t seconds)
{
    struct timespec now {};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) {
        return false;
    }
    return now.tv_sec - info.st_mtim.tv_sec >= seconds;
}

}  // namespace

SettingsKey SettingsKey::open(const char* subKey, bool create)
{
    SettingsKey key;
    if (!isValidSubKey(subKey)) {
        return key;
    }

    char path[PATH_MAX];
    int length = -1;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (isAbsolutePath(configHome)) {
        length = std::snprintf(path, sizeof path, "%s/%s/%s", configHome, kVendorFolder, subKey);
    } else {
        const char* home = std::getenv("HOME");
        if (!isAbsolutePath(home)) {
            return key;
        }
        length = std::snprintf(path, sizeof path, "%s/.config/%s/%s", home, kVendorFolder, subKey);
    }
    // Leave room for '/', the longest value name and the terminator, so that
    // every value path of an open key fits.
    if (length <= 0 || static_cast<std::size_t>(length) + 1 + kMaxNameLength + 1 > sizeof path) {
        return key;
    }

    if (create ? !createFolders(path) : !isDirectory(path)) {
        return key;
    }
    std::memcpy(key.folder_, path, static_cast<std::size_t>(length) + 1);
    key.removeAbandonedTemporaryFiles();
    return key;
}

SettingsKey::~SettingsKey()
{
    // One folder sync for every value replaced through this key: the values
    // are already in place, so a failure here undoes nothing.
    if (folderSyncPending_) {
        syncFolderToDisk(folder_);
    }
}

SettingsKey::SettingsKey(SettingsKey&& other) noexcept : folderSyncPending_(other.folderSyncPending_)
{
    std::memcpy(folder_, other.folder_, sizeof folder_);
    other.folder_[0] = '\0';
    other.folderSyncPending_ = false;
}

SettingsKey& SettingsKey::operator=(SettingsKey&& other) noexcept
{
    if (this != &other) {
        if (folderSyncPending_) {
            syncFolderToDisk(folder_);
        }
        std::memcpy(folder_, other.folder_, sizeof folder_);
        folderSyncPending_ = other.folderSyncPending_;
        other.folder_[0] = '\0';
        other.folderSyncPending_ = false;
    }
    return *this;
}

bool SettingsKey::isOpen() const { return folder_[0] != '\0'; }

void SettingsKey::removeAbandonedTemporaryFiles() const
{
    DIR* folder = ::opendir(folder_);
    if (folder == nullptr) {
        return;
    }
    const int folderFd = ::dirfd(folder);
    while (const struct dirent* entry = ::readdir(folder)) {
        if (!isTemporaryName(entry->d_name)) {
            continue;
        }
        const int fd =
            ::openat(folderFd, entry->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            continue;
        }
        struct stat info {};
        bool abandoned = false;
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                abandoned = isOlderThan(info, kAbandonedAfterSeconds);
            } else if (errno != EWOULDBLOCK) {
                abandoned = isOlderThan(info, kAbandonedWithoutLocksAfterSeconds);
            }
        }
        // Only the file just examined: if the name meanwhile leads to another
        // file (another cleaner removed ours and a writer reused the name),
        // that one is left alone.
        struct stat now {};
        if (abandoned && ::fstatat(folderFd, entry->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            now.st_dev == info.st_dev && now.st_ino == info.st_ino) {
            ::unlinkat(folderFd, entry->d_name, 0);
        }
        ::close(fd);  // releases the lock
    }
    ::closedir(folder);
}

bool SettingsKey::holdsExactly(const char* path, const void* data, std::size_t size) const
{
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<unsigned long long>(info.st_size) == size;
    if (same && size > 0) {
        unsigned char stored[4096];
        const auto* wanted = static_cast<const unsigned char*>(data);
        std::size_t compared = 0;
        while (same && compared < size) {
            const std::size_t chunk = std::min(sizeof stored, size - compared);
            same = readExactly(fd, stored, chunk) && std::memcmp(stored, wanted + compared, chunk) == 0;
            compared += chunk;
        }
    }
    ::close(fd);
    return same;
}

bool SettingsKey::composePath(const char* name, char* out, std::size_t outSize) const
{
    if (!isOpen() || !isValidValueName(name)) {
        return false;
    }
    const int length = std::snprintf(out, outSize, "%s/%s", folder_, name);
    return length > 0 && static_cast<std::size_t>(length) < outSize;
}

bool SettingsKey::query(const char* valueName, void* buffer, std::size_t capacity, std::size_t& size) const
{
    size = 0;
    if (buffer == nullptr && capacity > 0) {
        return false;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    if (capacity > 0) {
        std::memset(bytes, 0, capacity);
    }

    char path[PATH_MAX];
    if (!composePath(valueName, path, sizeof path)) {
        return false;
    }
    // Non-blocking so that a FIFO planted under a value name cannot hang the
    // caller at open; it is refused below as not a regular file.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<unsigned long long>(info.st_size) <= capacity;
    std::size_t got = 0;
    if (ok) {
        ok = readAll(fd, bytes, capacity, got);
    }
    ::close(fd);
    if (!ok) {
        if (capacity > 0) {
            std::memset(bytes, 0, capacity);
        }
        return false;
    }
    size = got;
    return true;
}

bool SettingsKey::set(const char* valueName, const void* data, std::size_t size)
{
    if (data == nullptr && size > 0) {
        return false;
    }
    char target[PATH_MAX];
    if (!composePath(valueName, target, sizeof target)) {
        return false;
    }
    // Most values written at shutdown are what was read at start-up.
    if (holdsExactly(target, data, size)) {
        return true;
    }

    char temporary[PATH_MAX];
    int fd = -1;
    for (unsigned attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        if (!makeTemporaryName(temporary, sizeof temporary, folder_, attempt)) {
            return false;
        }
        fd = ::open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    // Held until the file is renamed or removed: tells the next instance
    // that opens the key that this file is not abandoned. Where there are no
    // locks the write goes ahead all the same.
    ::flock(fd, LOCK_EX | LOCK_NB);

    // The bytes must be on disk before the rename makes them the value, or a
    // power cut could leave an empty file under the value's name.
    bool ok = writeAll(fd, static_cast<const unsigned char*>(data), size) && syncToDisk(fd);
    ok = ok && ::rename(temporary, target) == 0;
    if (!ok) {
        ::unlink(temporary);
    }
    // Closed only now, so the lock covers the file's whole life under its
    // temporary name; its bytes were synced, so closing has nothing to report.
    ::close(fd);
    if (ok) {
        // The rename itself becomes durable with the folder sync when the key
        // is closed.
        folderSyncPending_ = true;
    }
    return ok;
}

bool SettingsKey::setString(const char* valueName, const char* text)
{
    if (text == nullptr) {
        return false;
    }
    return set(valueName, text, std::strlen(text));
}

bool SettingsKey::remove(const char* valueName)
{
    char path[PATH_MAX];
    if (!composePath(valueName, path, sizeof path)) {
        return false;
    }
    return ::unlink(path) == 0 || errno == ENOENT;
}

bool SettingsKey::queryInt32(const char* name, int32_t& value) const
{
    unsigned char bytes[sizeof(int32_t)];
    std::size_t size = 0;
    if (!query(name, bytes, sizeof bytes, size) || size != sizeof bytes) {
        return false;
    }
    std::memcpy(&value, bytes, sizeof bytes);
    return true;
}

bool SettingsKey::setInt32(const char* name, int32_t value) { return set(name, &value, sizeof value); }

bool SettingsKey::queryFloat(const char* name, float& value) const
{
    int32_t bits = 0;
    if (!queryInt32(name, bits) || !std::isfinite(std::bit_cast<float>(bits)))
        return false;
    value = std::bit_cast<float>(bits);
    return true;
}

bool SettingsKey::setFloat(const char* name, float value)
{
    return setInt32(name, std::bit_cast<int32_t>(value));
}

}  // namespace qel
