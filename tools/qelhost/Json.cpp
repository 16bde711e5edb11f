#include "tools/qelhost/Json.h"

#include <cmath>
#include <cstdio>

namespace qel {

namespace {

// Length of the valid UTF-8 sequence at text[position], or 0 when the bytes
// there are not one (overlong forms, surrogates and values past U+10FFFF
// included).
std::size_t utf8SequenceLength(std::string_view text, std::size_t position)
{
    // Offsets are relative to position. The continuation bytes are read only after the length
    // check below.
    const auto byteAt = [&](std::size_t offset) {
        return static_cast<unsigned char>(text[position + offset]);
    };
    const unsigned char lead = byteAt(0);
    std::size_t length = 0;
    uint32_t codePoint = 0;
    // Lead bytes 0xC0, 0xC1 and 0xF5 to 0xFF fall to the else: the first two can only start
    // overlong two-byte forms, and the rest would exceed U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (position + length > text.size())
        return 0;
    for (std::size_t offset = 1; offset < length; ++offset) {
        const unsigned char next = byteAt(offset);
        if ((next & 0xC0u) != 0x80u)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // Two-byte overlong forms are already excluded by the lead range. For three bytes, E0 80 80
    // decodes to 0, below 0x800, and is rejected.
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF)
        return 0;
    return length;
}

}  // namespace

std::string Json::quote(std::string_view value)
{
    std::string result = "\"";
    for (std::size_t position = 0; position < value.size();) {
        const unsigned char byte = static_cast<unsigned char>(value[position]);
        char escape[8];
        switch (byte) {
        case '"':
            result += "\\\"";
            break;
        case '\\':
            result += "\\\\";
            break;
        case '\b':
            result += "\\b";
            break;
        case '\f':
            result += "\\f";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                std::snprintf(escape, sizeof(escape), "\\u%04x", byte);
                result += escape;
            } else if (byte < 0x80) {
                result += static_cast<char>(byte);
            } else if (std::size_t length = utf8SequenceLength(value, position); length > 0) {
                result.append(value.substr(position, length));
                position += length;
                continue;
            } else {
                std::snprintf(escape, sizeof(escape), "\\u%04x", byte);
                result += escape;
            }
        }
        ++position;
    }
    result += '"';
    return result;
}

void Json::newline()
{
    output += '\n';
    // Two spaces per open level. The callers push or pop first, so the depth is already the new
    // one.
    output.append(2 * levels.size(), ' ');
}

void Json::beginValue(std::string_view key)
{
    // A top-level value needs no comma, and its key is ignored.
    if (levels.empty())
        return;
    Level& level = levels.back();
    if (!level.empty)
        output += ',';
    level.empty = false;
    newline();
    if (level.isObject) {
        output += quote(key);
        output += ": ";
    }
}

Json& Json::beginObject(std::string_view key)
{
    beginValue(key);
    output += '{';
    // Fields are {isObject, empty}.
    levels.push_back({true, true});
    return *this;
}

Json& Json::beginArray(std::string_view key)
{
    beginValue(key);
    output += '[';
    levels.push_back({false, true});
    return *this;
}

// The closing character comes from the popped Level, not from which end call was made.
Json& Json::endObject() { return endArray(); }

Json& Json::endArray()
{
    if (levels.empty())
        return *this;
    const bool isObject = levels.back().isObject;
    const bool empty = levels.back().empty;
    levels.pop_back();
    // An empty container closes on its own line, giving "{}" or "[]".
    if (!empty)
        newline();
    output += isObject ? '}' : ']';
    if (levels.empty())
        output += '\n';
    return *this;
}

Json& Json::string(std::string_view key, std::string_view value)
{
    beginValue(key);
    output += quote(value);
    return *this;
}

Json& Json::integer(std::string_view key, int64_t value)
{
    beginValue(key);
    output += std::to_string(value);
    return *this;
}

Json& Json::number(std::string_view key, double value)
{
    beginValue(key);
    if (!std::isfinite(value)) {
        output += "null";
        return *this;
    }
    // Enough digits that a float read back is the same float.
    char text[40];
    // Nine significant digits make a float round-trip; 0.1f widened to double prints as
    // 0.100000001.
    std::snprintf(text, sizeof(text), "%.9g", value);
    output += text;
    return *this;
}

Json& Json::boolean(std::string_view key, bool value)
{
    beginValue(key);
    output += value ? "true" : "false";
    return *this;
}

Json& Json::null(std::string_view key)
{
    beginValue(key);
    output += "null";
    return *this;
}

}  // namespace qel
