#include "toolkit/Utf8Text.h"

#include <cstddef>

namespace VSTGUI {

namespace {

// The length of the well-formed UTF-8 sequence at `text`, or 0.
size_t sequenceLength(const unsigned char* text)
{
    const unsigned char lead = text[0];
    size_t length = 0;
    unsigned int codePoint = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xc0) != 0x80)
            return 0;  // also stops at the terminator
        codePoint = (codePoint << 6) | (text[i] & 0x3fu);
    }
    // Overlong forms, surrogates and values beyond Unicode are no UTF-8.
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
    if (overlong || surrogate || codePoint > 0x10ffff)
        return 0;
    return length;
}

}  // namespace

std::string validUtf8(const char* text)
{
    std::string result;
    if (text == nullptr)
        return result;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; bytes[i] != 0;) {
        if (bytes[i] < 0x80) {
            result += static_cast<char>(bytes[i++]);
            continue;
        }
        if (const size_t length = sequenceLength(bytes + i)) {
            result.append(text + i, length);
            i += length;
            continue;
        }
        // A Latin-1 byte: two bytes of UTF-8.
        result += static_cast<char>(0xc0 | (bytes[i] >> 6));
        result += static_cast<char>(0x80 | (bytes[i] & 0x3f));
        ++i;
    }
    return result;
}

}  // namespace VSTGUI
