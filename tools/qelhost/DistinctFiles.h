// Keeps what a command writes apart from everything it reads: a render must
// never replace its plug-in, its input, the state it loaded or its own other
// output, nor a device, a FIFO or a folder that happens to sit at an output
// path. Files are compared by identity (see FilePlace), so no spelling, link
// or "./" gets around it.
#pragma once

#include <string>
#include <vector>

namespace qel {

struct RoleFile {
    std::string role;  // as the message names it: "plug-in", "output", ...
    std::string path;
    bool mustBeRegular = true;  // a read file: refuse FIFOs, devices and folders
};

// The one-line refusal for the first problem found, or "" when every
// written file is a regular file or absent and distinct from all others.
// Files that do not exist are left to the commands' own errors.
std::string refusalForFiles(const std::vector<RoleFile>& read, const std::vector<RoleFile>& written);

}  // namespace qel
