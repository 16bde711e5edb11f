// A small streaming JSON writer for the tool's machine-readable output.
// Strings from plug-ins are 8-bit texts of unknown encoding: valid UTF-8
// passes through, any other byte is read as Latin-1 and escaped, so the
// output is always valid JSON.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class Json {
public:
    // Objects and arrays; a key is required inside objects, ignored in arrays.
    Json& beginObject(std::string_view key = {});
    Json& endObject();
    Json& beginArray(std::string_view key = {});
    Json& endArray();

    Json& string(std::string_view key, std::string_view value);
    Json& integer(std::string_view key, int64_t value);
    // Non-finite numbers have no JSON form and are written as null.
    Json& number(std::string_view key, double value);
    Json& boolean(std::string_view key, bool value);
    Json& null(std::string_view key);

    // Array elements.
    Json& string(std::string_view value) { return string({}, value); }
    Json& integer(int64_t value) { return integer({}, value); }

    // The document so far, indented by two spaces per level.
    const std::string& text() const { return output; }

    static std::string quote(std::string_view value);

private:
    void beginValue(std::string_view key);
    void newline();

    struct Level {
        bool isObject;
        bool empty;
    };
    std::vector<Level> levels;
    std::string output;
};

}  // namespace qel
