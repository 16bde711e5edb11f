// The argument vectors that show a file dialog through zenity or kdialog.
// Every piece of the request travels as an argument of its own and no shell
// ever reads them, so a title or folder cannot turn into a command; the few
// characters the programs' filter syntax reserves are dropped from the type.
// Pure functions, any thread.
#pragma once

#include <string>
#include <vector>

#include "toolkit/filedialog/FileDialogRequest.h"

namespace VSTGUI::filedialog {

enum class DialogProgram { zenity, kdialog };

// The programs tried, in order of preference.
inline constexpr DialogProgram kDialogPrograms[] = {DialogProgram::zenity, DialogProgram::kdialog};

const char* programName(DialogProgram program);

// Full path of the first executable `name` in the colon-separated
// `searchPath`; empty when there is none. Empty and relative entries are
// skipped: a dialog is never started from the working directory.
std::string findProgram(const char* searchPath, const char* name);

// Where the dialog starts: the start folder made absolute against
// `workingDirectory`, with a trailing slash, followed by the default name
// for save dialogs.
std::string startLocation(const FileDialogRequest& request, const std::string& workingDirectory);

// argv for `executable` (argv[0]) showing `request`.
std::vector<std::string> dialogArguments(DialogProgram program, const std::string& executable,
                                         const FileDialogRequest& request,
                                         const std::string& workingDirectory);

// The path a dialog printed, or empty when it printed none or something that
// is not one path: several lines, a NUL, a relative name. Save dialogs get
// the request's extension appended to a file name that has none.
std::string chosenPathFromOutput(const std::string& output, const FileDialogRequest& request);

}  // namespace VSTGUI::filedialog
