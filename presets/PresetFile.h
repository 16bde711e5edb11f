// Reading and writing the files that hold one preset or bank image.
// User-interface thread; blocking file-system calls.
#pragma once

#include <cstddef>

namespace qel {

class PresetFile {
public:
    // Zero-fills buffer[0..capacity), then reads the front of the file at
    // path into it: a shorter file leaves the rest zero, bytes beyond capacity
    // are ignored. Anything that is not a readable regular file (missing,
    // unreadable, a folder, a pipe) leaves the buffer zero. Answers the number
    // of bytes read.
    static std::size_t read(const char* path, unsigned char* buffer, std::size_t capacity);

    // Creates or truncates the file at path and writes exactly size bytes.
    // Answers false when the file cannot be opened or not all bytes reached it.
    static bool write(const char* path, const unsigned char* data, std::size_t size);
};

}  // namespace qel
