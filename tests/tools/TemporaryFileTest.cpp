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

namespace qel {
namespace {

namespace fs = std::filesystem;

class TemporaryFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qel-temporary-file-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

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
        std::ofstream(target) << "old";
    }
    std::string error;
    auto file = TemporaryFile::createBeside(target, error);
    ASSERT_NE(file, nullptr) << error;
    EXPECT_EQ(fs::path(file->path()).parent_path(), fs::path(folder));
    ASSERT_EQ(::write(file->fileDescriptor(), "new", 3), 3);
    EXPECT_EQ(entries(), 2u);
    ASSERT_TRUE(file->commit(error)) << error;
    file.reset();
    std::ifstream stream(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), "new");
    EXPECT_EQ(entries(), 1u);

    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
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

}  // namespace
}  // namespace qel
