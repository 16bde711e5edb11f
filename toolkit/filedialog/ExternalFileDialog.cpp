#include "toolkit/filedialog/ExternalFileDialog.h"

#include <unistd.h>

#include <climits>

namespace VSTGUI::filedialog {
namespace {

// Both programs answer 1 when the user closes the dialog without a choice.
constexpr int kExitCancelled = 1;

std::string workingDirectory()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

}  // namespace

std::unique_ptr<ExternalFileDialog> ExternalFileDialog::start(const FileDialogRequest& request,
                                                              const char* searchPath)
{
    const std::string folder = workingDirectory();
    for (DialogProgram program : kDialogPrograms) {
        const std::string executable = findProgram(searchPath, programName(program));
        if (executable.empty())
            continue;
        auto child = ChildProcess::spawn(dialogArguments(program, executable, request, folder));
        if (child != nullptr)
            return std::unique_ptr<ExternalFileDialog>(
                new ExternalFileDialog(request, program, std::move(child)));
    }
    return nullptr;
}

ExternalFileDialog::State ExternalFileDialog::poll()
{
    if (current != State::running)
        return current;
    if (!outputClosed)
        outputClosed = process->readAvailable(output, kOutputLimit);
    // A program that closed its output but lives on is still asked; one
    // that ended with its output still open (a daemonised helper holding
    // it) has said all it will say once it ended.
    if (process->tryReap()) {
        if (!outputClosed)
            process->readAvailable(output, kOutputLimit);
        settle();
    }
    return current;
}

void ExternalFileDialog::settle()
{
    const ChildProcess::Exit exit = process->exitStatus();
    const bool overflowed = process->overflowed();
    process.reset();
    if (exit.exited && exit.code == kExitCancelled) {
        current = State::cancelled;
        return;
    }
    // A host that reaps every child itself leaves no exit code: then the
    // printed path alone tells that the user chose one.
    const bool succeeded = exit.known ? exit.exited && exit.code == 0 : true;
    path = succeeded && !overflowed ? chosenPathFromOutput(output, request) : std::string();
    if (!path.empty())
        current = State::chosen;
    else if (succeeded && !overflowed && output.empty())
        current = State::cancelled;
    else
        current = State::failed;
    output.clear();
}

void ExternalFileDialog::cancel()
{
    if (current != State::running)
        return;
    process.reset();  // kills and reaps
    output.clear();
    current = State::cancelled;
}

}  // namespace VSTGUI::filedialog
