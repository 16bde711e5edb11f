// An open or save dialog shown by a desktop dialog program (zenity, else
// kdialog) running as a child process. Starting it returns at once; the
// editor polls it from its loop until it answers, so the editor keeps
// drawing and the host's thread never waits on the user.
//
// Not thread-aware: started, polled, cancelled and destroyed on the thread
// holding the editor's lock. Destroying it (the editor closing) cancels a
// dialog still shown.
#pragma once

#include <memory>
#include <string>

#include "toolkit/filedialog/ChildProcess.h"
#include "toolkit/filedialog/DialogCommand.h"
#include "toolkit/filedialog/FileDialogRequest.h"

namespace VSTGUI::filedialog {

class ExternalFileDialog {
public:
    enum class State {
        running,    // still shown
        chosen,     // the user chose chosenPath()
        cancelled,  // the user closed it without choosing, or it was cancelled
        failed,     // the program broke down or answered nonsense
    };

    // Shows `request` with the first dialog program on `searchPath` (a
    // PATH-style list) that starts. Null when none does: the caller then
    // shows a dialog of its own.
    static std::unique_ptr<ExternalFileDialog> start(const FileDialogRequest& request,
                                                     const char* searchPath);
    ~ExternalFileDialog() { cancel(); }

    ExternalFileDialog(const ExternalFileDialog&) = delete;
    ExternalFileDialog& operator=(const ExternalFileDialog&) = delete;

    // Without waiting: reads what the program printed and, once it ended,
    // settles the answer. Stays settled once it is.
    State poll();
    State state() const { return current; }
    const std::string& chosenPath() const { return path; }
    // Closes a dialog still shown (its program is killed and reaped); the
    // answer is then `cancelled`.
    void cancel();

    DialogProgram program() const { return usedProgram; }
    // The child's process id while it runs, for tests; 0 afterwards.
    int processId() const { return process != nullptr ? process->processId() : 0; }

private:
    // More than any path: output beyond this is not a path.
    static constexpr std::size_t kOutputLimit = 16384;

    ExternalFileDialog(FileDialogRequest dialogRequest, DialogProgram dialogProgram,
                       std::unique_ptr<ChildProcess> child)
        : request(std::move(dialogRequest)), usedProgram(dialogProgram), process(std::move(child))
    {
    }
    void settle();

    FileDialogRequest request;
    DialogProgram usedProgram;
    std::unique_ptr<ChildProcess> process;
    std::string output;
    bool outputClosed = false;
    State current = State::running;
    std::string path;
};

}  // namespace VSTGUI::filedialog
