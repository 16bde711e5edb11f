// The three plug-ins installed the two ways users install them: with
// `cmake --install` under a prefix, and through the Debian package that
// cpack builds. Each installed library is loaded from its installed place
// the way a host loads it, and the package declares what the libraries
// need at run time.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "integration/CommandRunner.h"
#include "tools/qelhost/PluginHost.h"

namespace qel::integration {
namespace {

namespace fs = std::filesystem;

struct InstalledPlugin {
    std::string fileName;
    std::string builtPath;
    std::string uniqueId;  // four characters
};

const std::vector<InstalledPlugin>& installedPlugins()
{
    static const std::vector<InstalledPlugin> plugins = {
        {"QelAmbermill2.so", QEL_AMBERMILL2_LIBRARY, "QlA2"},
        {"QelAmbermill.so", QEL_AMBERMILL_LIBRARY, "QlA1"},
        {"QelPebblemill.so", QEL_PEBBLEMILL_LIBRARY, "QlB1"},
    };
    return plugins;
}

int32_t packedId(const std::string& id)
{
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(id[0])) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(id[1])) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(id[2])) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(id[3])));
}

std::string fileBytes(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Every regular file under root, relative to it.
std::set<std::string> filesUnder(const fs::path& root)
{
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), root).string());
    }
    return files;
}

// Each installed library is executable by everybody and loads and answers
// as its product; `cmake --install` copies the built file as it is, the
// package carries it stripped of debugging information.
enum class Copy { asBuilt, stripped };
void expectInstalledPlugins(const fs::path& folder, Copy copy)
{
    for (const InstalledPlugin& plugin : installedPlugins()) {
        SCOPED_TRACE(plugin.fileName);
        const fs::path installed = folder / plugin.fileName;
        ASSERT_TRUE(fs::is_regular_file(installed));
        if (copy == Copy::asBuilt)
            EXPECT_EQ(fileBytes(installed), fileBytes(plugin.builtPath));
        else
            EXPECT_LT(fs::file_size(installed), fs::file_size(plugin.builtPath));
        const fs::perms permissions = fs::status(installed).permissions();
        EXPECT_NE(permissions & fs::perms::others_exec, fs::perms::none);
        EXPECT_NE(permissions & fs::perms::others_read, fs::perms::none);

        std::string error;
        std::unique_ptr<PluginHost> host = PluginHost::load(installed.string(), error);
        ASSERT_NE(host, nullptr) << error;
        EXPECT_EQ(host->path(), installed.string());
        EXPECT_EQ(host->effect()->uniqueID, packedId(plugin.uniqueId));
    }
}

// The package names in a Depends field: "libc6 (>= 2.34), libfoo1 | libbar1".
std::set<std::string> dependencyNames(const std::string& depends)
{
    std::set<std::string> names;
    std::string name;
    bool inVersion = false;
    for (const char character : depends + ",") {
        if (character == '(')
            inVersion = true;
        else if (character == ')')
            inVersion = false;
        else if (!inVersion && (character == ',' || character == '|' || character == ' ' || character == '\n')) {
            if (!name.empty())
                names.insert(name);
            name.clear();
        } else if (!inVersion)
            name += character;
    }
    return names;
}

// The package dpkg records as the owner of a library file, or "" for none.
// dpkg knows each file under the path its package shipped, which on a
// merged-/usr system may differ from the loader's: /lib/x86_64-linux-gnu
// against /usr/lib/x86_64-linux-gnu, a version link against its target.
std::string owningPackage(const std::string& file)
{
    std::vector<std::string> candidates;
    std::error_code ignored;
    for (const std::string& path : {file, fs::canonical(file, ignored).string()}) {
        if (path.empty())
            continue;
        candidates.push_back(path);
        if (path.rfind("/usr/", 0) == 0)
            candidates.push_back(path.substr(4));
        else
            candidates.push_back("/usr" + path);
    }
    for (const std::string& candidate : candidates) {
        const CommandResult owner = runCommand({"/usr/bin/dpkg", "-S", candidate});
        // "libc6:amd64: /lib/x86_64-linux-gnu/libc.so.6"
        if (owner.exitStatus == 0)
            return owner.out.substr(0, owner.out.find_first_of(":,"));
    }
    return "";
}

// The Debian packages that own the libraries a file names as NEEDED, found
// where the dynamic loader finds them (ldd) and looked up in dpkg's records.
std::set<std::string> packagesOfNeededLibraries(const std::string& path)
{
    const CommandResult headers = runCommand({"/usr/bin/objdump", "-p", path});
    const CommandResult resolved = runCommand({"/usr/bin/ldd", path});
    EXPECT_EQ(headers.exitStatus, 0) << headers.err;
    EXPECT_EQ(resolved.exitStatus, 0) << resolved.err;
    std::set<std::string> packages;
    std::istringstream headerLines(headers.out);
    std::string line;
    while (std::getline(headerLines, line)) {
        std::istringstream words(line);
        std::string tag;
        std::string library;
        if (!(words >> tag >> library) || tag != "NEEDED")
            continue;
        // "\tlibc.so.6 => /lib/x86_64-linux-gnu/libc.so.6 (0x...)"; the
        // loader itself has no arrow and comes with the C library.
        const std::string arrow = library + " => ";
        const size_t at = resolved.out.find(arrow);
        if (at == std::string::npos)
            continue;
        const size_t begin = at + arrow.size();
        const std::string file = resolved.out.substr(begin, resolved.out.find(' ', begin) - begin);
        const std::string owner = owningPackage(file);
        EXPECT_FALSE(owner.empty()) << "no package owns " << file;
        packages.insert(owner);
    }
    return packages;
}

// A folder of its own under /tmp, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/qel-package-XXXXXX";
        if (const char* made = mkdtemp(pattern))
            folder = made;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!folder.empty())
            fs::remove_all(folder, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return folder; }

private:
    fs::path folder;
};

std::string packageField(const fs::path& package, const std::string& field)
{
    const CommandResult shown = runCommand({"/usr/bin/dpkg-deb", "--field", package.string(), field});
    EXPECT_EQ(shown.exitStatus, 0) << shown.err;
    return shown.out;
}

TEST(Install, PutsTheLibrariesInLibVstUnderThePrefix)
{
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.path().empty());
    const fs::path prefix = scratch.path() / "prefix";
    const CommandResult installed =
        runCommand({QEL_CMAKE_PROGRAM, "--install", QEL_BUILD_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(installed.exitStatus, 0) << installed.out << installed.err;
    EXPECT_EQ(filesUnder(prefix),
              (std::set<std::string>{"lib/vst/QelAmbermill.so", "lib/vst/QelAmbermill2.so", "lib/vst/QelPebblemill.so"}));
    expectInstalledPlugins(prefix / "lib/vst", Copy::asBuilt);
}

// One test, as building the package is the slow part: what it installs and
// what it declares.
TEST(DebianPackage, InstallsTheLibrariesInUsrLibVstAndDeclaresWhatTheyLink)
{
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.path().empty());
    const CommandResult packed =
        runCommand({QEL_CPACK_PROGRAM, "-G", "DEB", "--config", std::string(QEL_BUILD_DIR) + "/CPackConfig.cmake",
                    "-B", (scratch.path() / "cpack").string()});
    ASSERT_EQ(packed.exitStatus, 0) << packed.out << packed.err;
    fs::path package;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.path() / "cpack")) {
        if (entry.path().extension() == ".deb")
            package = entry.path();
    }
    ASSERT_FALSE(package.empty()) << packed.out;
    const fs::path root = scratch.path() / "root";
    const CommandResult unpacked = runCommand({"/usr/bin/dpkg", "-x", package.string(), root.string()});
    ASSERT_EQ(unpacked.exitStatus, 0) << unpacked.err;

    EXPECT_EQ(filesUnder(root), (std::set<std::string>{"usr/lib/vst/QelAmbermill.so", "usr/lib/vst/QelAmbermill2.so",
                                                       "usr/lib/vst/QelPebblemill.so"}));
    expectInstalledPlugins(root / "usr/lib/vst", Copy::stripped);

    EXPECT_EQ(packageField(package, "Package"), "qel-plugins\n");
    EXPECT_EQ(packageField(package, "Architecture"), "amd64\n");
    const std::string depends = packageField(package, "Depends");
    const std::set<std::string> declared = dependencyNames(depends);
    EXPECT_TRUE(declared.count("libc6")) << depends;
    for (const InstalledPlugin& plugin : installedPlugins()) {
        for (const std::string& needed : packagesOfNeededLibraries(plugin.builtPath))
            EXPECT_TRUE(declared.count(needed)) << plugin.fileName << " links a library of " << needed << "; " << depends;
    }
}

}  // namespace
}  // namespace qel::integration
