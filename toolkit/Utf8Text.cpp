/*
 * Copies a C string into valid UTF-8: ASCII bytes and complete UTF-8 sequences pass unchanged, and
 * any other byte is read as Latin-1 and re-encoded as two bytes. A null pointer yields an empty
 * string.
 */
#include "toolkit/Utf8Text.h"

#include <cstddef>
#include <cstring>

#include "host/Utf8Sequence.h"

namespace VSTGUI {

std::string validUtf8(const char* text)
{
    std::string result;
    if (text == nullptr)
        return result;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const size_t size = std::strlen(text);
    for (size_t i = 0; i < size;) {
        if (bytes[i] < 0x80) {
            result += static_cast<char>(bytes[i++]);
            continue;
        }
        if (const size_t length = qel::utf8SequenceLength(bytes + i, size - i)) {
            result.append(text + i, length);
            i += length;
            continue;
        }
        // A Latin-1 byte: two bytes of UTF-8.
        result += static_cast<char>(0xc0 | (bytes[i] >> 6));
        // Example: 0xE9 becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        result += static_cast<char>(0x80 | (bytes[i] & 0x3f));
        ++i;
    }
    return result;
}

}  // namespace VSTGUI
