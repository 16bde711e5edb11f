// What an open or save dialog is asked to show: one file type, where it
// starts and, for saving, the name it proposes.
#pragma once

#include <string>

namespace VSTGUI::filedialog {

enum class DialogKind { openFile, saveFile };

struct FileDialogRequest {
    DialogKind kind = DialogKind::openFile;
    std::string title;            // the dialog window's title
    std::string typeDescription;  // "Qel Preset"
    std::string extension;        // "qel", without the dot
    std::string startFolder;  // absolute or relative to the working directory; empty: the working directory
    std::string defaultName;  // proposed by save dialogs, ignored by open dialogs
};

}  // namespace VSTGUI::filedialog
