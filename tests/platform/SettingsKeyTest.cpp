/*
 * Tests for SettingsKey, a store that keeps each named value as one plain file in a per-subkey
 * folder under XDG_CONFIG_HOME, or under HOME/.config when that variable is unusable. A key must
 * first be obtained with open(subKey, create) and checked with isOpen(). Its set, setString,
 * setInt32, query, queryInt32 and remove calls then act on files in that folder. The tests check
 * byte-exact round trips and replacement that leaves no temporary file. They also cover query's
 * buffer rules, name and subkey checks, folder creation and permissions, and removal of abandoned
 * temporary files on open. Disk syncs are counted through qel::diskSyncCount().
 */
#include "platform/SettingsKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "platform/DiskSync.h"

namespace fs = std::filesystem;
using qel::SettingsKey;

namespace {

// Every test gets a fresh folder as XDG_CONFIG_HOME and its own HOME, and the
// caller's environment is put back afterwards.
class SettingsKeyTest : public ::testing::Test {
protected:
    // Both variables are saved before anything can fail, so TearDown can restore them even when
    // the mkdtemp assertion aborts SetUp. configHome_ is only named here, not created, because
    // several tests check that a read-only open creates nothing.
    void SetUp() override
    {
        savedConfigHome_ = readEnv("XDG_CONFIG_HOME");
        savedHome_ = readEnv("HOME");
        // mkdtemp replaces the trailing XXXXXX in place, so the string must be writable;
        // std::string::data() gives a writable buffer since C++17.
        std::string pattern = (fs::temp_directory_path() / "qel-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        configHome_ = root_ / "config";
        ::setenv("XDG_CONFIG_HOME", configHome_.c_str(), 1);
        ::setenv("HOME", (root_ / "home").c_str(), 1);
    }

    // The environment is restored first so later tests never see paths inside a folder that is
    // about to vanish.
    void TearDown() override
    {
        restoreEnv("XDG_CONFIG_HOME", savedConfigHome_);
        restoreEnv("HOME", savedHome_);
        std::error_code ignored;
        // A test may leave a folder at r-x; without owner write on every folder, remove_all could
        // not unlink the entries inside it as a non-root user. The error_code overloads keep
        // cleanup from throwing.
        for (const auto& entry : fs::recursive_directory_iterator(root_, ignored)) {
            if (entry.is_directory(ignored)) {
                fs::permissions(entry.path(), fs::perms::owner_all, ignored);
            }
        }
        fs::remove_all(root_, ignored);
    }

    // Mirrors the layout the store is expected to use, so tests can inspect its files directly;
    // the default subkey is the one most tests open.
    fs::path keyFolder(const char* subKey = "Ambermill20") const
    {
        return configHome_ / "Qel-sonics" / subKey;
    }

    // Sorted so results compare equal to fixed vectors whatever order the directory returns.
    // Hidden names are included, which is how tests prove that no temporary file is left behind.
    static std::vector<std::string> folderEntries(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Binary mode keeps NUL and high bytes; a missing file reads as an empty string.
    static std::string fileBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // "<absent>" tells a failed query apart from a stored empty value. query refuses values longer
    // than the buffer, so a caller reading more than 600 bytes must pass a larger capacity.
    static std::string queryString(const SettingsKey& key, const char* name, std::size_t capacity = 600)
    {
        std::vector<char> buffer(capacity);
        std::size_t size = 0;
        if (!key.query(name, buffer.data(), buffer.size(), size)) {
            return "<absent>";
        }
        return std::string(buffer.data(), size);
    }

    fs::path root_;
    fs::path configHome_;

private:
    // std::optional separates an unset variable from an empty one, which matters because an empty
    // XDG_CONFIG_HOME is itself a tested case.
    static std::optional<std::string> readEnv(const char* name)
    {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }

    static void restoreEnv(const char* name, const std::optional<std::string>& value)
    {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    std::optional<std::string> savedConfigHome_;
    std::optional<std::string> savedHome_;
};

// Values are opaque bytes: embedded NULs and high bytes survive, and strings are stored without a
// terminator.
TEST_F(SettingsKeyTest, BinaryAndStringValuesRoundTripAsPlainFiles)
{
    SettingsKey key = SettingsKey::open("Ambermill20", true);
    ASSERT_TRUE(key.isOpen());

    // The embedded zero bytes would cut the value short if any path treated it as a C string.
    const unsigned char image[] = {'Q', 'l', 'A', '2', 0, 0, 0xFF, 0x80, 0, 7};
    ASSERT_TRUE(key.set("DefaultBank", image, sizeof image));
    unsigned char back[64];
    std::size_t size = 0;
    ASSERT_TRUE(key.query("DefaultBank", back, sizeof back, size));
    ASSERT_EQ(size, sizeof image);
    EXPECT_EQ(std::memcmp(back, image, sizeof image), 0);
    // A stored bank is byte for byte the file under the key's folder.
    EXPECT_EQ(fileBytes(keyFolder() / "DefaultBank"),
              std::string(reinterpret_cast<const char*>(image), sizeof image));

    // Multi-byte UTF-8 and a space in the value must pass through unchanged.
    const char* folder = "/home/anna/Presets/Mastering \xC3\xA9t\xC3\xA9";
    ASSERT_TRUE(key.setString("CurrDir", folder));
    EXPECT_EQ(queryString(key, "CurrDir"), folder);
    EXPECT_EQ(fileBytes(keyFolder() / "CurrDir"), folder);  // no terminator stored

    // An empty string is a real stored value, unlike a null pointer or null data with a non-zero
    // size, both of which are refused.
    ASSERT_TRUE(key.setString("CurrBank", ""));
    EXPECT_EQ(queryString(key, "CurrBank"), "");
    EXPECT_FALSE(key.setString("CurrBank", nullptr));
    EXPECT_FALSE(key.set("CurrBank", nullptr, 3));
}

// Overwriting with a shorter value must not leave old trailing bytes. The folder listing shows
// that the write left no temporary file beside the value.
TEST_F(SettingsKeyTest, OverwriteReplacesWholeValueAndLeavesNoTemporaryFile)
{
    SettingsKey key = SettingsKey::open("Ambermill20", true);
    ASSERT_TRUE(key.isOpen());
    ASSERT_TRUE(key.setString("MemoA", "a much longer first value"));
    ASSERT_TRUE(key.setString("MemoA", "short"));
    EXPECT_EQ(queryString(key, "MemoA"), "short");
    EXPECT_EQ(folderEntries(keyFolder()), std::vector<std::string>{"MemoA"});
}

// Keeps a lowered file-size limit for the scope of one test. The limit makes
// write() fail part-way with EFBIG even for root.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored before the limit is lowered, so an oversized write returns an error
    // instead of killing the test process. The destructor undoes both steps in reverse order.
    // Return values of getrlimit and setrlimit are not checked.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    // Saved limits are restored as a whole, including rlim_max, which is never changed.
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// A 4096-byte write under a 1000-byte limit fails part-way through. The old value stays readable
// and only its own file remains, so the new bytes went to a separate file that was removed on
// failure.
TEST_F(SettingsKeyTest, FailedWriteKeepsOldValueAndRemovesItsTemporaryFile)
{
    SettingsKey key = SettingsKey::open("Ambermill20", true);
    ASSERT_TRUE(key.isOpen());
    ASSERT_TRUE(key.setString("DefaultPreset", "old preset image"));

    const std::vector<unsigned char> large(4096, 0x5A);
    {
        // The inner scope ends before the query, so the limit is gone when the value is checked.
        FileSizeLimit limit(1000);
        EXPECT_FALSE(key.set("DefaultPreset", large.data(), large.size()));
    }
    EXPECT_EQ(queryString(key, "DefaultPreset"), "old preset image");
    EXPECT_EQ(folderEntries(keyFolder()), std::vector<std::string>{"DefaultPreset"});

    // With the limit gone the same write succeeds.
    ASSERT_TRUE(key.set("DefaultPreset", large.data(), large.size()));
    // Capacity 8192 because the 600-byte default is below 4096 and the value would read as absent.
    EXPECT_EQ(queryString(key, "DefaultPreset", 8192), std::string(large.begin(), large.end()));
}

// query zeroes the whole given capacity and copies the value to its front. A value longer than the
// capacity is refused with size 0, exactly like a missing value. Nothing past the capacity is ever
// written.
TEST_F(SettingsKeyTest, QueryFillsFrontOfZeroedBufferAndRefusesLargerValues)
{
    SettingsKey key = SettingsKey::open("Ambermill20", true);
    ASSERT_TRUE(key.isOpen());
    ASSERT_TRUE(key.setString("Three", "abc"));
    ASSERT_TRUE(key.setString("Eight", "12345678"));
    ASSERT_TRUE(key.setString("Empty", ""));

    struct Case {
        const char* name;
        std::size_t capacity;
        bool found;
        std::size_t size;
    };
    // Example: "Eight" into 7 returns false and size 0, and the check loop runs from 0 to 6, so
    // bytes 0 to 6 must still be zero. A refused query clears the buffer too.
    constexpr Case cases[] = {
        {"Three", 8, true, 3},   // shorter: front filled, rest zero
        {"Eight", 8, true, 8},   // exactly the buffer
        {"Eight", 7, false, 0},  // one byte too many: refused like a missing value
        {"Eight", 0, false, 0}, {"Empty", 8, true, 0}, {"Empty", 0, true, 0}, {"Missing", 8, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " into " + std::to_string(c.capacity));
        unsigned char buffer[16];
        // 0xAA marks untouched bytes, and size starts at 99, so each case proves that query both
        // zeroes and sets size itself.
        std::memset(buffer, 0xAA, sizeof buffer);
        std::size_t size = 99;
        EXPECT_EQ(key.query(c.name, buffer, c.capacity, size), c.found);
        EXPECT_EQ(size, c.size);
        for (std::size_t i = c.size; i < c.capacity; ++i) {
            EXPECT_EQ(buffer[i], 0) << "byte " << i;
        }
        // With capacity 0 this checks buffer[0]: an empty buffer must stay untouched.
        EXPECT_EQ(buffer[c.capacity], 0xAA) << "wrote past the capacity";
    }
    unsigned char buffer[8];
    std::size_t size = 0;
    ASSERT_TRUE(key.query("Three", buffer, sizeof buffer, size));
    EXPECT_EQ(std::memcmp(buffer, "abc", 3), 0);
}

// With create false and no folder, the key is not open. Every call on it fails, yet query still
// zeroes the buffer and sets size to 0. Not even the config home is created.
TEST_F(SettingsKeyTest, MissingFolderIsCreatedOnlyOnRequest)
{
    SettingsKey reader = SettingsKey::open("Pebblemill10", false);
    EXPECT_FALSE(reader.isOpen());
    unsigned char buffer[4] = {1, 2, 3, 4};
    std::size_t size = 7;
    EXPECT_FALSE(reader.query("knobmode", buffer, sizeof buffer, size));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(std::vector<unsigned char>(buffer, buffer + 4), std::vector<unsigned char>(4, 0));
    EXPECT_FALSE(reader.setString("knobmode", "x"));
    EXPECT_FALSE(reader.remove("knobmode"));
    EXPECT_FALSE(fs::exists(configHome_));

    SettingsKey writer = SettingsKey::open("Pebblemill10", true);
    ASSERT_TRUE(writer.isOpen());
    ASSERT_TRUE(fs::is_directory(keyFolder("Pebblemill10")));
    // The store is private to its user.
    EXPECT_EQ(fs::status(keyFolder("Pebblemill10")).permissions() & fs::perms::all, fs::perms::owner_all);
    // Once the folder exists, a read-only open succeeds, and opening again with create true does
    // not fail on folders that are already there.
    EXPECT_TRUE(SettingsKey::open("Pebblemill10", false).isOpen());
    EXPECT_TRUE(SettingsKey::open("Pebblemill10", true).isOpen());  // existing folders are fine
}

// A regular file in place of the top folder makes open fail in both modes. An XDG_CONFIG_HOME that
// names a file also fails rather than falling back to HOME, unlike the unset, empty or relative
// cases tested further down.
TEST_F(SettingsKeyTest, KeyUnderARegularFileCannotBeOpened)
{
    // Works for root too: no permission bit is involved.
    fs::create_directories(configHome_);
    std::ofstream(configHome_ / "Qel-sonics") << "not a folder";
    EXPECT_FALSE(SettingsKey::open("Ambermill20", true).isOpen());
    EXPECT_FALSE(SettingsKey::open("Ambermill20", false).isOpen());

    std::ofstream(root_ / "plainfile") << "x";
    ::setenv("XDG_CONFIG_HOME", (root_ / "plainfile").c_str(), 1);
    EXPECT_FALSE(SettingsKey::open("Ambermill20", true).isOpen());
}

TEST_F(SettingsKeyTest, ReadOnlyFolderRefusesWritesAndKeepsValues)
{
    // Root bypasses the write bit on the folder, so the refusal below could not be observed.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root ignores permission bits";
    }
    SettingsKey key = SettingsKey::open("Ambermill20", true);
    ASSERT_TRUE(key.isOpen());
    ASSERT_TRUE(key.setString("MemoB", "kept"));
    // With r-x on the folder, no new file can be created or unlinked in it, so setString and
    // remove must both fail and the stored value must stay.
    fs::permissions(keyFolder(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(key.setString("MemoB", "lost"));
    EXPECT_FALSE(key.remove("MemoB"));
    EXPECT_EQ(queryString(key, "MemoB"), "kept");
    fs::permissions(keyFolder(), fs::perms::owner_all);
    EXPECT_EQ(folderEntries(keyFolder()), std::vector<std::string>{"MemoB"});
}

// query opens only regular files. A directory reads as absent. Opening a FIFO for reading would
// block with no writer present, so the test would hang rather than fail.
TEST_F(SettingsKeyTest, FolderOrFifoInPlaceOfAValueReadsAsAbsent)
{
    SettingsKey key = SettingsKey::open("Ambermill20", true);
    ASSERT_TRUE(key.isOpen());
    fs::create_directory(keyFolder() / "DefaultBank");
    ASSERT_EQ(::mkfifo((keyFolder() / "MemoA").c_str(), 0600), 0);

    unsigned char buffer[8];
    std::size_t size = 0;
    EXPECT_FALSE(key.query("DefaultBank", buffer, sizeof buffer, size));
    EXPECT_FALSE(key.query("MemoA", buffer, sizeof buffer, size));  // must not block either

    // Replacing a directory with a file fails, and remove does not delete a directory. The listing
    // also shows that the failed write removed its temporary file.
    EXPECT_FALSE(key.setString("DefaultBank", "image"));
    EXPECT_FALSE(key.remove("DefaultBank"));
    EXPECT_TRUE(fs::is_directory(keyFolder() / "DefaultBank"));
    EXPECT_EQ(folderEntries(keyFolder()), (std::vector<std::string>{"DefaultBank", "MemoA"}));
}

// Every operation checks the value name the same way. Empty, ".", "..", anything with a slash,
// null, or one character over kMaxNameLength is refused, and query still sets size to 0.
TEST_F(SettingsKeyTest, BadValueNamesAreRefusedEverywhere)
{
    SettingsKey key = SettingsKey::open("Ambermill20", true);
    ASSERT_TRUE(key.isOpen());
    ASSERT_TRUE(key.setString("Inside", "v"));
    const std::string tooLong(SettingsKey::kMaxNameLength + 1, 'x');
    const char* badNames[] = {"",     ".", "..", "a/b", "/etc/passwd", "../Escape", "Sub/", tooLong.c_str(),
                              nullptr};
    for (const char* name : badNames) {
        SCOPED_TRACE(name != nullptr ? std::string("\"") + name + "\"" : std::string("null"));
        unsigned char buffer[4] = {9, 9, 9, 9};
        std::size_t size = 5;
        EXPECT_FALSE(key.set(name, "abc", 3));
        EXPECT_FALSE(key.setString(name, "abc"));
        EXPECT_FALSE(key.setInt32(name, 1));
        EXPECT_FALSE(key.remove(name));
        EXPECT_FALSE(key.query(name, buffer, sizeof buffer, size));
        EXPECT_EQ(size, 0u);
    }
    EXPECT_EQ(folderEntries(keyFolder()), std::vector<std::string>{"Inside"});
    // "../Escape" would resolve to a sibling of the key folder; it must not exist there.
    EXPECT_FALSE(fs::exists(keyFolder().parent_path() / "Escape"));

    // Unusual but plain names are fine.
    const std::string longest(SettingsKey::kMaxNameLength, 'y');
    // Only whole-name "." and ".." and slashes are rejected, so a leading dot, three dots and a
    // space are valid, and a name of exactly kMaxNameLength passes.
    for (const char* name : {".hidden", "...", "with space", longest.c_str()}) {
        EXPECT_TRUE(key.setString(name, "ok")) << name;
        EXPECT_EQ(queryString(key, name), "ok") << name;
        EXPECT_TRUE(key.remove(name)) << name;
    }
}

// Subkeys may nest with single slashes, but every part must be non-empty and not "." or "..", with
// no leading or trailing slash.
TEST_F(SettingsKeyTest, BadSubKeysCannotBeOpened)
{
    for (const char* subKey : {"", ".", "..", "../Elsewhere", "/abs", "Ambermill20/", "a//b", "a/../b"}) {
        EXPECT_FALSE(SettingsKey::open(subKey, true).isOpen()) << '"' << subKey << '"';
    }
    EXPECT_FALSE(SettingsKey::open(nullptr, true).isOpen());
    // Had "../Elsewhere" been accepted, it would have landed directly in the config home.
    EXPECT_FALSE(fs::exists(configHome_ / "Elsewhere"));

    // Opening a nested subkey with create true makes every missing folder on the way.
    SettingsKey nested = SettingsKey::open("Family/Ambermill20", true);
    ASSERT_TRUE(nested.isOpen());
    EXPECT_TRUE(nested.setString("v", "1"));
    EXPECT_TRUE(fs::exists(configHome_ / "Qel-sonics" / "Family" / "Ambermill20" / "v"));
}

TEST_F(SettingsKeyTest, WithoutUsableConfigHomeTheStoreLivesUnderHomeConfig)
{
    const fs::path homeFolder = root_ / "home" / ".config" / "Qel-sonics" / "Ambermill10";
    // An unset, empty or relative XDG_CONFIG_HOME is ignored in favour of HOME/.config, and the
    // relative value is never created under the working directory.
    for (const char* configHome : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        SCOPED_TRACE(configHome != nullptr ? configHome : "unset");
        if (configHome == nullptr) {
            ::unsetenv("XDG_CONFIG_HOME");
        } else {
            ::setenv("XDG_CONFIG_HOME", configHome, 1);
        }
        SettingsKey key = SettingsKey::open("Ambermill10", true);
        ASSERT_TRUE(key.isOpen());
        ASSERT_TRUE(key.setString("CurrPreset", "Warm.qel"));
        EXPECT_EQ(fileBytes(homeFolder / "CurrPreset"), "Warm.qel");
        // Removing the folder after each case makes the next case prove that open creates it
        // again.
        fs::remove_all(homeFolder);
    }
    EXPECT_FALSE(fs::exists("relative"));

    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    // With no usable config home and no absolute HOME, open fails instead of writing anywhere
    // else.
    EXPECT_FALSE(SettingsKey::open("Ambermill10", true).isOpen());
    ::setenv("HOME", "relative-home", 1);
    EXPECT_FALSE(SettingsKey::open("Ambermill10", true).isOpen());
}

// State lives only in the files: a later key sees what an earlier one wrote, and remove of a
// missing value still returns true. Different subkeys never share values.
TEST_F(SettingsKeyTest, KeysOpenedInSequenceShareValuesAndProductsStaySeparate)
{
    {
        SettingsKey first = SettingsKey::open("Ambermill20", true);
        ASSERT_TRUE(first.setString("MemoA", "from the first instance"));
    }
    SettingsKey second = SettingsKey::open("Ambermill20", false);
    ASSERT_TRUE(second.isOpen());
    EXPECT_EQ(queryString(second, "MemoA"), "from the first instance");
    ASSERT_TRUE(second.setString("MemoA", "from the second"));
    EXPECT_TRUE(second.remove("MemoA"));
    EXPECT_TRUE(second.remove("MemoA"));  // already gone still counts as gone

    SettingsKey third = SettingsKey::open("Ambermill20", false);
    EXPECT_EQ(queryString(third, "MemoA"), "<absent>");

    SettingsKey other = SettingsKey::open("Ambermill10", true);
    // A key opened with create false can still write once its folder exists.
    ASSERT_TRUE(third.setString("MemoB", "mill two"));
    EXPECT_EQ(queryString(other, "MemoB"), "<absent>");
}

// setInt32 stores exactly 4 bytes. queryInt32 accepts only a 4-byte value and leaves its output
// untouched on any other size or when the value is missing.
TEST_F(SettingsKeyTest, Int32SettingsAcceptOnlyFourBytes)
{
    SettingsKey key = SettingsKey::open("Ambermill20", true);
    ASSERT_TRUE(key.isOpen());
    ASSERT_TRUE(key.setInt32("overcounter", -123456789));
    int32_t value = 0;
    ASSERT_TRUE(key.queryInt32("overcounter", value));
    EXPECT_EQ(value, -123456789);
    EXPECT_EQ(fs::file_size(keyFolder() / "overcounter"), 4u);

    // A float stored as its four bytes comes back bit for bit.
    const float level = 0.41f;
    int32_t bits = 0;
    // The float's bits are carried in the int32, so the round trip is compared bit for bit, not as
    // a float.
    std::memcpy(&bits, &level, 4);
    ASSERT_TRUE(key.setInt32("vureference", bits));
    int32_t readBits = 0;
    ASSERT_TRUE(key.queryInt32("vureference", readBits));
    EXPECT_EQ(readBits, bits);

    // Sizes 0, 3 and 5 cover empty, too short and too long; value starts at 77 each time to show
    // it is left alone.
    for (const char* text : {"", "abc", "abcde"}) {
        ASSERT_TRUE(key.setString("knobmode", text));
        value = 77;
        EXPECT_FALSE(key.queryInt32("knobmode", value)) << std::strlen(text) << " bytes";
        EXPECT_EQ(value, 77);
    }
    value = 77;
    EXPECT_FALSE(key.queryInt32("ppmreturn", value));
    EXPECT_EQ(value, 77);
}

// Each writer writes a different length, kSize - w bytes of 'b' + w, so the first byte tells the
// reader the one valid length. Example: a value starting with 'c' must be 699 bytes, all 'c'. A
// mixed or truncated file, or any moment with no file, counts as a bad read.
TEST_F(SettingsKeyTest, ConcurrentWritersNeverLeaveAMixedValue)
{
    SettingsKey key = SettingsKey::open("Ambermill20", true);
    ASSERT_TRUE(key.isOpen());
    constexpr int kWriters = 3;
    constexpr int kWritesEach = 40;
    constexpr std::size_t kSize = 700;
    ASSERT_TRUE(key.set("DefaultBank", std::string(kSize, 'a').data(), kSize));

    std::atomic<int> failedWrites{0};
    std::atomic<int> badReads{0};
    std::atomic<bool> writing{true};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            // Each writer opens its own key, as separate instances do.
            SettingsKey own = SettingsKey::open("Ambermill20", true);
            // Writer 0 writes 700 'b', writer 1 699 'c', writer 2 698 'd'; the seed value is 700
            // 'a'.
            const std::string pattern(kSize - static_cast<std::size_t>(w), static_cast<char>('b' + w));
            for (int i = 0; i < kWritesEach; ++i) {
                if (!own.set("DefaultBank", pattern.data(), pattern.size())) {
                    ++failedWrites;
                }
            }
        });
    }
    std::thread reader([&] {
        char buffer[kSize];
        while (writing.load()) {
            std::size_t size = 0;
            if (!key.query("DefaultBank", buffer, sizeof buffer, size) || size == 0) {
                ++badReads;
                continue;
            }
            const char first = buffer[0];
            // 'a' maps to the full size; for 'b' onwards the length drops by one per letter.
            const std::size_t expected = first == 'a' ? kSize : kSize - static_cast<std::size_t>(first - 'b');
            if (size != expected || std::string(buffer, size) != std::string(size, first)) {
                ++badReads;
            }
        }
    });
    for (auto& writer : writers) {
        writer.join();
    }
    // The reader stops only after every writer has joined.
    writing = false;
    reader.join();

    EXPECT_EQ(failedWrites.load(), 0);
    EXPECT_EQ(badReads.load(), 0);
    // After all the concurrent replacements, no temporary file may remain.
    EXPECT_EQ(folderEntries(keyFolder()), std::vector<std::string>{"DefaultBank"});
}

}  // namespace

// diskSyncCount() is compared before and after each case. Each value whose bytes change costs one
// sync, and a key that replaced anything costs one more folder sync, counted after the key's scope
// ends. Example: three changed values give 3 + 1 = 4. Unchanged writes cost nothing.
TEST_F(SettingsKeyTest, OnlyChangedValuesAreWrittenAndTheFolderIsSyncedOncePerKey)
{
    {
        SettingsKey key = SettingsKey::open("Ambermill20", true);
        ASSERT_TRUE(key.setString("CurrDir", "/music/presets/"));
        ASSERT_TRUE(key.setString("CurrBank", "all.qeb"));
    }
    const fs::path value = keyFolder() / "CurrDir";
    struct stat before {};
    ASSERT_EQ(::stat(value.c_str(), &before), 0);

    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::string>> writes;
        // Both content and length are compared: "same length, other bytes" and "longer, same
        // start" would both be missed by a check on only one of them.
        uint64_t syncs;  // one per replaced value, plus one folder sync if any
    };
    const Case cases[] = {
        {"nothing changed", {{"CurrDir", "/music/presets/"}, {"CurrBank", "all.qeb"}}, 0},
        {"one of two changed", {{"CurrDir", "/music/presets/"}, {"CurrBank", "other.qeb"}}, 2},
        {"three changed", {{"CurrDir", "/x/"}, {"CurrBank", "a"}, {"CurrPreset", "b"}}, 4},
        {"same length, other bytes", {{"CurrDir", "/y/"}}, 2},
        {"longer, same start", {{"CurrDir", "/y/z"}}, 2},
        {"empty", {{"CurrDir", ""}}, 2},
        {"empty again", {{"CurrDir", ""}}, 0},
    };
    for (const Case& test : cases) {
        const uint64_t start = qel::diskSyncCount();
        {
            SettingsKey key = SettingsKey::open("Ambermill20", true);
            for (const auto& [name, text] : test.writes) {
                EXPECT_TRUE(key.setString(name, text.c_str())) << test.what;
            }
            for (const auto& [name, text] : test.writes) {
                EXPECT_EQ(queryString(key, name), text) << test.what;
            }
        }
        EXPECT_EQ(qel::diskSyncCount() - start, test.syncs) << test.what;
        // Only the first case leaves CurrDir unchanged, so only there must the file keep its
        // inode, showing it was not rewritten.
        if (&test == &cases[0]) {
            struct stat after {};
            ASSERT_EQ(::stat(value.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << "an unchanged value is not replaced";
        }
    }
}

// A temporary file as a writer leaves it, with its modification time moved
// into the past by secondsOld.
void plantTemporaryFile(const fs::path& path, int secondsOld)
{
    std::ofstream(path) << "half a value";
    // Index 0 is the access time and index 1 the modification time; both are set to the same past
    // moment.
    struct timespec times[2] = {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= secondsOld;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Opening a key removes a file only when it is a regular file, not a link or folder, with a name
// of exactly ".qel-tmp." and four numeric fields. It must also be 60 seconds old here, not 1, and
// not flock-locked. Of the planted entries, only ".qel-tmp.4242.4243.0.0" meets every condition.
TEST_F(SettingsKeyTest, OpeningTheKeyRemovesOnlyAbandonedTemporaryFiles)
{
    {
        SettingsKey created = SettingsKey::open("Ambermill20", true);
    }
    const fs::path folder = keyFolder();
    plantTemporaryFile(folder / ".qel-tmp.4242.4243.0.0", 60);   // old, nobody holds it
    plantTemporaryFile(folder / ".qel-tmp.4242.4243.1.0", 1);    // a writer may have just made it
    plantTemporaryFile(folder / ".qel-tmp.4242.4243.2.0x", 60);  // not a name the store makes
    plantTemporaryFile(folder / ".qel-tmp.4242.4243.3", 60);     // nor this
    plantTemporaryFile(folder / "qel-tmp.4242.4243.4.0", 60);    // nor this
    plantTemporaryFile(folder / "DefaultBank", 60);              // a value
    fs::create_directory(folder / ".qel-tmp.1.1.1.1");           // a folder, not a file
    plantTemporaryFile(root_ / "elsewhere", 60);
    // The symlink has a matching name but is not followed: both the link and its target survive.
    fs::create_symlink(root_ / "elsewhere", folder / ".qel-tmp.2.2.2.2");
    // Held by a live writer: locked, however old.
    plantTemporaryFile(folder / ".qel-tmp.4242.4243.5.0", 60);
    // flock locks belong to the open file description, so this lock blocks the store's own
    // separate open of the file even inside the same process.
    const int held = ::open((folder / ".qel-tmp.4242.4243.5.0").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // Cleanup runs on a read-only open of an existing folder too.
    const SettingsKey key = SettingsKey::open("Ambermill20", false);
    ASSERT_TRUE(key.isOpen());
    EXPECT_EQ(folderEntries(folder),
              (std::vector<std::string>{".qel-tmp.1.1.1.1", ".qel-tmp.2.2.2.2", ".qel-tmp.4242.4243.1.0",
                                        ".qel-tmp.4242.4243.2.0x", ".qel-tmp.4242.4243.3",
                                        ".qel-tmp.4242.4243.5.0", "DefaultBank", "qel-tmp.4242.4243.4.0"}));
    EXPECT_TRUE(fs::exists(root_ / "elsewhere"));
    ::close(held);
}

// A child process holds the temporary file's lock while a key is opened, so the file stays.
// Killing the child releases the lock when the kernel closes its descriptors, and the next open
// removes the file.
TEST_F(SettingsKeyTest, TemporaryFileOfAWriterThatDiedIsRemovedByTheNextOpen)
{
    {
        SettingsKey created = SettingsKey::open("Ambermill20", true);
    }
    const fs::path temporary = keyFolder() / ".qel-tmp.777.777.0.0";
    plantTemporaryFile(temporary, 60);

    // Another process is still writing: it holds the lock.
    int ready[2];
    // The pipe makes the parent wait until the child reports whether it got the lock, so the first
    // open cannot run before the lock exists.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    // The child sleeps in pause() until killed; _exit skips the exit handlers of the parent's
    // copied state if it ever returns.
    if (writer == 0) {
        const int fd = ::open(temporary.c_str(), O_RDWR);
        const char done = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)::write(ready[1], &done, 1);
        ::pause();
        ::_exit(0);
    }
    char done = 0;
    ASSERT_EQ(::read(ready[0], &done, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(done, 'y');

    {
        const SettingsKey whileWriting = SettingsKey::open("Ambermill20", false);
    }
    EXPECT_TRUE(fs::exists(temporary));

    // The writer is killed before its rename.
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    {
        const SettingsKey afterwards = SettingsKey::open("Ambermill20", false);
    }
    EXPECT_FALSE(fs::exists(temporary));
}
