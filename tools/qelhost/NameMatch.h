// How the commands match what a user types against a plug-in's names:
// parameter and preset names are often padded with blanks (" Drive ") and
// nobody types those, nor the exact case.
#pragma once

#include <cstdint>
#include <string>

namespace qel {

// name without its leading and trailing blanks.
std::string trimmed(const std::string& name);

// Whether name and typed are the same apart from case and surrounding blanks.
bool namesMatch(const std::string& name, const std::string& typed);

// Whether text is a plain decimal number 0, 1, 2, ... (digits only: no sign,
// no blanks; leading zeros count for nothing); the number goes into index.
// Numbers too large for it read as the largest, which no range admits.
bool parseIndex(const std::string& text, int64_t& index);

// Whether text is one finite number ("0.5", "-3", "1e3"; leading blanks are
// skipped, nothing may follow it); the number goes into number.
bool parseNumber(const std::string& text, double& number);

// text with every control character written as an escape ("\n", "\x1b"),
// so that whatever a user typed fits into one line of a message.
std::string printable(const std::string& text);

}  // namespace qel
