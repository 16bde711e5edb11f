// The asynchronous open and save dialogs: the argument vectors handed to
// zenity and kdialog, how their answers are read, and whole dialogs run by
// stand-in programs that answer, cancel, fail or hang, with no process or
// descriptor left behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/toolkit/StandInPrograms.h"
#include "toolkit/filedialog/ChildProcess.h"
#include "toolkit/filedialog/DialogCommand.h"
#include "toolkit/filedialog/ExternalFileDialog.h"

namespace qel::test {
namespace {

using namespace VSTGUI::filedialog;
using State = ExternalFileDialog::State;
using Arguments = std::vector<std::string>;

// The request most tests share: a start folder that ends in a slash and a default name with a
// space, so the expected arguments show how each program gets the folder and the name.
FileDialogRequest presetRequest(DialogKind kind)
{
    FileDialogRequest request;
    request.kind = kind;
    request.title = kind == DialogKind::openFile ? "Load preset" : "Save preset";
    request.typeDescription = "Qel Preset";
    request.extension = "qel";
    request.startFolder = "/home/user/presets/";
    request.defaultName = "Warm bus.qel";
    return request;
}

TEST(DialogCommand, ArgumentsForEachProgramAndKind)
{
    struct Case {
        DialogProgram program;
        DialogKind kind;
        Arguments expected;
    };
    // zenity gets one "--option=value" argument per setting, and when saving it adds --save and
    // --confirm-overwrite and joins folder and name. kdialog takes the title and the location as
    // separate arguments and puts the filter last, without the "| *.qel" pattern part.
    const Case cases[] = {
        {DialogProgram::zenity,
         DialogKind::openFile,
         {"/bin/zenity", "--file-selection", "--title=Load preset", "--filename=/home/user/presets/",
          "--file-filter=Qel Preset (*.qel) | *.qel"}},
        {DialogProgram::zenity,
         DialogKind::saveFile,
         {"/bin/zenity", "--file-selection", "--title=Save preset", "--save", "--confirm-overwrite",
          "--filename=/home/user/presets/Warm bus.qel", "--file-filter=Qel Preset (*.qel) | *.qel"}},
        {DialogProgram::kdialog,
         DialogKind::openFile,
         {"/bin/kdialog", "--title", "Load preset", "--getopenfilename", "/home/user/presets/",
          "Qel Preset (*.qel)"}},
        {DialogProgram::kdialog,
         DialogKind::saveFile,
         {"/bin/kdialog", "--title", "Save preset", "--getsavefilename", "/home/user/presets/Warm bus.qel",
          "Qel Preset (*.qel)"}},
    };
    for (const Case& c : cases) {
        // The first expected argument, e.g. "/bin/zenity", comes from programName, so the name
        // mapping is checked too.
        const std::string executable = std::string("/bin/") + programName(c.program);
        EXPECT_EQ(dialogArguments(c.program, executable, presetRequest(c.kind), "/tmp"), c.expected)
            << executable;
    }
}

TEST(DialogCommand, StartLocationIsAbsoluteWithAFolderSlash)
{
    struct Case {
        const char* folder;
        DialogKind kind;
        const char* defaultName;
        const char* workingDirectory;
        const char* expected;
    };
    // An empty folder falls back to the working directory, and "banks/" is joined to "/home/user".
    // The name "../../etc/passwd" keeps only "passwd" under "/data/". "-rf" with no working
    // directory becomes "./-rf/", which no program reads as an option.
    const Case cases[] = {
        {"/data/banks", DialogKind::openFile, "x.qeb", "/tmp", "/data/banks/"},
        {"", DialogKind::openFile, "", "/home/user", "/home/user/"},
        {"banks/", DialogKind::saveFile, "Bank.qeb", "/home/user", "/home/user/banks/Bank.qeb"},
        // A name is never a way into another folder; an option-like folder
        // stays a path.
        {"/data/", DialogKind::saveFile, "../../etc/passwd", "/tmp", "/data/passwd"},
        {"-rf", DialogKind::openFile, "", "", "./-rf/"},
    };
    for (const Case& c : cases) {
        FileDialogRequest request;
        request.kind = c.kind;
        request.startFolder = c.folder;
        request.defaultName = c.defaultName;
        EXPECT_EQ(startLocation(request, c.workingDirectory), c.expected) << c.folder << " " << c.defaultName;
    }
}

TEST(DialogCommand, FilterCharactersThatWouldSplitTheTypeAreDropped)
{
    FileDialogRequest request = presetRequest(DialogKind::openFile);
    // "|" and the parentheses are removed but the spaces around them are kept, so "Qel | Preset
    // (old)" becomes "Qel  Preset old" with two spaces.
    request.typeDescription = "Qel | Preset (old)";
    EXPECT_EQ(dialogArguments(DialogProgram::zenity, "z", request, "/").back(),
              "--file-filter=Qel  Preset old (*.qel) | *.qel");
    request.extension = "q*l";  // not a plain extension: no filter at all
    // kdialog's last argument is now the start location: the filter argument is left out entirely,
    // not emptied.
    EXPECT_EQ(dialogArguments(DialogProgram::kdialog, "k", request, "/").back(), "/home/user/presets/");
}

TEST(DialogCommand, ChosenPathFromWhatTheProgramPrinted)
{
    struct Case {
        const char* output;
        DialogKind kind;
        const char* expected;
    };
    // A trailing "\n" or "\r\n" is stripped. A save gets ".qel" only when the file name has no
    // extension, and a dot in a folder such as "user.d" does not count. Empty, relative,
    // folder-only and two-line output all give "", meaning no usable choice.
    const Case cases[] = {
        {"/home/user/a.qel\n", DialogKind::openFile, "/home/user/a.qel"},
        {"/home/user/with space.qel\r\n", DialogKind::openFile, "/home/user/with space.qel"},
        {"/home/user/a\n", DialogKind::openFile, "/home/user/a"},
        {"/home/user/a\n", DialogKind::saveFile, "/home/user/a.qel"},
        {"/home/user/a.txt\n", DialogKind::saveFile, "/home/user/a.txt"},
        {"/home/user.d/a\n", DialogKind::saveFile, "/home/user.d/a.qel"},
        {"", DialogKind::openFile, ""},
        {"\n", DialogKind::openFile, ""},
        {"relative.qel\n", DialogKind::openFile, ""},
        {"/home/user/\n", DialogKind::saveFile, ""},
        {"/a.qel\n/b.qel\n", DialogKind::openFile, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chosenPathFromOutput(c.output, presetRequest(c.kind)), c.expected) << c.output;
    // The string is built with an explicit length of 5 so the embedded NUL is kept, and such a
    // path is refused.
    EXPECT_EQ(chosenPathFromOutput(std::string("/a\0b\n", 5), presetRequest(DialogKind::openFile)), "");
}

TEST(DialogCommand, FindsOnlyExecutableFilesInAbsoluteFolders)
{
    StandInPrograms first;
    StandInPrograms second;
    second.add("zenity", "exit 0");
    first.add("zenity", "exit 0");
    chmod(first.pathOf("zenity").c_str(), 0644);  // present but not executable
    std::filesystem::create_directory(first.pathOf("kdialog"));
    // The search path opens with an empty and a relative entry, which must be skipped. The first
    // folder holds a zenity that is not executable and a folder named kdialog, so only the second
    // folder's zenity counts. The trailing slash there does not change the returned path.
    const std::string path = ":relative:" + first.folder() + ":" + second.folder() + "/";
    EXPECT_EQ(findProgram(path.c_str(), "zenity"), second.pathOf("zenity"));
    EXPECT_EQ(findProgram(path.c_str(), "kdialog"), "");
    // A null or empty search path finds nothing.
    EXPECT_EQ(findProgram(nullptr, "zenity"), "");
    EXPECT_EQ(findProgram("", "zenity"), "");
}

// Polls like the editor's loop until the dialog answers (or a long
// deadline passes, which only a broken dialog reaches).
State waitForAnswer(ExternalFileDialog& dialog)
{
    // If the deadline passes, state() still reads running and the caller's expectation fails
    // instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (dialog.poll() == State::running && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return dialog.state();
}

// Signal 0 only tests whether the process exists. A zombie still exists, so ESRCH here also shows
// the child was reaped.
bool processIsGone(int processId)
{
    // Neither running nor a zombie waiting for us.
    return kill(processId, 0) != 0 && errno == ESRCH;
}

// The count includes ".", ".." and the directory's own descriptor; only differences are compared,
// so these cancel out.
std::size_t openDescriptorCount()
{
    std::size_t count = 0;
    if (DIR* folder = opendir("/proc/self/fd")) {
        while (readdir(folder) != nullptr)
            ++count;
        closedir(folder);
    }
    return count;
}

class ExternalFileDialogTest : public ::testing::Test {
protected:
    std::unique_ptr<ExternalFileDialog> start(DialogKind kind = DialogKind::openFile)
    {
        return ExternalFileDialog::start(presetRequest(kind), programs.folder().c_str());
    }

    StandInPrograms programs;
};

TEST_F(ExternalFileDialogTest, AnswersFromTheProgramsExitAndOutput)
{
    struct Case {
        const char* script;
        DialogKind kind;
        State expected;
        const char* path;
    };
    // An exit code of 1, or 0 with no output, is a cancel. A printed path with exit code 5 is a
    // failure, not a choice. So are output that is not a path, a crash by SIGSEGV and 3000 lines
    // of output.
    const Case cases[] = {
        {"echo /home/user/Warm.qel", DialogKind::openFile, State::chosen, "/home/user/Warm.qel"},
        {"echo /home/user/New", DialogKind::saveFile, State::chosen, "/home/user/New.qel"},
        {"exit 1", DialogKind::openFile, State::cancelled, ""},
        {"exit 0", DialogKind::openFile, State::cancelled, ""},
        {"echo /home/user/Warm.qel; exit 5", DialogKind::openFile, State::failed, ""},
        {"echo not-a-path", DialogKind::openFile, State::failed, ""},
        {"kill -SEGV $$", DialogKind::openFile, State::failed, ""},
        // Far more than any path.
        {"i=0; while [ $i -lt 3000 ]; do echo /home/user/xxxxxxxx; i=$((i+1)); done", DialogKind::openFile,
         State::failed, ""},
    };
    for (const Case& c : cases) {
        programs.add("zenity", c.script);
        auto dialog = start(c.kind);
        ASSERT_NE(dialog, nullptr) << c.script;
        EXPECT_EQ(waitForAnswer(*dialog), c.expected) << c.script;
        EXPECT_EQ(dialog->chosenPath(), c.path) << c.script;
        // A process id of 0 after the answer means the child has been reaped.
        EXPECT_EQ(dialog->processId(), 0) << c.script;
    }
}

TEST_F(ExternalFileDialogTest, ArgumentsArriveLiterallyWithoutAShell)
{
    const std::string record = programs.pathOf("arguments");
    const std::string marker = programs.pathOf("pwned");
    programs.add("zenity", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + "'\necho /x.qel");
    FileDialogRequest request = presetRequest(DialogKind::saveFile);
    // Quotes, $(...), a backtick, ";" and "*" would each do something if a shell read them.
    request.title = "\"; touch " + marker + "; echo '$(touch " + marker + ")` *";
    request.startFolder = "/tmp/$(touch " + marker + ")";
    request.defaultName = "a b;c.qel";
    auto dialog = ExternalFileDialog::start(request, programs.folder().c_str());
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(waitForAnswer(*dialog), State::chosen);

    std::string expected;
    const Arguments arguments = dialogArguments(DialogProgram::zenity, "", request, "/");
    // Index 0 is the executable, which "$@" does not include, so the expected text starts at 1.
    for (std::size_t i = 1; i < arguments.size(); ++i)
        expected += arguments[i] + "\n";
    EXPECT_EQ(StandInPrograms::readFile(record), expected);
    // No marker file shows that nothing ran any of the argument text.
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ExternalFileDialogTest, KdialogStandsInWhenZenityIsMissingAndNoProgramMeansNoDialog)
{
    // The folder is still empty, so neither program is found and no dialog starts.
    EXPECT_EQ(start(), nullptr);
    // The answer comes only if "--getopenfilename" is the third argument, after "--title" and the
    // title, so argument order is checked too.
    programs.add("kdialog", "[ \"$3\" = --getopenfilename ] && echo /from/kdialog.qel");
    auto dialog = start();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->program(), DialogProgram::kdialog);
    EXPECT_EQ(waitForAnswer(*dialog), State::chosen);
    EXPECT_EQ(dialog->chosenPath(), "/from/kdialog.qel");
}

TEST_F(ExternalFileDialogTest, CancelAndDestructionEndAHangingDialogWithoutLeftovers)
{
    // exec turns the shell into sleep, so the process id is the sleeping program itself and ending
    // it leaves no orphan.
    programs.add("zenity", "exec /bin/sleep 60");
    const std::size_t descriptorsBefore = openDescriptorCount();
    for (bool cancelFirst : {true, false}) {
        auto dialog = start();
        ASSERT_NE(dialog, nullptr);
        const int processId = dialog->processId();
        ASSERT_GT(processId, 0);
        // The loop keeps polling while the user looks at the dialog.
        for (int tick = 0; tick < 5; ++tick)
            EXPECT_EQ(dialog->poll(), State::running);
        if (cancelFirst) {
            // Cancel sets the state at once, and a later poll keeps it as cancelled.
            dialog->cancel();
            EXPECT_EQ(dialog->state(), State::cancelled);
            EXPECT_EQ(dialog->poll(), State::cancelled);
        }
        dialog.reset();
        // Destruction alone, or after cancel, must end the child and reap it.
        EXPECT_TRUE(processIsGone(processId)) << "cancel first: " << cancelFirst;
    }
    // Measured across both rounds: any pipe end left open would raise the count.
    EXPECT_EQ(openDescriptorCount(), descriptorsBefore);
}

TEST_F(ExternalFileDialogTest, TheProgramSeesNoneOfTheHostsDescriptors)
{
    // A descriptor the host opened without close-on-exec.
    const int hostDescriptor = open("/dev/null", O_RDONLY);
    ASSERT_GE(hostDescriptor, 0);
    const std::string record = programs.pathOf("descriptors");
    programs.add("zenity", "ls /proc/$$/fd > '" + record + "'; echo /x.qel");
    auto dialog = start();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(waitForAnswer(*dialog), State::chosen);
    // It stays open until the dialog has run, so it was open while the child was spawned.
    close(hostDescriptor);
    // The shell's own descriptors: 0, 1, 2 and the redirection to the record
    // (dash and bash may keep the script open on a high descriptor too).
    std::istringstream listed(StandInPrograms::readFile(record));
    // Reads numbers until something other than a number, or the end, stops the stream.
    for (int descriptor = 0; listed >> descriptor;)
        EXPECT_NE(descriptor, hostDescriptor);
}

TEST_F(ExternalFileDialogTest, OurPipeEndIsCloseOnExecAndNonBlocking)
{
    programs.add("zenity", "exec /bin/sleep 60");
    // ChildProcess is spawned directly with an argument vector, below the dialog layer.
    auto child = ChildProcess::spawn({programs.pathOf("zenity")});
    ASSERT_NE(child, nullptr);
    const int descriptor = child->outputDescriptor();
    EXPECT_NE(fcntl(descriptor, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_NE(fcntl(descriptor, F_GETFL) & O_NONBLOCK, 0);
    std::string output;
    // sleep prints nothing and keeps running, so both reading and reaping report false.
    EXPECT_FALSE(child->readAvailable(output, 100));
    EXPECT_FALSE(child->tryReap());
    // A program that does not exist gives no child object.
    EXPECT_EQ(ChildProcess::spawn({programs.pathOf("missing")}), nullptr);
}

TEST_F(ExternalFileDialogTest, AHostThatIgnoresChildSignalsStillGetsTheAnswer)
{
    // Children of such a host are reaped by the kernel: no exit code comes
    // back, and the printed path alone has to tell.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    // With SIGCHLD ignored, the kernel reaps children on its own and waitpid can no longer return
    // their exit status.
    sigaction(SIGCHLD, &ignore, &previous);
    programs.add("zenity", "echo /home/user/Kept.qel");
    auto chosen = start();
    StandInPrograms cancelling;
    cancelling.add("zenity", "exit 1");
    auto cancelled =
        ExternalFileDialog::start(presetRequest(DialogKind::openFile), cancelling.folder().c_str());
    ASSERT_NE(chosen, nullptr);
    ASSERT_NE(cancelled, nullptr);
    EXPECT_EQ(waitForAnswer(*chosen), State::chosen);
    EXPECT_EQ(chosen->chosenPath(), "/home/user/Kept.qel");
    // With no exit status to read, printing nothing has to count as a cancel.
    EXPECT_EQ(waitForAnswer(*cancelled), State::cancelled);
    // The earlier handler is put back so later tests see normal child handling.
    sigaction(SIGCHLD, &previous, nullptr);
}

}  // namespace
}  // namespace qel::test
