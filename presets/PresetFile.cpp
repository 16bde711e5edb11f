/*
 * Wraps POSIX open, read and write in two static calls that loop until the buffer is full or all
 * the data is written, retrying calls interrupted by a signal. read reports only a byte count and
 * never fails outright; write reports whether every byte reached a file that then closed cleanly.
 */
#include "presets/PresetFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qel {

std::size_t PresetFile::read(const char* path, unsigned char* buffer, std::size_t capacity)
{
    if (buffer == nullptr)
        return 0;
    // Zeroed before any early return, so every failure path, including a null or empty path,
    // leaves the caller a fully zero buffer.
    std::memset(buffer, 0, capacity);
    if (path == nullptr || path[0] == '\0')
        return 0;
    // Non-blocking, so that a pipe or device chosen by mistake cannot hang
    // the user interface; only regular files are read.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat info {};
    std::size_t size = 0;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        while (size < capacity) {
            const ssize_t got = ::read(fd, buffer + size, capacity - size);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            size += static_cast<std::size_t>(got);
        }
    }
    ::close(fd);
    return size;
}

bool PresetFile::write(const char* path, const unsigned char* data, std::size_t size)
{
    if (path == nullptr || path[0] == '\0' || (data == nullptr && size > 0))
        return false;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool complete = true;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t put = ::write(fd, data + written, size - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            complete = false;
            break;
        }
        written += static_cast<std::size_t>(put);
    }
    // A failed close can mean buffered data never reached the disk, so it also counts as
    // incomplete.
    if (::close(fd) != 0)
        complete = false;
    return complete;
}

}  // namespace qel
