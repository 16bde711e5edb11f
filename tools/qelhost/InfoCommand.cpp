// `qelhost info PLUGIN.so [--json]`: loads the plug-in as a host does, starts
// it at 44100 Hz with blocks of 512, and prints its identity, flags, latency,
// parameters and presets.
#include <cstdio>
#include <string>
#include <vector>

#include "host/VstAbi.h"
#include "tools/qelhost/Commands.h"
#include "tools/qelhost/Json.h"
#include "tools/qelhost/PluginHost.h"
#include "tools/qelhost/PluginInfo.h"

namespace qel {

namespace {

// Fixed settings passed to PluginHost::start before PluginInfo::collect queries the plug-in; the
// text report's latency line prints info.sampleRate beside the milliseconds.
constexpr float kInfoSampleRate = 44100.0f;
constexpr int32_t kInfoBlockSize = 512;

// Printed to stdout for --help or -h; the argument errors below only point to it instead of
// repeating it.
constexpr const char* kInfoUsage = "usage: qelhost info PLUGIN.so [--json]\n"
                                   "Loads PLUGIN.so as a VST 2.4 host does and prints its identity, flags,\n"
                                   "latency, parameters and presets; --json prints the same as JSON.\n";

// Texts quoted so that the leading and trailing blanks many plug-ins use
// stay visible; control characters are shown as '?'.
std::string quoted(const std::string& text)
{
    std::string result = "\"";
    // Bytes below 0x20 become '?'. The cast to unsigned char keeps bytes 0x80 and above unchanged,
    // since as plain char they could be negative and would be replaced too; e.g. "\tGain " prints
    // as "?Gain " with its quotes.
    for (char character : text)
        result += static_cast<unsigned char>(character) < 0x20 ? '?' : character;
    result += '"';
    return result;
}

// Joins with single spaces: {"a", "b"} gives "a b". An empty list, or one holding only empty
// words, gives "(none)".
std::string joined(const std::vector<std::string>& words)
{
    std::string result;
    for (const std::string& word : words) {
        if (!result.empty())
            result += ' ';
        result += word;
    }
    return result.empty() ? "(none)" : result;
}

// Human-readable report. The fixed-width labels keep every value in one column, and texts from the
// plug-in go through quoted so padding blanks stay visible.
void printText(const PluginInfo& info)
{
    std::printf("Plug-in:        %s\n", info.path.c_str());
    std::printf("Effect name:    %s\n", quoted(info.effectName).c_str());
    std::printf("Product:        %s\n", quoted(info.productString).c_str());
    std::printf("Vendor:         %s\n", quoted(info.vendorString).c_str());
    std::printf("Vendor version: %d\n", info.vendorVersion);
    // The cast to uint32_t makes a negative id print as its bit pattern, e.g. -1 as 0xFFFFFFFF,
    // next to the text form.
    std::printf("Unique ID:      '%s' (0x%08X)\n", info.uniqueIdText().c_str(),
                static_cast<uint32_t>(info.uniqueId));
    std::printf("Version:        %d\n", info.version);
    std::printf("Category:       %s\n", info.categoryText().c_str());
    std::printf("VST version:    %d\n", info.vstVersion);
    std::printf("Channels:       %d in / %d out\n", info.inputs, info.outputs);
    std::printf("Flags:          %s\n", joined(info.flagNames()).c_str());
    // %.0f rounds the rate to whole Hz, so 44100.0f prints as 44100.
    std::printf("Latency:        %d samples (%.3f ms at %.0f Hz)\n", info.initialDelay, info.latencyMs(),
                static_cast<double>(info.sampleRate));
    std::printf("Programs:       %d\n", info.programs);

    std::printf("\nParameters (%zu):\n", info.parameters.size());
    // The header widths match the row format below so the columns line up; %-16s pads but never
    // cuts, so a longer quoted name pushes the later columns right.
    std::printf("  %5s  %-16s %-12s %-14s %-12s %s\n", "index", "name", "label", "display", "value", "kind");
    for (const ParameterInfo& parameter : info.parameters) {
        std::printf("  %5d  %-16s %-12s %-14s %-12.6f %s\n", parameter.index, quoted(parameter.name).c_str(),
                    quoted(parameter.label).c_str(), quoted(parameter.display).c_str(),
                    static_cast<double>(parameter.value), parameter.kindText().c_str());
    }

    std::printf("\nPresets (%zu):\n", info.presets.size());
    // Presets are numbered from 0 by their position in the list.
    for (std::size_t index = 0; index < info.presets.size(); ++index)
        std::printf("  %5zu  %s\n", index, quoted(info.presets[index]).c_str());
}

// Same fields as printText, with raw numeric forms (uniqueIdValue, flagsValue) beside the text
// ones. Strings go in unquoted because Json escapes them itself.
void printJson(const PluginInfo& info)
{
    Json json;
    json.beginObject();
    json.string("path", info.path);
    json.string("effectName", info.effectName);
    json.string("productString", info.productString);
    json.string("vendor", info.vendorString);
    json.integer("vendorVersion", info.vendorVersion);
    json.string("uniqueId", info.uniqueIdText());
    json.integer("uniqueIdValue", info.uniqueId);
    json.integer("version", info.version);
    json.string("category", info.categoryText());
    json.integer("vstVersion", info.vstVersion);
    json.integer("inputs", info.inputs);
    json.integer("outputs", info.outputs);
    json.beginArray("flags");
    for (const std::string& flag : info.flagNames())
        json.string(flag);
    json.endArray();
    json.integer("flagsValue", info.flags);
    json.beginObject("latency");
    json.integer("samples", info.initialDelay);
    json.number("ms", info.latencyMs());
    json.number("sampleRate", info.sampleRate);
    json.endObject();
    json.integer("programs", info.programs);
    json.beginArray("parameters");
    for (const ParameterInfo& parameter : info.parameters) {
        json.beginObject();
        json.integer("index", parameter.index);
        json.string("name", parameter.name);
        json.string("label", parameter.label);
        json.string("display", parameter.display);
        json.number("value", parameter.value);
        // isSwitch is tested first, so a parameter that is both switch and integer reports
        // "switch"; min and max are written only for these two kinds.
        json.string("kind", parameter.isSwitch ? "switch" : parameter.isInteger ? "int" : "continuous");
        if (parameter.isSwitch || parameter.isInteger) {
            json.integer("min", parameter.minInteger);
            json.integer("max", parameter.maxInteger);
        }
        json.endObject();
    }
    json.endArray();
    json.beginArray("presets");
    for (const std::string& preset : info.presets)
        json.string(preset);
    json.endArray();
    json.endObject();
    // The text already ends in a newline, because Json appends one when the outermost object
    // closes.
    std::fputs(json.text().c_str(), stdout);
}

}  // namespace

// Options and the path may come in any order, and --help acts where it appears, so an unknown
// option placed before it still ends with the usage status. Exactly one plug-in path is required.
int runInfoCommand(const std::vector<std::string>& arguments)
{
    std::string pluginPath;
    bool asJson = false;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::fputs(kInfoUsage, stdout);
            return kExitSuccess;
        }
        if (argument == "--json") {
            asJson = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            std::fprintf(stderr, "qelhost: info: unknown option '%s' (see qelhost info --help)\n",
                         argument.c_str());
            return kExitUsage;
        } else if (pluginPath.empty()) {
            pluginPath = argument;
        } else {
            std::fprintf(stderr, "qelhost: info: more than one plug-in given (see qelhost info --help)\n");
            return kExitUsage;
        }
    }
    if (pluginPath.empty()) {
        std::fprintf(stderr, "qelhost: info: no plug-in given (see qelhost info --help)\n");
        return kExitUsage;
    }

    std::string error;
    std::unique_ptr<PluginHost> host = PluginHost::load(pluginPath, error);
    if (host == nullptr) {
        std::fprintf(stderr, "qelhost: cannot open %s: %s\n", pluginPath.c_str(), error.c_str());
        return kExitFailure;
    }
    // Start, collect, stop, close must run in this order. info holds its own copy of the results,
    // so printing after close still works.
    host->start(kInfoSampleRate, kInfoBlockSize);
    const PluginInfo info = PluginInfo::collect(*host);
    host->stop();
    host->close();

    if (asJson)
        printJson(info);
    else
        printText(info);
    // The exit status also reports a failed write to stdout, because fflush returns nonzero when
    // buffered output cannot be written.
    return std::fflush(stdout) == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace qel
