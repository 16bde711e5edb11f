// What a host's loader sees of each plug-in file before any code runs: the
// symbols it exports and the libraries it needs. Three plug-ins with the
// same class names share a host process, so only the two entry points may
// be visible, and the C++ runtime travels inside each library so that the
// host's own runtime cannot clash with it.
#include <dlfcn.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "integration/CommandRunner.h"
#include "integration/ProductExpectations.h"

namespace qel::integration {
namespace {

std::string toolOutput(const std::string& tool, const std::string& options, const std::string& path)
{
    CommandResult result = runCommand({"/bin/sh", "-c", tool + " " + options + " '" + path + "'"});
    EXPECT_EQ(result.exitStatus, 0) << tool << " failed on " << path << ": " << result.err;
    return result.out;
}

// The names in `nm` output lines "ADDRESS TYPE NAME" (or "TYPE NAME" for
// undefined symbols), without any "@VERSION" suffix.
std::set<std::string> symbolNames(const std::string& nmOutput)
{
    std::set<std::string> names;
    std::istringstream lines(nmOutput);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        std::string last;
        while (words >> word)
            last = word;
        if (!last.empty())
            names.insert(last);
    }
    return names;
}

class LibraryFilesTest : public ::testing::TestWithParam<ProductExpectation> {};

TEST_P(LibraryFilesTest, ExportsExactlyTheTwoEntryPoints)
{
    const std::set<std::string> exported =
        symbolNames(toolOutput("nm", "-D --defined-only", GetParam().libraryPath));
    EXPECT_EQ(exported, (std::set<std::string>{"VSTPluginMain", "main"}));
}

TEST_P(LibraryFilesTest, CarriesItsOwnCppRuntime)
{
#ifdef QEL_SANITIZED_BUILD
    GTEST_SKIP() << "sanitizer builds use the system's C++ runtime";
#endif
    const std::string dynamic = toolOutput("readelf", "-d", GetParam().libraryPath);
    std::istringstream lines(dynamic);
    std::string line;
    int needed = 0;
    while (std::getline(lines, line)) {
        if (line.find("(NEEDED)") == std::string::npos)
            continue;
        ++needed;
        EXPECT_EQ(line.find("libstdc++"), std::string::npos) << line;
        EXPECT_EQ(line.find("libgcc_s"), std::string::npos) << line;
    }
    EXPECT_GT(needed, 0) << "readelf -d listed no NEEDED entries at all:\n" << dynamic;

    // Nothing may be left for the host's C++ runtime to resolve either.
    const std::string undefined = toolOutput("nm", "-D --undefined-only", GetParam().libraryPath);
    EXPECT_EQ(undefined.find("GLIBCXX"), std::string::npos) << undefined;
    EXPECT_EQ(undefined.find("CXXABI"), std::string::npos) << undefined;
}

TEST_P(LibraryFilesTest, StaysLoadedWhenTheHostUnloadsIt)
{
    const std::string& path = GetParam().libraryPath;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    dlclose(library);
    void* again = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    EXPECT_NE(again, nullptr) << "unmapped by dlclose";
    if (again != nullptr)
        dlclose(again);
}

INSTANTIATE_TEST_SUITE_P(Products, LibraryFilesTest, ::testing::ValuesIn(allProducts()), productName);

}  // namespace
}  // namespace qel::integration
