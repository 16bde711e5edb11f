/*
 * Gathers what a started plug-in reports into a PluginInfo. collect reads names and numbers
 * through PluginHost's text and dispatch calls and copies the rest from the AEffect record. It
 * then asks for each parameter, and for preset names until the plug-in stops answering. The other
 * members only format the stored values: the unique ID as four characters or hex, the category and
 * flags by name through the two lookup tables, and the latency in milliseconds from the delay and
 * the host's sample rate.
 */
#include "tools/qelhost/PluginInfo.h"

#include <cstdio>

#include "host/VstAbi.h"
#include "tools/qelhost/PluginHost.h"

namespace qel {

namespace {

// A bank larger than this is taken for a plug-in that answers true forever.
constexpr int32_t kMaximumPresets = 4096;

struct NamedValue {
    int32_t value;
    const char* name;
};

// Bits missing from this table are not dropped: flagNames shows each one as its own hex mask.
constexpr NamedValue kFlagNames[] = {
    {vst::effFlagsHasEditor, "hasEditor"},         {vst::effFlagsCanReplacing, "canReplacing"},
    {vst::effFlagsProgramChunks, "programChunks"}, {vst::effFlagsIsSynth, "isSynth"},
    {vst::effFlagsNoSoundInStop, "noSoundInStop"}, {vst::effFlagsCanDoubleReplacing, "canDoubleReplacing"},
};

// A category value missing from this table is shown by categoryText as "category N".
constexpr NamedValue kCategoryNames[] = {
    {vst::kPlugCategUnknown, "unknown"},
    {vst::kPlugCategEffect, "effect"},
    {vst::kPlugCategSynth, "synth"},
    {vst::kPlugCategAnalysis, "analysis"},
    {vst::kPlugCategMastering, "mastering"},
    {vst::kPlugCategSpacializer, "spacializer"},
    {vst::kPlugCategRoomFx, "roomFx"},
    {vst::kPlugSurroundFx, "surroundFx"},
    {vst::kPlugCategRestoration, "restoration"},
    {vst::kPlugCategOfflineProcess, "offlineProcess"},
    {vst::kPlugCategShell, "shell"},
    {vst::kPlugCategGenerator, "generator"},
};

// The switch and integer fields keep their defaults (neither, range 0..0) unless
// effGetParameterProperties answers nonzero, so kindText then reports "continuous".
ParameterInfo readParameter(PluginHost& host, int32_t index)
{
    ParameterInfo parameter;
    parameter.index = index;
    parameter.name = host.text(vst::effGetParamName, index);
    parameter.label = host.text(vst::effGetParamLabel, index);
    parameter.display = host.text(vst::effGetParamDisplay, index);
    parameter.value = host.getParameter(index);
    // Value-initialised, so any field the plug-in leaves alone reads as 0.
    vst::VstParameterProperties properties{};
    if (host.dispatch(vst::effGetParameterProperties, index, 0, &properties) != 0) {
        parameter.isSwitch = (properties.flags & vst::kVstParameterIsSwitch) != 0;
        parameter.isInteger = (properties.flags & vst::kVstParameterUsesIntegerMinMax) != 0;
        parameter.minInteger = properties.minInteger;
        parameter.maxInteger = properties.maxInteger;
    }
    return parameter;
}

}  // namespace

// A switch wins when both flags are set; an integer range of 0 to 2 gives "int 0..2".
std::string ParameterInfo::kindText() const
{
    if (isSwitch)
        return "switch";
    if (isInteger)
        return "int " + std::to_string(minInteger) + ".." + std::to_string(maxInteger);
    return "continuous";
}

PluginInfo PluginInfo::collect(PluginHost& host)
{
    PluginInfo info;
    const vst::AEffect* effect = host.effect();
    // A host without an instance yields an all-default record, with an empty path and no
    // parameters or presets.
    if (effect == nullptr)
        return info;
    info.path = host.path();
    info.effectName = host.text(vst::effGetEffectName);
    info.productString = host.text(vst::effGetProductString);
    info.vendorString = host.text(vst::effGetVendorString);
    info.vendorVersion = static_cast<int32_t>(host.dispatch(vst::effGetVendorVersion));
    info.category = static_cast<int32_t>(host.dispatch(vst::effGetPlugCategory));
    info.vstVersion = static_cast<int32_t>(host.dispatch(vst::effGetVstVersion));
    info.uniqueId = effect->uniqueID;
    info.version = effect->version;
    info.inputs = effect->numInputs;
    info.outputs = effect->numOutputs;
    info.flags = effect->flags;
    info.programs = effect->numPrograms;
    info.initialDelay = effect->initialDelay;
    // Taken from the host, so latencyMs uses the rate the instance was prepared at.
    info.sampleRate = host.sampleRate();

    for (int32_t index = 0; index < effect->numParams; ++index)
        info.parameters.push_back(readParameter(host, index));

    std::string name;
    // Presets are counted by asking, not from numPrograms: the loop stops at the first index whose
    // name request does not report success, and never collects more than kMaximumPresets names.
    for (int32_t index = 0; index < kMaximumPresets; ++index) {
        if (!host.textIfAnswered(vst::effGetProgramNameIndexed, index, 0, name))
            break;
        info.presets.push_back(name);
    }
    return info;
}

std::string PluginInfo::uniqueIdText() const
{
    std::string text;
    // Reads the ID from its highest byte down, so 0x41424344 becomes "ABCD".
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned char character =
            static_cast<unsigned char>((static_cast<uint32_t>(uniqueId) >> shift) & 0xFFu);
        // One byte outside 0x20..0x7E turns the whole ID into eight hex digits, so 0x00000001
        // gives "0x00000001" rather than a partial string.
        if (character < 0x20 || character > 0x7E) {
            char hex[16];
            std::snprintf(hex, sizeof(hex), "0x%08X", static_cast<uint32_t>(uniqueId));
            return hex;
        }
        text += static_cast<char>(character);
    }
    return text;
}

std::string PluginInfo::categoryText() const
{
    for (const NamedValue& entry : kCategoryNames) {
        if (entry.value == category)
            return entry.name;
    }
    return "category " + std::to_string(category);
}

std::vector<std::string> PluginInfo::flagNames() const
{
    std::vector<std::string> names;
    // Starts with every set bit and loses each named one, so the second loop shows only bits that
    // no entry covers; a set bit 0x400 that no entry names appears as "0x400".
    int32_t remaining = flags;
    for (const NamedValue& entry : kFlagNames) {
        if ((flags & entry.value) != 0) {
            names.push_back(entry.name);
            remaining &= ~entry.value;
        }
    }
    for (int bit = 0; bit < 32; ++bit) {
        // An unsigned shift, so bit 31 gives 0x80000000 without signed overflow.
        const uint32_t mask = 1u << bit;
        if ((static_cast<uint32_t>(remaining) & mask) != 0) {
            char hex[16];
            std::snprintf(hex, sizeof(hex), "0x%X", mask);
            names.push_back(hex);
        }
    }
    return names;
}

double PluginInfo::latencyMs() const
{
    // A rate of zero or less gives 0 instead of dividing by it; 441 samples at 44100 Hz give 10
    // ms.
    return sampleRate > 0.0f ? 1000.0 * initialDelay / static_cast<double>(sampleRate) : 0.0;
}

}  // namespace qel
