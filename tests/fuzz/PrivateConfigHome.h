// A fuzzer's own empty XDG_CONFIG_HOME, made before the first input and
// removed at exit, so the products under test never read or write the
// user's stored presets and folder state.
#pragma once

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace qel::test {

inline std::string& privateConfigHome()
{
    static std::string folder;
    return folder;
}

// Called from LLVMFuzzerInitialize; aborts when no folder can be made, as a
// fuzz run against the user's own configuration would prove nothing.
inline void usePrivateConfigHome(const char* folderPrefix)
{
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp") + "/" +
                          folderPrefix + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    privateConfigHome() = pattern;
    ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    std::atexit([] {
        // Nothing is written while fuzzing; the folder is empty.
        ::rmdir(privateConfigHome().c_str());
    });
}

}  // namespace qel::test
