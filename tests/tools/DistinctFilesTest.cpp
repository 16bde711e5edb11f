// What a command may write: never a special file, never one of the files it
// reads, however the paths are spelled.
#include "tools/qelhost/DistinctFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/SpecialFiles.h"
#include "tools/qelhost/FilePlace.h"

namespace qel {
namespace {

using qel::testing::makeFifo;
using qel::testing::PseudoTerminal;
using qel::testing::ScratchDirectory;

// SetUp builds, in one scratch folder, every kind of path the refusals must see through. It makes
// regular files, a folder and a FIFO, links to a terminal, to in.wav and to nothing, a hard link
// to P.so, and sub/up leading back to the folder itself.
class DistinctFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each regular file holds its own name as its content.
        for (const char* name : {"P.so", "in.wav", "loaded.chunk"})
            std::ofstream(scratch.path(name)) << name;
        ASSERT_EQ(::mkdir(scratch.path("sub").c_str(), 0700), 0);
        ASSERT_TRUE(makeFifo(scratch.path("fifo")));
        ASSERT_FALSE(terminal.path().empty());
        ASSERT_EQ(::symlink(terminal.path().c_str(), scratch.path("tty-link").c_str()), 0);
        ASSERT_EQ(::symlink(scratch.path("in.wav").c_str(), scratch.path("in-link.wav").c_str()), 0);
        ASSERT_EQ(::symlink(scratch.path("gone").c_str(), scratch.path("dangling").c_str()), 0);
        // The hard link shares P.so's inode under another name, so the spelling of the path alone
        // cannot tie it to P.so.
        ASSERT_EQ(::link(scratch.path("P.so").c_str(), scratch.path("P-hard.so").c_str()), 0);
        // sub/up points at the scratch folder, so sub/up/new.wav names the same place as new.wav.
        ASSERT_EQ(::symlink(scratch.folder().c_str(), scratch.path("sub/up").c_str()), 0);
    }

    // The false third field lets the input file be something other than a regular file, as the
    // FIFO input case below shows. The plug-in and the state file keep the default and are refused
    // when they are special files.
    std::vector<RoleFile> reads() const
    {
        return {{"plug-in", scratch.path("P.so")},
                {"input file", scratch.path("in.wav"), false},
                {"state file", scratch.path("loaded.chunk")}};
    }

    ScratchDirectory scratch;
    PseudoTerminal terminal;
};

TEST_F(DistinctFilesTest, RefusesEveryWriteThatWouldReplaceSomethingNotOurs)
{
    const std::string in = scratch.path("in.wav");
    const struct {
        const char* name;
        std::string output;
        std::string state;  // empty: no state written
        std::string message;
    } cases[] = {
        {"output is a FIFO", scratch.path("fifo"), "",
         "refusing to replace " + scratch.path("fifo") + ": it is a FIFO, not a regular file"},
        {"output is a character device", terminal.path(), "", "it is a character device, not a regular file"},
        {"output links to a character device", scratch.path("tty-link"), "", "it is a character device"},
        {"output is a folder", scratch.path("sub"), "", "it is a directory, not a regular file"},
        {"output is a broken link", scratch.path("dangling"), "", "it is a broken symbolic link"},
        {"state is a FIFO", scratch.path("out.wav"), scratch.path("fifo"), "it is a FIFO"},
        {"output is the input", in, "", "refusing to overwrite the input file " + in + " with the output"},
        {"output is the input through ./ and ..", scratch.path("sub/.././in.wav"), "", "the input file"},
        {"output links to the input", scratch.path("in-link.wav"), "", "the input file"},
        {"state is the plug-in", scratch.path("out.wav"), scratch.path("./P.so"),
         "refusing to overwrite the plug-in " + scratch.path("P.so") + " with the saved state"},
        {"state is a hard link of the plug-in", scratch.path("out.wav"), scratch.path("P-hard.so"),
         "the plug-in"},
        {"state is the loaded state", scratch.path("out.wav"), scratch.path("loaded.chunk"),
         "the state file"},
        {"state is the output, neither there yet", scratch.path("new.wav"), scratch.path("sub/up/new.wav"),
         "the output and the saved state must not name the same file"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::vector<RoleFile> written = {{"output", entry.output}};
        if (!entry.state.empty())
            written.push_back({"saved state", entry.state});
        // The refusal must contain the expected part and stay on one line. In the last case
        // neither new.wav nor sub/up/new.wav exists, so the clash has to be found through the
        // linked folder with no file to compare.
        const std::string refusal = refusalForFiles(reads(), written);
        EXPECT_NE(refusal.find(entry.message), std::string::npos) << refusal;
        EXPECT_EQ(refusal.find('\n'), std::string::npos);
    }
}

TEST_F(DistinctFilesTest, AllowsNewAndRegularOutputsAndStreamedInput)
{
    // An existing regular output must be allowed, so old.wav is created first.
    std::ofstream(scratch.path("old.wav")) << "old";
    const struct {
        const char* name;
        std::string input;
        std::string output;
        std::string state;
    } cases[] = {
        {"new output and state", scratch.path("in.wav"), scratch.path("out.wav"), scratch.path("out.chunk")},
        {"existing regular output", scratch.path("in.wav"), scratch.path("old.wav"), ""},
        {"same name in another folder", scratch.path("in.wav"), scratch.path("sub/in.wav"), ""},
        {"input from a FIFO", scratch.path("fifo"), scratch.path("out.wav"), ""},
        {"output in a missing folder (left to the writer)", scratch.path("in.wav"),
         scratch.path("no/out.wav"), ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::vector<RoleFile> written = {{"output", entry.output}};
        if (!entry.state.empty())
            written.push_back({"saved state", entry.state});
        const std::vector<RoleFile> read = {{"plug-in", scratch.path("P.so")},
                                            {"input file", entry.input, false}};
        // An empty string means every write is allowed. The output under the missing folder no/ is
        // not refused here.
        EXPECT_EQ(refusalForFiles(read, written), "");
    }
}

TEST_F(DistinctFilesTest, ReadFilesThatMustBeRegularRefuseSpecialFiles)
{
    for (const std::string& path : {scratch.path("fifo"), terminal.path(), scratch.path("sub")}) {
        SCOPED_TRACE(path);
        const std::string refusal =
            refusalForFiles({{"state file", path}}, {{"output", scratch.path("out.wav")}});
        // rfind with position 0 checks that the refusal starts with this text, not merely that it
        // contains it.
        EXPECT_EQ(refusal.rfind("cannot read " + path + ": it is ", 0), 0u) << refusal;
    }
}

// A bare name or an empty path has the folder ".". The root keeps "/", and a doubled leading slash
// collapses to it. A trailing slash leaves an empty base name.
TEST(FilePlacePaths, SplitAPathIntoItsFolderAndName)
{
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"out.wav", ".", "out.wav"},       {"/out.wav", "/", "out.wav"},
        {"a/b/out.wav", "a/b", "out.wav"}, {"a/", "a", ""},
        {"//out.wav", "/", "out.wav"},     {"", ".", ""},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(folderOf(entry.path), entry.folder) << entry.path;
        EXPECT_EQ(baseNameOf(entry.path), entry.name) << entry.path;
    }
}

}  // namespace
}  // namespace qel
