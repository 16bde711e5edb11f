// A strict reader for the JSON that qelhost writes: it accepts exactly the
// grammar of RFC 8259 and builds a small tree, so a test can both reject
// malformed output and look values up.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel::integration {

// A parsed node: `type` says which other field holds the value, and the rest keep their defaults.
// So a Null node is a default-constructed one, and false is `boolean` left at false. Arrays fill
// `items` and objects fill `members`, both in source order.
struct JsonValue {
    enum class Type { Null, Boolean, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0.0;
    std::string string;
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    // Scans the members in order and returns the first match, so when readObject kept a duplicate
    // key the earlier value wins. Returns nullptr for a missing key and for any non-object, whose
    // members are empty. The pointer is only good while `members` is unchanged.
    const JsonValue* find(std::string_view key) const
    {
        for (const auto& member : members) {
            if (member.first == key)
                return &member.second;
        }
        return nullptr;
    }
};

class JsonReader {
public:
    // Reads one value, then accepts only trailing whitespace. For "1 2" the reader stops on the 2,
    // position differs from the size, and the result is nullopt. Empty or all-whitespace text
    // fails inside readValue.
    static std::optional<JsonValue> parse(std::string_view text)
    {
        JsonReader reader(text);
        JsonValue value;
        if (!reader.readValue(value, 0))
            return std::nullopt;
        reader.skipSpace();
        if (reader.position != text.size())
            return std::nullopt;
        return value;
    }

private:
    explicit JsonReader(std::string_view source) : text(source) {}

    // The root is read at depth 0 and each container's children one level deeper, so a value at
    // depth 65 is refused and deeper nesting fails instead of recursing further.
    static constexpr int kMaximumDepth = 64;

    void skipSpace()
    {
        while (position < text.size() && (text[position] == ' ' || text[position] == '\t' ||
                                          text[position] == '\n' || text[position] == '\r'))
            ++position;
    }

    // Skips whitespace before testing, which is what allows whitespace around structural
    // characters. On a mismatch the skipped whitespace stays consumed, which changes no result.
    bool consume(char expected)
    {
        skipSpace();
        if (position < text.size() && text[position] == expected) {
            ++position;
            return true;
        }
        return false;
    }

    bool consumeWord(std::string_view word)
    {
        if (text.substr(position, word.size()) != word)
            return false;
        position += word.size();
        return true;
    }

    // Chooses by the first non-space character, and anything else falls through to readNumber,
    // which rejects it when no digit follows. Literals match as prefixes: "trueX" reads true, and
    // the stray X is then refused by the caller's next consume or by parse's end check.
    bool readValue(JsonValue& value, int depth)
    {
        if (depth > kMaximumDepth)
            return false;
        skipSpace();
        if (position >= text.size())
            return false;
        const char first = text[position];
        if (first == '{')
            return readObject(value, depth);
        if (first == '[')
            return readArray(value, depth);
        if (first == '"') {
            value.type = JsonValue::Type::String;
            return readString(value.string);
        }
        if (consumeWord("true")) {
            value.type = JsonValue::Type::Boolean;
            value.boolean = true;
            return true;
        }
        if (consumeWord("false")) {
            value.type = JsonValue::Type::Boolean;
            return true;
        }
        if (consumeWord("null"))
            return true;
        return readNumber(value);
    }

    bool readObject(JsonValue& value, int depth)
    {
        value.type = JsonValue::Type::Object;
        ++position;
        if (consume('}'))
            return true;
        do {
            skipSpace();
            std::string key;
            // Keys must be strings. After a comma the loop demands another key, so a trailing
            // comma as in {"a":1,} fails here.
            if (position >= text.size() || text[position] != '"' || !readString(key) || !consume(':'))
                return false;
            JsonValue member;
            if (!readValue(member, depth + 1))
                return false;
            value.members.emplace_back(std::move(key), std::move(member));
        } while (consume(','));
        return consume('}');
    }

    bool readArray(JsonValue& value, int depth)
    {
        value.type = JsonValue::Type::Array;
        ++position;
        if (consume(']'))
            return true;
        do {
            JsonValue item;
            // As with objects, "[1,]" fails: after the comma, readValue meets ']' and readNumber
            // finds no digit.
            if (!readValue(item, depth + 1))
                return false;
            value.items.push_back(std::move(item));
        } while (consume(','));
        return consume(']');
    }

    // Reads exactly four hex digits of either case, most significant first, so "00e9" gives 0xE9.
    // A non-hex digit, or fewer than four characters left, fails the whole parse.
    bool readHex4(uint32_t& codeUnit)
    {
        if (position + 4 > text.size())
            return false;
        codeUnit = 0;
        for (int digit = 0; digit < 4; ++digit) {
            const char character = text[position++];
            codeUnit <<= 4;
            if (character >= '0' && character <= '9')
                codeUnit |= static_cast<uint32_t>(character - '0');
            else if (character >= 'a' && character <= 'f')
                codeUnit |= static_cast<uint32_t>(character - 'a' + 10);
            else if (character >= 'A' && character <= 'F')
                codeUnit |= static_cast<uint32_t>(character - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // For U+00E9 it writes 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80 | (0xE9 & 0x3F) = 0xA9. readString
    // never passes a surrogate, and its pair formula tops out at 0x10FFFF.
    static void appendUtf8(std::string& out, uint32_t codePoint)
    {
        if (codePoint < 0x80) {
            out += static_cast<char>(codePoint);
        } else if (codePoint < 0x800) {
            out += static_cast<char>(0xC0 | (codePoint >> 6));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x10000) {
            out += static_cast<char>(0xE0 | (codePoint >> 12));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (codePoint >> 18));
            out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
    }

    // Called with position on the opening quote, and appends to `out`. Bytes from 0x20 up, other
    // than the quote and the backslash, are copied unchanged, so UTF-8 in the input passes through
    // as it is. Text that ends before the closing quote fails.
    bool readString(std::string& out)
    {
        ++position;  // the opening quote
        while (position < text.size()) {
            const unsigned char character = static_cast<unsigned char>(text[position++]);
            if (character == '"')
                return true;
            if (character < 0x20)
                return false;  // control characters must be escaped
            if (character != '\\') {
                out += static_cast<char>(character);
                continue;
            }
            if (position >= text.size())
                return false;
            const char escape = text[position++];
            switch (escape) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                uint32_t codePoint = 0;
                if (!readHex4(codePoint))
                    return false;
                if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
                    uint32_t low = 0;
                    if (!consumeWord("\\u") || !readHex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
                } else if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
                    return false;
                }
                appendUtf8(out, codePoint);
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    // Accepts an optional minus, then a single 0 or a run of digits, then an optional fraction and
    // an optional exponent, each needing at least one digit. A leading '+' or '.' fails. The
    // accepted span is copied into a std::string for strtod because a string_view has no
    // terminating null, and strtod turns an out-of-range 1e999 into infinity.
    bool readNumber(JsonValue& value)
    {
        const std::size_t start = position;
        auto digits = [this] {
            const std::size_t first = position;
            while (position < text.size() && text[position] >= '0' && text[position] <= '9')
                ++position;
            return position - first;
        };
        if (position < text.size() && text[position] == '-')
            ++position;
        // A leading 0 takes no further integer digits: for "01" the number ends after the 0, and
        // the leftover 1 makes the caller fail.
        if (position < text.size() && text[position] == '0')
            ++position;
        else if (digits() == 0)
            return false;
        if (position < text.size() && text[position] == '.') {
            ++position;
            if (digits() == 0)
                return false;
        }
        if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
            ++position;
            if (position < text.size() && (text[position] == '+' || text[position] == '-'))
                ++position;
            if (digits() == 0)
                return false;
        }
        value.type = JsonValue::Type::Number;
        value.number = std::strtod(std::string(text.substr(start, position - start)).c_str(), nullptr);
        return true;
    }

    // The input, and the index of the next unread character. Every read advances `position`, and
    // none moves it back.
    std::string_view text;
    std::size_t position = 0;
};

}  // namespace qel::integration
