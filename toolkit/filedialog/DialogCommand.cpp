/*
 * Builds zenity and kdialog command lines from a FileDialogRequest and reads back the answer.
 * findProgram locates the program, and dialogArguments joins startLocation's folder with a filter
 * built from a sanitised extension. chosenPathFromOutput then accepts one absolute path and
 * completes save names. No state is shared between calls.
 */
#include "toolkit/filedialog/DialogCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace VSTGUI::filedialog {
namespace {

bool isExtensionCharacter(char c)
{
    // An extension with any other character, such as a dot, space, slash or glob sign, gets no
    // filter, so it cannot change the pattern.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '+';
}

// The extension when it is safe inside a filter pattern, else empty (and
// then no filter is offered).
std::string filterExtension(const std::string& extension)
{
    for (char c : extension)
        if (!isExtensionCharacter(c))
            return {};
    return extension;
}

// zenity splits filters at '|', kdialog reads the pattern between brackets.
std::string filterDescription(const FileDialogRequest& request, const std::string& extension)
{
    std::string description;
    // Reserved filter characters and control bytes are dropped, while bytes from 0x80 up remain.
    // Example: "  Qel (Preset)|" becomes "  Qel Preset", trimmed to "Qel Preset"; all-space input
    // falls back to "*.qel".
    for (char c : request.typeDescription)
        if (c != '|' && c != '(' && c != ')' && static_cast<unsigned char>(c) >= 0x20)
            description += c;
    const auto first = description.find_first_not_of(' ');
    if (first == std::string::npos)
        return "*." + extension;
    description.erase(0, first);
    description.erase(description.find_last_not_of(' ') + 1);
    return description;
}

std::string baseName(const std::string& name)
{
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool isExecutableFile(const std::string& path)
{
    struct stat info {};
    // stat follows links, so a link to an executable file counts, but a directory does not.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

const char* programName(DialogProgram program)
{
    return program == DialogProgram::zenity ? "zenity" : "kdialog";
}

std::string findProgram(const char* searchPath, const char* name)
{
    if (searchPath == nullptr)
        return {};
    std::string_view remaining(searchPath);
    while (true) {
        const auto colon = remaining.find(':');
        const std::string_view folder = remaining.substr(0, colon);
        // With "/usr/bin::bin:/opt/" the candidates are "/usr/bin/zenity" and "/opt/zenity". The
        // empty and relative entries are skipped, and an existing trailing slash is not doubled.
        if (!folder.empty() && folder.front() == '/') {
            std::string candidate(folder);
            if (candidate.back() != '/')
                candidate += '/';
            candidate += name;
            if (isExecutableFile(candidate))
                return candidate;
        }
        if (colon == std::string_view::npos)
            return {};
        remaining.remove_prefix(colon + 1);
    }
}

std::string startLocation(const FileDialogRequest& request, const std::string& workingDirectory)
{
    std::string folder = request.startFolder;
    if (folder.empty() || folder.front() != '/') {
        std::string base = workingDirectory.empty() ? std::string(".") : workingDirectory;
        if (base.back() != '/')
            base += '/';
        // Example: "presets" against "/work" gives "/work/presets/". A save with default name
        // "sub/a.qel" then yields "/work/presets/a.qel", because only the name's last component is
        // kept.
        folder = folder.empty() ? base : base + folder;
    }
    if (folder.back() != '/')
        folder += '/';
    if (request.kind == DialogKind::saveFile)
        folder += baseName(request.defaultName);
    return folder;
}

std::vector<std::string> dialogArguments(DialogProgram program, const std::string& executable,
                                         const FileDialogRequest& request,
                                         const std::string& workingDirectory)
{
    const bool save = request.kind == DialogKind::saveFile;
    const std::string extension = filterExtension(request.extension);
    const std::string start = startLocation(request, workingDirectory);
    std::vector<std::string> arguments{executable};
    if (program == DialogProgram::zenity) {
        arguments.push_back("--file-selection");
        arguments.push_back("--title=" + request.title);
        if (save) {
            arguments.push_back("--save");
            arguments.push_back("--confirm-overwrite");
        }
        arguments.push_back("--filename=" + start);
        if (!extension.empty())
            arguments.push_back("--file-filter=" + filterDescription(request, extension) + " (*." +
                                extension + ") | *." + extension);
    } else {
        arguments.push_back("--title");
        arguments.push_back(request.title);
        arguments.push_back(save ? "--getsavefilename" : "--getopenfilename");
        arguments.push_back(start);
        if (!extension.empty())
            arguments.push_back(filterDescription(request, extension) + " (*." + extension + ")");
    }
    return arguments;
}

std::string chosenPathFromOutput(const std::string& output, const FileDialogRequest& request)
{
    std::string path = output;
    if (!path.empty() && path.back() == '\n')
        path.pop_back();
    if (!path.empty() && path.back() == '\r')
        path.pop_back();
    // One trailing newline, then one carriage return, are stripped. What remains must be one
    // absolute path naming a file rather than a folder.
    if (path.empty() || path.front() != '/' || path.back() == '/' || path.find('\n') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return {};
    if (request.kind == DialogKind::saveFile) {
        const std::string extension = filterExtension(request.extension);
        // Only the last component is checked: "/tmp/v1.0/x" becomes "/tmp/v1.0/x.qel", while
        // "/tmp/x.txt" is kept as it is.
        if (!extension.empty() && baseName(path).find('.') == std::string::npos)
            path += "." + extension;
    }
    return path;
}

}  // namespace VSTGUI::filedialog
