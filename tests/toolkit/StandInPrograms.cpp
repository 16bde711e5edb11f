/*
 * Creates a uniquely named folder under the system temp directory, writes /bin/sh scripts into it
 * through add and pathOf, and deletes the folder with the object. If mkdtemp fails, root stays
 * empty and the destructor removes nothing.
 */
#include "tests/toolkit/StandInPrograms.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qel::test {

StandInPrograms::StandInPrograms()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qel-stand-ins-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so pattern then names the created folder.
    if (mkdtemp(pattern.data()) != nullptr)
        root = pattern;
}

StandInPrograms::~StandInPrograms()
{
    std::error_code ignored;
    if (!root.empty())
        std::filesystem::remove_all(root, ignored);
}

void StandInPrograms::add(const std::string& name, const std::string& body) const
{
    const std::string path = pathOf(name);
    {
        // The inner scope closes the stream, so the script is flushed before chmod.
        std::ofstream script(path, std::ios::trunc);
        script << "#!/bin/sh\n" << body << "\n";
    }
    chmod(path.c_str(), 0755);
}

std::string StandInPrograms::readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace qel::test
