// The open and save dialogs of the preset panel, seen from the editor: it
// asks for one path and gets it, or gets nothing when the user cancels. The
// toolkit's file selector implements this over the editor's window; tests
// answer with paths of their own. User-interface thread.
#pragma once

#include <string>

namespace qel {

class FileChooser {
public:
    enum class Kind { openFile, saveFile };

    struct Request {
        Kind kind;
        const char* title;            // "Load preset", "Save bank", ...
        const char* typeDescription;  // "Qel Preset" or "Qel Bank"
        const char* extension;        // "qel" or "qeb", without the dot
        const char* initialFolder;    // where the dialog starts
        const char* defaultFileName;  // proposed by save dialogs; empty for open dialogs
    };

    virtual ~FileChooser() = default;

    // Shows the dialog modally. Answers true with path set when exactly one
    // file was chosen, false when the dialog was cancelled or failed.
    virtual bool choosePath(const Request& request, std::string& path) = 0;
};

}  // namespace qel
