// The open and save dialogs of the preset strip, seen from the editor. A
// dialog is a request that returns at once, and an answer that the editor's
// idle polls for later: the host's interface thread never waits while the
// user looks for a file. The toolkit's file selector implements this over
// the editor's window; tests answer with paths of their own.
// User-interface thread.
#pragma once

#include <string>

namespace qel {

class FileChooser {
public:
    enum class Kind { openFile, saveFile };

    struct Request {
        Kind kind = Kind::openFile;
        std::string title;            // "Load preset", "Save bank", ...
        std::string typeDescription;  // "Qel Preset" or "Qel Bank"
        std::string extension;        // "qel" or "qeb", without the dot
        std::string initialFolder;    // where the dialog starts
        std::string defaultFileName;  // proposed by save dialogs; empty for open dialogs
    };

    enum class Answer {
        waiting,    // the dialog is still open
        chosen,     // exactly one file was chosen; path holds it
        cancelled,  // closed without a file, or failed
    };

    virtual ~FileChooser() = default;

    // Shows a dialog for request without waiting for it. False when no
    // dialog can be shown now (no window, or one is open already).
    virtual bool begin(const Request& request) = 0;

    // The state of the dialog begun last. Once it answers chosen or
    // cancelled, the chooser is free for the next request.
    virtual Answer poll(std::string& path) = 0;

    // Closes an open dialog without an answer (the window is closing).
    virtual void abandon() = 0;
};

}  // namespace qel
