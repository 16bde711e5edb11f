/*
 * Compares typed names with a plug-in's names and reads numbers typed on the command line,
 * reporting bad text through a false result rather than an exception.
 */
#include "tools/qelhost/NameMatch.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace qel {

namespace {

// Only space and tab count as blanks; a newline at either end survives trimmed.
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
    // A name that is empty after trimming never matches, so typing blanks cannot select a
    // blank-named entry.
    if (left.size() != right.size() || left.empty())
        return false;
    for (std::size_t index = 0; index < left.size(); ++index) {
        // Compared byte by byte. The cast keeps bytes 0x80 and above non-negative for tolower.
        if (std::tolower(static_cast<unsigned char>(left[index])) !=
            std::tolower(static_cast<unsigned char>(right[index])))
            return false;
    }
    return true;
}

bool parseIndex(const std::string& text, int64_t& index)
{
    if (text.empty())
        return false;
    constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (char character : text) {
        if (character < '0' || character > '9')
            return false;
        const int digit = character - '0';
        // The check saturates before overflow: once value * 10 + digit would exceed the maximum,
        // value clamps there and stays, so twenty nines read as INT64_MAX.
        value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
    }
    index = value;
    return true;
}

bool parseNumber(const std::string& text, double& number)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // Rejects text where nothing was parsed, text with anything after the number, and non-finite
    // results, including "inf", "nan" and overflowing input such as "1e999".
    if (text.empty() || end == begin || *end != '\0' || !std::isfinite(value))
        return false;
    number = value;
    return true;
}

}  // namespace qel
