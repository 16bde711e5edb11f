// `qelhost render` as a careless command line meets it: outputs that name
// special files or the very files being read, states a plug-in ignores,
// cut-off input files and odd --set values, and the editor's screenshot.
// Refusals exit with 2 on one line and leave every file as it was; nothing
// is left behind.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "integration/AudioFixtures.h"
#include "integration/CommandRunner.h"
#include "tools/SpecialFiles.h"

namespace qel::integration {
namespace {

const std::string kQelhost = QEL_QELHOST_PROGRAM;
const std::string kDelayModule = QEL_DELAY_MODULE;
const std::string kAmbermill2 = QEL_AMBERMILL2_LIBRARY;

// Records a path as lstat sees it, so a link is recorded as itself and not as its target. A
// replaced file shows as a new inode, a changed type as a new mode, and a rewritten regular file
// as new bytes.
struct FileSnapshot {
    bool present = false;
    mode_t mode = 0;
    ino_t inode = 0;
    std::vector<unsigned char> bytes;  // of regular files

    static FileSnapshot of(const std::string& path)
    {
        FileSnapshot snapshot;
        // Zero-initialised, so a failed lstat leaves mode and inode at 0 and two absent paths
        // compare equal.
        struct stat status {};
        snapshot.present = ::lstat(path.c_str(), &status) == 0;
        snapshot.mode = status.st_mode;
        snapshot.inode = status.st_ino;
        if (snapshot.present && S_ISREG(status.st_mode))
            snapshot.bytes = fileBytes(path);
        return snapshot;
    }
    bool operator==(const FileSnapshot& other) const
    {
        return present == other.present && mode == other.mode && inode == other.inode && bytes == other.bytes;
    }
};

class RenderSafetyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        input = scratch.path("in.wav");
        // The shared input is a two-channel float WAV of 3000 frames at 44100 Hz.
        ASSERT_TRUE(writeAudio(input, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 2, testSignal(3000, 2)));
    }

    CommandResult render(const std::string& plugin, const std::string& in, const std::string& out,
                         const std::vector<std::string>& options = {})
    {
        // Runs qelhost render with the plug-in, input and output, then any options, as a separate
        // process and returns its exit status and both streams.
        std::vector<std::string> command = {kQelhost, "render", plugin, in, out};
        command.insert(command.end(), options.begin(), options.end());
        return runCommand(command);
    }

    // Ambermill2's state after the given setup, as saved by qelhost.
    std::vector<unsigned char> savedState(const std::vector<std::string>& setup)
    {
        const std::string state = scratch.path("saved.chunk");
        std::vector<std::string> options = setup;
        options.insert(options.end(), {"--save-state", state});
        const CommandResult result = render(kAmbermill2, input, scratch.path("saved.wav"), options);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        const std::vector<unsigned char> bytes = fileBytes(state);
        // Both files are removed so that the scratch listing holds only what the test made, since
        // the refusal test compares that listing.
        std::filesystem::remove(state);
        std::filesystem::remove(scratch.path("saved.wav"));
        return bytes;
    }

    void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    ScratchFolder scratch;
    std::string input;
};

TEST_F(RenderSafetyTest, NeverReplacesWhatIsNotItsToReplace)
{
    const qel::testing::PseudoTerminal terminal;
    ASSERT_FALSE(terminal.path().empty());
    const std::string plugin = scratch.path("P.so");
    std::filesystem::copy_file(kDelayModule, plugin);
    const std::string fifo = scratch.path("fifo.wav");
    ASSERT_TRUE(qel::testing::makeFifo(fifo));
    const std::string deviceLink = scratch.path("device.wav");
    ASSERT_EQ(::symlink(terminal.path().c_str(), deviceLink.c_str()), 0);
    const std::string loaded = scratch.path("loaded.chunk");
    // loaded.chunk holds a real state saved with default settings, so the load-state case is
    // refused only for the output clash.
    writeBytes(loaded, savedState({}));
    const std::string output = scratch.path("out.wav");

    // The path ../files/P.so is expected to be refused as the plug-in, so it reaches P.so through
    // the parent of a scratch folder named files.
    const struct {
        const char* name;
        std::string plugin;
        std::string output;
        std::vector<std::string> options;
        std::string message;
    } cases[] = {
        {"output is a FIFO",
         plugin,
         fifo,
         {},
         "refusing to replace " + fifo + ": it is a FIFO, not a regular file"},
        {"output links to a character device", plugin, deviceLink, {}, "it is a character device"},
        {"output is a character device", plugin, terminal.path(), {}, "it is a character device"},
        {"output is the plug-in", plugin, scratch.path("./P.so"), {}, "refusing to overwrite the plug-in"},
        {"state is a FIFO", plugin, output, {"--save-state", fifo}, "refusing to replace " + fifo},
        {"state is a character device", plugin, output, {"--save-state", deviceLink}, "a character device"},
        {"state is the plug-in",
         plugin,
         output,
         {"--save-state", scratch.path("../files/P.so")},
         "refusing to overwrite the plug-in " + plugin + " with the saved state"},
        {"state is the output",
         plugin,
         output,
         {"--save-state", scratch.path("./out.wav")},
         "the output and the saved state must not name the same file"},
        {"output is the loaded state", kAmbermill2, loaded, {"--load-state", loaded}, "the state file"},
        {"loaded state is a FIFO",
         kAmbermill2,
         output,
         {"--load-state", fifo},
         "cannot read " + fifo + ": it is a FIFO"},
        {"loaded state is a character device",
         kAmbermill2,
         output,
         {"--load-state", deviceLink},
         "it is a character device"},
    };
    // Every name in the folder, and the terminal device, are snapshotted before the first case.
    // Each refusal must leave all of them as they were.
    const std::vector<std::string> before = scratch.names();
    std::vector<FileSnapshot> snapshots;
    for (const std::string& name : before)
        snapshots.push_back(FileSnapshot::of(scratch.path(name)));
    const FileSnapshot device = FileSnapshot::of(terminal.path());

    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const CommandResult result = render(entry.plugin, input, entry.output, entry.options);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("qelhost: render: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(entry.message), std::string::npos) << result.err;
        // Exactly one newline, so the refusal is a single line.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        // A changed listing means a file was left behind or removed. ASSERT keeps the loop below
        // from comparing misaligned snapshots.
        ASSERT_EQ(scratch.names(), before);
        for (std::size_t index = 0; index < before.size(); ++index)
            EXPECT_TRUE(FileSnapshot::of(scratch.path(before[index])) == snapshots[index]) << before[index];
        EXPECT_TRUE(FileSnapshot::of(terminal.path()) == device);
    }
}

// The editor's screenshot is held to the same rule, found before any
// window opens.
TEST_F(RenderSafetyTest, EditorScreenshotNeverReplacesWhatIsNotItsToReplace)
{
    const std::string plugin = scratch.path("P.so");
    std::filesystem::copy_file(kDelayModule, plugin);
    const std::string fifo = scratch.path("fifo.png");
    ASSERT_TRUE(qel::testing::makeFifo(fifo));
    const struct {
        const char* name;
        std::string screenshot;
        const char* message;
    } cases[] = {
        {"the plug-in", scratch.path("./P.so"), "refusing to overwrite the plug-in"},
        {"the audio", scratch.path("../files/in.wav"), "refusing to overwrite the audio file"},
        {"a FIFO", fifo, "it is a FIFO, not a regular file"},
    };
    // The plug-in's bytes and the folder's names must be unchanged after each refused screenshot.
    const std::vector<unsigned char> pluginBytes = fileBytes(plugin);
    const std::vector<std::string> before = scratch.names();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const CommandResult result =
            runCommand({kQelhost, "editor", plugin, "--audio", input, "--screenshot", entry.screenshot});
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.err.rfind("qelhost: editor: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(entry.message), std::string::npos) << result.err;
        EXPECT_EQ(scratch.names(), before);
        EXPECT_EQ(fileBytes(plugin), pluginBytes);
    }
}

// A state the plug-in ignores is an error, never a render with its
// defaults: a wrong format word is answered 0 and changes nothing. A state
// taken with changes renders, with a warning.
TEST_F(RenderSafetyTest, ConfirmsThatThePluginTookTheState)
{
    // A state saved after drive=0.6 must differ from the defaults. Otherwise a plug-in ignoring
    // the state would render the same and the check would prove nothing.
    std::vector<unsigned char> state = savedState({"--set", "drive=0.6"});
    // At least 32 bytes, so the write at offset 12 below stays inside the state.
    ASSERT_GE(state.size(), 32u);
    const std::vector<unsigned char> defaults = savedState({});
    ASSERT_NE(state, defaults);

    std::vector<unsigned char> wrongFormat = state;
    // XOR with a nonzero value always changes the first byte.
    wrongFormat[0] ^= 0x5a;
    writeBytes(scratch.path("wrong-format.chunk"), wrongFormat);
    std::vector<unsigned char> currentOutOfRange = state;
    const int32_t outOfRange = 999;
    // Overwrites the four bytes at offset 12 with 999, in host byte order.
    std::memcpy(currentOutOfRange.data() + 12, &outOfRange, sizeof outOfRange);
    writeBytes(scratch.path("current-999.chunk"), currentOutOfRange);
    writeBytes(scratch.path("good.chunk"), state);

    const struct {
        const char* file;
        int exitStatus;
        const char* message;  // part of stderr; empty: stderr stays empty
    } cases[] = {
        {"good.chunk", 0, ""},
        {"wrong-format.chunk", 1, "did not take the state in "},
        {"current-999.chunk", 0, "warning: the plug-in took the state in "},
    };
    // good.chunk renders silently. wrong-format.chunk exits 1 and writes no output.
    // current-999.chunk renders with a one-line warning.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.file);
        const std::string output = scratch.path(std::string(entry.file) + ".wav");
        const CommandResult result =
            render(kAmbermill2, input, output, {"--load-state", scratch.path(entry.file)});
        EXPECT_EQ(result.exitStatus, entry.exitStatus) << result.err;
        if (std::strlen(entry.message) == 0) {
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_NE(result.err.find(entry.message), std::string::npos) << result.err;
        }
        EXPECT_LE(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        // An output file exists exactly when the render succeeded.
        EXPECT_EQ(std::filesystem::exists(output), entry.exitStatus == 0);
    }
}

// libsndfile shortens a cut-off WAV file to the frames present; the render
// takes those and names the shortfall.
TEST_F(RenderSafetyTest, CutOffWaveFileRendersWhatIsThereAndSaysWhatIsMissing)
{
    const std::string cut = scratch.path("cut.wav");
    ASSERT_TRUE(writeAudio(cut, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, testSignal(4000, 2)));
    // 44 header bytes and 4 bytes a frame: 1000 whole frames and half of one.
    ASSERT_EQ(::truncate(cut.c_str(), 44 + 4 * 1000 + 2), 0);
    const CommandResult result = render(kDelayModule, cut, scratch.path("out.wav"));
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "qelhost: render: warning: " + cut +
                              " ended after 1000 of the 4000 frames its header announces; 3000 frames are "
                              "missing\n");
    // Only the 1000 whole frames reach the output; the trailing half frame is dropped.
    EXPECT_EQ(readAudio(scratch.path("out.wav")).frames(), 1000);

    // A whole file says nothing.
    ASSERT_TRUE(writeAudio(cut, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, testSignal(4000, 2)));
    // Once the file is rewritten whole, the render prints nothing to stderr.
    EXPECT_EQ(render(kDelayModule, cut, scratch.path("out.wav")).err, "");
}

// Overflowing, underflowing and infinite values are refused as out of range, and nan as not a
// number. A trailing newline is shown as \n in the message. 0000000000 is read as index 0 despite
// its zeros and sets the parameter named " Gain ". 0000000001 fails with exit 1, echoed exactly as
// typed.
TEST_F(RenderSafetyTest, SetValuesAreJudgedAsTyped)
{
    const struct {
        const char* assignment;
        int exitStatus;
        const char* message;  // in stderr, or in stdout's setup line on success
    } cases[] = {
        {"gain=1e-400", 2, "1e-400 is out of range"},
        {"gain=1e400", 2, "1e400 is out of range"},
        {"gain=1e-40", 2, "1e-40 is out of range"},
        {"gain=inf", 2, "inf is out of range"},
        {"gain=nan", 2, "\"nan\" is not a number"},
        {"gain=0.5\n", 2, "--set gain=0.5\\n: \"0.5\\n\" is not a number"},
        {"0000000000=0.25", 0, "Setup:    \" Gain \"=0.25\n"},
        {"0000000001=0.25", 1, "no parameter 0000000001"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.assignment);
        const CommandResult result =
            render(kDelayModule, input, scratch.path("out.wav"), {"--set", entry.assignment});
        EXPECT_EQ(result.exitStatus, entry.exitStatus);
        // On success the expected text is in stdout's setup line; otherwise it is in stderr.
        const std::string& text = entry.exitStatus == 0 ? result.out : result.err;
        EXPECT_NE(text.find(entry.message), std::string::npos) << text;
        if (entry.exitStatus != 0) {
            // Every refusal is a single line.
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        }
    }
}

}  // namespace
}  // namespace qel::integration
