// Walks a command's arguments: options with a value take it either joined
// ("--block=256") or as the next argument ("--block 256"); everything that
// does not start with a dash is a positional argument. Used by the commands
// that take more than flags.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qel {

class OptionReader {
public:
    explicit OptionReader(const std::vector<std::string>& arguments) : words(arguments) {}

    // Moves to the next argument; false at the end.
    bool next()
    {
        if (position >= words.size())
            return false;
        current = words[position++];
        return true;
    }

    const std::string& argument() const { return current; }
    bool isPositional() const { return current.empty() || current[0] != '-' || current == "-"; }
    bool isFlag(const char* name) const { return current == name; }

    // True when the current argument is the option name, with or without a
    // joined value. hasValue then tells whether a value was found; value
    // holds it.
    bool isOption(const char* name, std::string& value, bool& hasValue)
    {
        const std::string option = name;
        if (current == option) {
            hasValue = position < words.size();
            if (hasValue)
                value = words[position++];
            return true;
        }
        if (current.size() > option.size() && current.compare(0, option.size(), option) == 0 &&
            current[option.size()] == '=') {
            value = current.substr(option.size() + 1);
            hasValue = true;
            return true;
        }
        return false;
    }

private:
    const std::vector<std::string>& words;
    std::size_t position = 0;
    std::string current;
};

}  // namespace qel
