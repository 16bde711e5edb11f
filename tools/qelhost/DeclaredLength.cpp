/*
 * Reads the length a WAV or AIFF header declares, in sample frames, without decoding any audio.
 * declaredFrames reads at most the first kHeaderBytes of a regular file once, with pread. It picks
 * the format from the RIFF/WAVE or FORM/AIFF/AIFC signature and hands the bytes to waveFrames or
 * aiffFrames. Both walk the chunk list with walkChunks, whose visitor gets each chunk's id, its
 * body clipped to the bytes read, and the size the chunk claims; a visitor returning false stops
 * the walk. Any length not found in those bytes comes back as -1.
 */
#include "tools/qelhost/DeclaredLength.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace qel {

namespace {

// Headers put the data chunk well inside this; files with larger leading
// chunks (long embedded metadata) are left unchecked.
constexpr std::size_t kHeaderBytes = 65536;

// Assembles the four bytes least significant first, the order of RIFF sizes and WAVE fields; for
// example 10 00 00 00 gives 16.
uint32_t littleEndian32(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Assembles the four bytes most significant first, the order of FORM chunk sizes and AIFF fields;
// for example 00 00 01 00 gives 256.
uint32_t bigEndian32(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
}

// Walks the chunks after a 12-byte RIFF or FORM header; calls visit(id,
// body, bodySize, declaredSize) for each chunk whose header is present.
template <typename Visit>
void walkChunks(const std::vector<unsigned char>& header, bool bigEndian, Visit visit)
{
    // The first chunk starts after the 4-byte form id, the 4-byte form size and the 4-byte form
    // type.
    std::size_t offset = 12;
    // A chunk is visited only when its whole 8-byte id and size lie within the bytes read.
    while (offset + 8 <= header.size()) {
        const unsigned char* chunk = header.data() + offset;
        const uint32_t size = bigEndian ? bigEndian32(chunk + 4) : littleEndian32(chunk + 4);
        // These are the body bytes actually read. The visitor gets the smaller of this and the
        // declared size, so it never reads past the buffer, even when the declared size is huge.
        const std::size_t available = header.size() - offset - 8;
        if (!visit(chunk, chunk + 8, size < available ? size : available, size))
            return;
        // Bodies are padded to an even length, so an odd size skips one more byte: a chunk of size
        // 17 at offset 12 puts the next one at 12 + 8 + 17 + 1 = 38. A size beyond the bytes read
        // pushes offset past the end and ends the walk.
        offset += 8 + static_cast<std::size_t>(size) + (size & 1u);
    }
}

// Frames are the data chunk's byte size divided by the block align taken from the 'fmt ' chunk.
int64_t waveFrames(const std::vector<unsigned char>& header)
{
    // This stays 0 unless a 'fmt ' chunk comes before 'data', and with 0 no length is derived.
    uint32_t blockAlign = 0;
    int64_t frames = -1;
    walkChunks(header, false,
               [&](const unsigned char* id, const unsigned char* body, std::size_t present, uint32_t size) {
                   // Block align is the little-endian 16-bit field at bytes 12 and 13 of the fmt
                   // body.
                   if (std::memcmp(id, "fmt ", 4) == 0 && present >= 14)
                       blockAlign = static_cast<uint32_t>(body[12]) | static_cast<uint32_t>(body[13]) << 8;
                   if (std::memcmp(id, "data", 4) == 0) {
                       // A data size of 0 or 0xFFFFFFFF yields no length. Otherwise, for example,
                       // 176400 bytes with block align 4 gives 44100 frames, and a trailing
                       // partial frame is dropped by the integer division.
                       if (blockAlign > 0 && size != 0 && size != 0xFFFFFFFFu)
                           frames = size / blockAlign;
                       // The walk stops at the first data chunk whether or not a length came out.
                       return false;
                   }
                   return true;
               });
    return frames;
}

// In AIFF and AIFC the frame count is stored directly in the COMM chunk, so no division is needed.
int64_t aiffFrames(const std::vector<unsigned char>& header)
{
    int64_t frames = -1;
    walkChunks(header, true,
               [&](const unsigned char* id, const unsigned char* body, std::size_t present, uint32_t) {
                   if (std::memcmp(id, "COMM", 4) != 0)
                       return true;
                   // The count is the unsigned big-endian 32-bit field after COMM's 2-byte channel
                   // count; a clipped body leaves -1.
                   if (present >= 6)
                       frames = bigEndian32(body + 2);
                   return false;
               });
    return frames;
}

}  // namespace

int64_t declaredFrames(const std::string& path)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer, since the file type is
    // checked only after opening.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct stat status {};
    std::vector<unsigned char> header(kHeaderBytes);
    ssize_t got = -1;
    // The read is done only for regular files, always from offset 0; a file shorter than
    // kHeaderBytes simply yields fewer bytes.
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
        got = ::pread(descriptor, header.data(), header.size(), 0);
    ::close(descriptor);
    // got is -1 when fstat failed, the file was not regular or pread failed. Fewer than 12 bytes
    // cannot hold the signature and the form type compared below.
    if (got < 12)
        return -1;
    // Trimming to the bytes read keeps walkChunks from taking the zero-filled tail for chunks.
    header.resize(static_cast<std::size_t>(got));
    if (std::memcmp(header.data(), "RIFF", 4) == 0 && std::memcmp(header.data() + 8, "WAVE", 4) == 0)
        return waveFrames(header);
    if (std::memcmp(header.data(), "FORM", 4) == 0 &&
        (std::memcmp(header.data() + 8, "AIFF", 4) == 0 || std::memcmp(header.data() + 8, "AIFC", 4) == 0))
        return aiffFrames(header);
    return -1;
}

}  // namespace qel
