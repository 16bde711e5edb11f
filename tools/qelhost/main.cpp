// qelhost: our command-line VST 2.4 host. `qelhost COMMAND ARGUMENTS...`
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/qelhost/Commands.h"

namespace {

// The commands are listed here in the order the usage shows them. The first argument is matched
// against each name, and the first match wins.
constexpr qel::Command kCommands[] = {
    {"info", "PLUGIN.so [--json]", "print a plug-in's identity, parameters and presets", qel::runInfoCommand},
    {"render", "PLUGIN.so IN OUT [--preset P] [--set NAME=VALUE]... [options]",
     "run an audio file through a plug-in, latency compensated", qel::runRenderCommand},
    {"bench", "PLUGIN.so [--preset P] [--set NAME=VALUE]... [--runs N] [--seconds S]",
     "time a plug-in's processing in ns per stereo frame", qel::runBenchCommand},
    {"editor", "PLUGIN.so [--idle-hz N] [--audio FILE] [--screenshot FILE.png --after MS --click X,Y] [--trace]",
     "open a plug-in's editor in a window of its own", qel::runEditorCommand},
};

// Usage goes to stderr when no command is given and to stdout when help is asked for, and only the
// help case exits with success.
void printUsage(std::FILE* stream)
{
    std::fputs("usage: qelhost COMMAND [ARGUMENTS...]\n\ncommands:\n", stream);
    for (const qel::Command& command : kCommands)
        std::fprintf(stream, "  %s %s\n      %s\n", command.name, command.synopsis, command.summary);
    std::fputs("\n'qelhost COMMAND --help' describes a command.\n", stream);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        printUsage(stderr);
        return qel::kExitUsage;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(stdout);
        return qel::kExitSuccess;
    }
    for (const qel::Command& command : kCommands) {
        if (name == command.name)
            return command.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "qelhost: unknown command '%s' (see qelhost --help)\n", name.c_str());
    return qel::kExitUsage;
}
