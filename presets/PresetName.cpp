/*
 * Works out how many leading bytes of a terminated preset name a fixed-size field keeps and how
 * many the strip shows, never ending inside a UTF-8 character that the cut splits; shownNameLength
 * builds on keptNameLength.
 */
#include "presets/PresetName.h"

#include <cstring>

#include "host/Utf8Sequence.h"

namespace qel {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// Where the character holding byte `index` begins: at most three
// continuation bytes back.
std::size_t characterStart(const unsigned char* bytes, std::size_t index)
{
    std::size_t start = index;
    // The walk goes back at most three steps, because a UTF-8 character has at most four bytes; it
    // stops at a lead or ASCII byte, or at byte 0.
    while (start > 0 && index - start < 3 && isContinuation(bytes[start]))
        --start;
    return start;
}

bool isUtf8(const unsigned char* bytes, std::size_t length)
{
    for (std::size_t i = 0; i < length;) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t sequence = utf8SequenceLength(bytes + i, length - i);
        if (sequence == 0)
            return false;
        i += sequence;
    }
    return true;
}

}  // namespace

std::size_t keptNameLength(const char* name, std::size_t fieldSize)
{
    if (name == nullptr || fieldSize == 0)
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(name);
    // A character straddling the cut has at most three bytes beyond it.
    const std::size_t length = strnlen(name, fieldSize + 3);
    if (length <= fieldSize)
        return length;
    const std::size_t start = characterStart(bytes, fieldSize);
    // For a 24-byte field with a three-byte character at bytes 22 to 24, start is 22 and 3 > 2, so
    // 22 bytes are kept. A sequence length of 0, which isUtf8 treats as invalid, keeps all 24.
    if (start < fieldSize && utf8SequenceLength(bytes + start, length - start) > fieldSize - start)
        return start;
    return fieldSize;
}

std::size_t shownNameLength(const char* name, std::size_t fieldSize)
{
    const std::size_t length = keptNameLength(name, fieldSize);
    // Only a name that fills the field can end in a cut character, and the zero test keeps length
    // - 1 from underflowing.
    if (length == 0 || length < fieldSize)
        return length;
    const auto* bytes = reinterpret_cast<const unsigned char*>(name);
    const std::size_t start = characterStart(bytes, length - 1);
    if (isCutUtf8Sequence(bytes + start, length - start) && isUtf8(bytes, start))
        return start;
    return length;
}

}  // namespace qel
