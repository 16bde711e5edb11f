#include "tools/qelhost/NameMatch.h"

#include <cctype>

namespace qel {

namespace {

bool isBlank(char character) { return character == ' ' || character == '\t'; }

}  // namespace

std::string trimmed(const std::string& name)
{
    std::size_t begin = 0;
    std::size_t end = name.size();
    while (begin < end && isBlank(name[begin]))
        ++begin;
    while (end > begin && isBlank(name[end - 1]))
        --end;
    return name.substr(begin, end - begin);
}

bool namesMatch(const std::string& name, const std::string& typed)
{
    const std::string left = trimmed(name);
    const std::string right = trimmed(typed);
    if (left.size() != right.size() || left.empty())
        return false;
    for (std::size_t index = 0; index < left.size(); ++index) {
        if (std::tolower(static_cast<unsigned char>(left[index])) !=
            std::tolower(static_cast<unsigned char>(right[index])))
            return false;
    }
    return true;
}

bool parseIndex(const std::string& text, int64_t& index)
{
    if (text.empty() || text.size() > 9)
        return false;
    int64_t value = 0;
    for (char character : text) {
        if (character < '0' || character > '9')
            return false;
        value = value * 10 + (character - '0');
    }
    index = value;
    return true;
}

}  // namespace qel
