/*
 * Reads the setup options as the command line is parsed and applies them to a suspended plug-in
 * later. takeOption routes --preset, --set and --load-state. addAssignment checks each NAME=VALUE
 * at once and stores the value as a float in 0..1. apply loads the state file, selects the preset,
 * resolves every parameter target to an index and only then sets values, recording what it did for
 * description and warning.
 */
#include "tools/qelhost/PluginSetup.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "host/VstAbi.h"
#include "tools/qelhost/NameMatch.h"
#include "tools/qelhost/PluginHost.h"
#include "tools/qelhost/PluginState.h"
#include "tools/qelhost/PresetSelection.h"

namespace qel {

namespace {

// The index of the parameter target names: a number, or a name matched
// apart from case and surrounding blanks. -1 with error set when there is
// none or more than one.
int32_t findParameter(PluginHost& host, const std::string& target, std::string& error)
{
    const int32_t count = host.effect() != nullptr ? host.effect()->numParams : 0;
    int64_t number = 0;
    // A numeric target is always taken as an index, so a parameter whose name is a number can be
    // reached only by its index.
    if (parseIndex(target, number)) {
        if (number < count)
            return static_cast<int32_t>(number);
        error = "no parameter " + target + " (the plug-in has " + std::to_string(count) + ": 0.." +
                std::to_string(count - 1) + ")";
        return -1;
    }
    std::vector<int32_t> matches;
    // Every parameter is checked rather than stopping at the first match, so a duplicated name is
    // reported instead of one copy being chosen.
    for (int32_t index = 0; index < count; ++index) {
        if (namesMatch(host.text(vst::effGetParamName, index), target))
            matches.push_back(index);
    }
    if (matches.size() == 1)
        return matches.front();
    if (matches.empty()) {
        error = "no parameter named \"" + trimmed(target) + "\" (qelhost info lists them)";
        return -1;
    }
    std::string indices;
    for (int32_t index : matches)
        indices += (indices.empty() ? "" : ", ") + std::to_string(index);
    error = "more than one parameter is named \"" + trimmed(target) + "\" (" + indices + "); give its number";
    return -1;
}

}  // namespace

bool PluginSetup::isSetupOption(const std::string& option)
{
    return option == "--preset" || option == "--set" || option == "--load-state";
}

bool PluginSetup::takeOption(const std::string& option, const std::string& value, std::string& error)
{
    if (option == "--preset") {
        // An empty value is refused here, since apply treats an empty presetText as no preset at
        // all.
        if (value.empty()) {
            error = "--preset needs a name or number";
            return false;
        }
        choosePreset(value);
        return true;
    }
    if (option == "--set")
        return addAssignment(value, error);
    // Any option other than --preset and --set is stored as the state file path.
    chooseStateFile(value);
    return true;
}

bool PluginSetup::addAssignment(const std::string& text, std::string& error)
{
    // The last '=' splits target from value, so "a=b=0.5" targets a parameter named "a=b".
    const std::size_t equals = text.rfind('=');
    // A leading '=' or a target of blanks only is rejected.
    if (equals == std::string::npos || equals == 0 || trimmed(text.substr(0, equals)).empty()) {
        error = "--set " + text + ": expected NAME=VALUE or NUMBER=VALUE";
        return false;
    }
    Assignment assignment;
    assignment.target = text.substr(0, equals);
    assignment.valueText = trimmed(text.substr(equals + 1));
    const char* begin = assignment.valueText.c_str();
    char* end = nullptr;
    // Cleared so that an ERANGE seen below comes from this strtod.
    errno = 0;
    const double value = std::strtod(begin, &end);
    // end must reach the terminator, so trailing text such as "0.5dB" is refused; NaN is refused
    // here because it would pass both range comparisons below.
    if (assignment.valueText.empty() || end == begin || *end != '\0' || std::isnan(value)) {
        error = "--set " + text + ": \"" + assignment.valueText + "\" is not a number";
        return false;
    }
    // Parameters of VST 2.4 plug-ins are normalised; a value outside is a
    // mistake (a dB or percent figure), not something to clamp quietly.
    // So is one too small for a float parameter (1e-400, 1e-40): it would
    // reach the plug-in as 0 or as a denormal.
    const bool representable = errno != ERANGE && std::isfinite(value) &&
                               (value == 0.0 || std::fabs(value) >= std::numeric_limits<float>::min());
    // "1.5" and "-0.1" fail here, while "0" passes because zero is exempt from the float minimum.
    if (!representable || value < 0.0 || value > 1.0) {
        error = "--set " + text + ": " + assignment.valueText +
                " is out of range; the value must lie within 0..1 (parameters are normalised)";
        return false;
    }
    assignment.value = static_cast<float>(value);
    assignments.push_back(assignment);
    return true;
}

bool PluginSetup::apply(PluginHost& host, std::string& error)
{
    // The state goes first, then the preset, then the parameters, so each later step overrides
    // what an earlier one set.
    if (!stateFile.empty() && !loadStateFile(host, stateFile, stateWarning, error))
        return false;

    if (!presetText.empty()) {
        const std::vector<std::string> names = presetNames(host);
        // On failure findPreset has set error and presetIndex stays negative, so description omits
        // the preset.
        presetIndex = findPreset(names, presetText, error);
        if (presetIndex < 0)
            return false;
        presetName = names[static_cast<std::size_t>(presetIndex)];
        // The preset's name is stored before selection, so description can show it.
        if (!selectPreset(host, presetIndex, static_cast<int32_t>(names.size()), error))
            return false;
    }

    // Every name is resolved before the first value is set, so an unknown
    // one changes nothing.
    for (Assignment& assignment : assignments) {
        assignment.index = findParameter(host, assignment.target, error);
        if (assignment.index < 0)
            return false;
        // The plug-in's own name is kept so description quotes it instead of the target as typed.
        assignment.name = host.text(vst::effGetParamName, assignment.index);
    }
    for (const Assignment& assignment : assignments)
        host.setParameter(assignment.index, assignment.value);
    return true;
}

std::string PluginSetup::description() const
{
    std::string text;
    // Adds the ", " separator before every part except the first.
    auto append = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (!stateFile.empty())
        append("state from " + stateFile);
    if (presetIndex >= 0)
        append("preset " + std::to_string(presetIndex) + " \"" + presetName + "\"");
    for (const Assignment& assignment : assignments) {
        // An unresolved target still has index -1 and is shown as typed, without quotes.
        const std::string shown = assignment.index >= 0 ? "\"" + assignment.name + "\"" : assignment.target;
        append(shown + "=" + assignment.valueText);
    }
    return text.empty() ? "plug-in defaults" : text;
}

}  // namespace qel
