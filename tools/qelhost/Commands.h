// The commands of qelhost. Each takes the arguments after its name, prints
// its result on stdout and one-line errors on stderr, and answers the exit
// status. A new command adds its function here and a row to the table in
// main.cpp.
#pragma once

#include <string>
#include <vector>

namespace qel {

struct Command {
    const char* name;
    const char* synopsis;  // the arguments, as shown in the usage
    const char* summary;
    int (*run)(const std::vector<std::string>& arguments);
};

// Exit statuses shared by the commands.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // the plug-in could not be loaded or used
constexpr int kExitUsage = 2;    // the command line was wrong

int runInfoCommand(const std::vector<std::string>& arguments);
int runRenderCommand(const std::vector<std::string>& arguments);
int runBenchCommand(const std::vector<std::string>& arguments);
int runEditorCommand(const std::vector<std::string>& arguments);

}  // namespace qel
