// How the commands speak on stderr: one line per message, prefixed with
// the program and command ("qelhost: render: ..."), whatever the text holds
// (a typed value or a file name with a newline in it stays on its line).
#pragma once

#include <string>

namespace qel {

// text with every control character written as an escape ("\\n", "\\x1b").
std::string printable(const std::string& text);

void printError(const char* command, const std::string& message);
void printWarning(const char* command, const std::string& message);
// Prints the message with a pointer to the command's help and answers the
// exit status of a wrong command line.
int printUsageError(const char* command, const std::string& message);

}  // namespace qel
