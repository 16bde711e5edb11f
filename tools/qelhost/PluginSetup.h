// What `qelhost render` and `qelhost bench` set up in a plug-in before it
// runs: a saved state (--load-state), then a preset (--preset), then single
// parameters (--set, in the order given). The command line is checked when
// it is read; names are looked up in the plug-in when the setup is applied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class PluginHost;

class PluginSetup {
public:
    // "NAME=VALUE" or "INDEX=VALUE" with VALUE a number in 0..1. Fails with
    // error set for anything else.
    bool addAssignment(const std::string& text, std::string& error);
    // A preset name or number.
    void choosePreset(const std::string& nameOrNumber) { presetText = nameOrNumber; }
    void chooseStateFile(const std::string& path) { stateFile = path; }
    const std::string& stateFilePath() const { return stateFile; }

    // The options every command that runs a plug-in takes: --preset, --set
    // and --load-state.
    static bool isSetupOption(const std::string& option);
    // Takes one of them with its value; false, with error set, when the
    // value is refused.
    bool takeOption(const std::string& option, const std::string& value, std::string& error);

    // Applies everything to a plug-in that is not yet resumed. On failure
    // error says why (an unknown preset or parameter, a refused state).
    bool apply(PluginHost& host, std::string& error);

    // After apply: what the user should know although it worked (a state
    // taken with changes); empty when there is nothing.
    const std::string& warning() const { return stateWarning; }

    // After apply: what was set, for the summaries, e.g.
    // `state from a.chunk, preset 3 "Mix First Aid 1", " Drive "=0.6`;
    // "plug-in defaults" when nothing was.
    std::string description() const;

private:
    struct Assignment {
        std::string target;  // as typed
        float value = 0.0f;
        std::string valueText;  // as typed, for the summary
        int32_t index = -1;     // resolved by apply
        std::string name;
    };

    std::vector<Assignment> assignments;
    std::string presetText;
    std::string stateFile;
    std::string stateWarning;
    int32_t presetIndex = -1;
    std::string presetName;
};

}  // namespace qel
