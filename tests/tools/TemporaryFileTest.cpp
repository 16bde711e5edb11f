// A file written beside its target appears under the target's name only
// when committed, with ordinary permissions, and vanishes otherwise.
#include "tools/qelhost/TemporaryFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tools/SpecialFiles.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// Each test gets its own mkdtemp folder, makes a target there, asks TemporaryFile::createBeside
// for a sibling file, writes through its descriptor, and then commits or drops it. entries()
// counts the folder's entries, and that count is how the tests tell whether the sibling was left
// behind: one extra entry while it is uncommitted, none after commit or destruction. The
// special-file and race tests use the SpecialFiles.h helpers to put a FIFO, a pseudo-terminal or a
// symlink at the target. They check that createBeside or commit refuses with a message and leaves
// that entry as it was found.
class TemporaryFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qel-temporary-file-XXXXXX";
        // ASSERT_NE ends SetUp early when no folder can be made, and folder then stays empty.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Counts only the folder's direct entries, not recursively. Every expected count below
    // includes the target and any leftover sibling.
    std::size_t entries() const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    std::string folder;
};

TEST_F(TemporaryFileTest, CommitReplacesTheTargetWithTheWrittenFile)
{
    const std::string target = folder + "/out.wav";
    {
        // The temporary ofstream is flushed and closed at the end of the statement, so the target
        // holds "old" before createBeside runs.
        std::ofstream(target) << "old";
    }
    std::string error;
    auto file = TemporaryFile::createBeside(target, error);
    ASSERT_NE(file, nullptr) << error;
    EXPECT_EQ(fs::path(file->path()).parent_path(), fs::path(folder));
    ASSERT_EQ(::write(file->fileDescriptor(), "new", 3), 3);
    // Two entries: the old target and the uncommitted sibling.
    EXPECT_EQ(entries(), 2u);
    ASSERT_TRUE(file->commit(error)) << error;
    // Destroying the committed object must not remove the file it has become.
    file.reset();
    std::ifstream stream(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), "new");
    EXPECT_EQ(entries(), 1u);

    // umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    // With a mask of 022 the expected bits are 0666 & ~022 = 0644.
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST_F(TemporaryFileTest, UncommittedFileIsRemovedAndTargetKept)
{
    const std::string target = folder + "/out.wav";
    {
        std::ofstream(target) << "old";
    }
    std::string error;
    auto file = TemporaryFile::createBeside(target, error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_EQ(::write(file->fileDescriptor(), "half", 4), 4);
    // Dropping the file without commit removes the sibling, leaving only the target with its old
    // contents.
    file.reset();
    EXPECT_EQ(entries(), 1u);
    std::ifstream stream(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), "old");
}

TEST_F(TemporaryFileTest, MissingFolderIsReported)
{
    std::string error;
    EXPECT_EQ(TemporaryFile::createBeside(folder + "/missing/out.wav", error), nullptr);
    EXPECT_NE(error.find("cannot create a file in " + folder + "/missing"), std::string::npos) << error;
}

TEST_F(TemporaryFileTest, SpecialFilesAtTheTargetAreRefusedUpFront)
{
    const std::string fifo = folder + "/fifo";
    ASSERT_TRUE(qel::testing::makeFifo(fifo));
    // A character device owned by the test, so nothing of the system's is touched.
    const qel::testing::PseudoTerminal terminal;
    ASSERT_FALSE(terminal.path().empty());
    const std::string deviceLink = folder + "/device-link";
    ASSERT_EQ(::symlink(terminal.path().c_str(), deviceLink.c_str()), 0);
    // Four refusals: a FIFO, a symlink to a character device, the device itself, and a directory.
    // Only the fifo and device-link are in the folder, so a count of 2 means nothing was created.
    for (const std::string& target : {fifo, deviceLink, terminal.path(), folder}) {
        SCOPED_TRACE(target);
        std::string error;
        EXPECT_EQ(TemporaryFile::createBeside(target, error), nullptr);
        // rfind(prefix, 0) == 0 checks that the error starts with the prefix.
        EXPECT_EQ(error.rfind("refusing to replace " + target + ": it is a ", 0), 0u) << error;
        EXPECT_EQ(entries(), 2u);
    }
    struct stat status {};
    // The refused FIFO is neither removed nor replaced.
    ASSERT_EQ(::stat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Whatever takes the target's place while the file is written stays, and
// the written file goes: the commit only ever replaces the entry that was
// there at the start (or a free name that is still free).
TEST_F(TemporaryFileTest, TargetThatChangesMeanwhileIsLeftAlone)
{
    const std::string target = folder + "/out.wav";
    // Each case says whether the target exists when createBeside runs, what another writer does
    // before commit, and the verb the error must use.
    const struct {
        const char* name;
        bool existsAtStart;
        void (*meanwhile)(const std::string& target);
        const char* verb;
    } cases[] = {
        {"appears as a file", false, [](const std::string& path) { std::ofstream(path) << "theirs"; },
         "appeared"},
        {"appears as a FIFO", false, [](const std::string& path) { qel::testing::makeFifo(path); },
         "appeared"},
        {"replaced by a FIFO", true,
         [](const std::string& path) {
             ::unlink(path.c_str());
             qel::testing::makeFifo(path);
         },
         "changed"},
        {"replaced by another file", true,
         [](const std::string& path) {
             std::ofstream(path + ".new") << "theirs";
             ::rename((path + ".new").c_str(), path.c_str());
         },
         "changed"},
        {"removed", true, [](const std::string& path) { ::unlink(path.c_str()); }, "changed"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        ::unlink(target.c_str());
        if (entry.existsAtStart)
            std::ofstream(target) << "old";
        std::string error;
        auto file = TemporaryFile::createBeside(target, error);
        ASSERT_NE(file, nullptr) << error;
        ASSERT_EQ(::write(file->fileDescriptor(), "ours", 4), 4);
        // Runs between createBeside and commit, standing in for another process changing the
        // target.
        entry.meanwhile(target);
        struct stat before {};
        // lstat, so a symlink or FIFO at the target is described as itself; whatever is there now
        // must survive the commit unchanged.
        const bool present = ::lstat(target.c_str(), &before) == 0;

        // "appeared" is expected when the name was free at the start, "changed" when an entry was
        // there.
        EXPECT_FALSE(file->commit(error));
        EXPECT_NE(error.find(std::string("it ") + entry.verb + " while qelhost was writing"),
                  std::string::npos)
            << error;
        file.reset();
        struct stat after {};
        // Same presence, inode and mode means commit neither replaced nor removed the newcomer.
        ASSERT_EQ(::lstat(target.c_str(), &after) == 0, present);
        if (present) {
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
        }
        // Zero entries only in the "removed" case: the target is gone and so is the sibling.
        EXPECT_EQ(entries(), present ? 1u : 0u);
    }
}

TEST_F(TemporaryFileTest, LinkToARegularFileIsReplacedAndItsTargetKept)
{
    const std::string kept = folder + "/kept.wav";
    const std::string link = folder + "/out.wav";
    std::ofstream(kept) << "kept";
    // out.wav is a symlink to kept.wav; committing must replace the link, not write through it.
    ASSERT_EQ(::symlink(kept.c_str(), link.c_str()), 0);
    std::string error;
    auto file = TemporaryFile::createBeside(link, error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_EQ(::write(file->fileDescriptor(), "new", 3), 3);
    ASSERT_TRUE(file->commit(error)) << error;
    std::ifstream keptStream(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(keptStream), {}), "kept");
    std::ifstream newStream(link);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(newStream), {}), "new");
    // Two entries: kept.wav untouched and out.wav now holding "new" instead of the link.
    EXPECT_EQ(entries(), 2u);
}

}  // namespace
}  // namespace qel
