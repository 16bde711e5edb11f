/*
 * Formats the commands' stderr messages. printable escapes control characters so each message
 * stays on one line, and the three printers add the "qelhost: command:" prefix.
 */
#include "tools/qelhost/Messages.h"

#include <cstdio>

#include "tools/qelhost/Commands.h"

namespace qel {

std::string printable(const std::string& text)
{
    std::string shown;
    for (char character : text) {
        const unsigned char code = static_cast<unsigned char>(character);
        // Newline, tab and CR get short escapes; other control bytes and DEL get two hex digits,
        // e.g. ESC becomes "\x1b". Bytes 0x80 and above pass through unchanged.
        if (character == '\n') {
            shown += "\\n";
        } else if (character == '\t') {
            shown += "\\t";
        } else if (character == '\r') {
            shown += "\\r";
        } else if (code < 0x20 || code == 0x7f) {
            static constexpr char kDigits[] = "0123456789abcdef";
            shown += "\\x";
            shown += kDigits[code >> 4];
            shown += kDigits[code & 0xf];
        } else {
            shown += character;
        }
    }
    return shown;
}

void printError(const char* command, const std::string& message)
{
    std::fprintf(stderr, "qelhost: %s: %s\n", command, printable(message).c_str());
}

void printWarning(const char* command, const std::string& message)
{
    std::fprintf(stderr, "qelhost: %s: warning: %s\n", command, printable(message).c_str());
}

// The command name appears twice, in the prefix and in the help pointer. Returning kExitUsage lets
// a caller return this call directly.
int printUsageError(const char* command, const std::string& message)
{
    std::fprintf(stderr, "qelhost: %s: %s (see qelhost %s --help)\n", command, printable(message).c_str(),
                 command);
    return kExitUsage;
}

}  // namespace qel
