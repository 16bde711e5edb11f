// UTF-8 as the texts of this system meet it: preset names, labels and
// typed text may be UTF-8 or a legacy 8-bit encoding, so a byte counts as
// the start of a character only where a well-formed sequence starts.
#pragma once

#include <cstddef>

namespace qel {

// The length of the well-formed UTF-8 sequence of two or more bytes at
// `text` (of which `available` bytes may be read), or 0: a plain ASCII byte,
// a byte of another encoding, an overlong form, a surrogate, a value beyond
// Unicode, or a sequence cut short.
inline std::size_t utf8SequenceLength(const unsigned char* text, std::size_t available)
{
    if (available == 0)
        return 0;
    const unsigned char lead = text[0];
    std::size_t length = 0;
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
    if (length > available)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xc0) != 0x80)
            return 0;  // also stops at a terminator
        codePoint = (codePoint << 6) | (text[i] & 0x3fu);
    }
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
    if (overlong || surrogate || codePoint > 0x10ffff)
        return 0;
    return length;
}

// Whether `text` (`length` bytes) is a beginning of a UTF-8 sequence of two
// or more bytes that the end of the text cut short: a lead byte and only
// continuation bytes after it, fewer than the lead asks for.
inline bool isCutUtf8Sequence(const unsigned char* text, std::size_t length)
{
    if (length == 0)
        return false;
    const unsigned char lead = text[0];
    const std::size_t wanted = lead >= 0xc2 && lead <= 0xdf   ? 2
                               : lead >= 0xe0 && lead <= 0xef ? 3
                               : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                              : 0;
    if (wanted == 0 || length >= wanted)
        return false;
    for (std::size_t i = 1; i < length; ++i)
        if ((text[i] & 0xc0) != 0x80)
            return false;
    return true;
}

}  // namespace qel
