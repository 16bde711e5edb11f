// A private folder of stand-in programs for the tests of the file dialogs:
// small shell scripts, written by the test, that play zenity or kdialog
// (answer a path, cancel, hang, fail). The folder is searched instead of
// the real PATH and removed with the fixture.
#pragma once

#include <string>

namespace qel::test {

class StandInPrograms {
public:
    StandInPrograms();
    ~StandInPrograms();

    StandInPrograms(const StandInPrograms&) = delete;
    StandInPrograms& operator=(const StandInPrograms&) = delete;

    const std::string& folder() const { return root; }
    // Writes an executable `name` running `body` under /bin/sh.
    void add(const std::string& name, const std::string& body) const;
    // A file inside the folder (for what the stand-ins record).
    std::string pathOf(const std::string& name) const { return root + "/" + name; }
    static std::string readFile(const std::string& path);

private:
    std::string root;
};

}  // namespace qel::test
