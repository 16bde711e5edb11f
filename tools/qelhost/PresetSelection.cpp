#include "tools/qelhost/PresetSelection.h"

#include <cstring>
#include <utility>

#include "host/VstAbi.h"
#include "presets/BankChunkHeader.h"
#include "tools/qelhost/NameMatch.h"
#include "tools/qelhost/PluginHost.h"

namespace qel {

namespace {

// A bank larger than this is taken for a plug-in that answers true forever.
constexpr int32_t kMaximumPresets = 4096;

// A chunk of our preset system: its header (BankChunkHeader), then the bank.
int32_t wordAt(const unsigned char* bytes, int32_t offset)
{
    int32_t word;
    std::memcpy(&word, bytes + offset, sizeof(word));
    return word;
}

// The plug-in's chunk (the whole bank, index 0), copied out of its buffer.
std::vector<unsigned char> bankChunk(PluginHost& host)
{
    void* data = nullptr;
    const intptr_t size = host.dispatch(vst::effGetChunk, 0, 0, &data);
    if (data == nullptr || size <= 0)
        return {};
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(bytes, bytes + size);
}

// Whether chunk is a bank of our preset system with presetCount presets.
bool isPresetBank(const std::vector<unsigned char>& chunk, int32_t uniqueId, int32_t presetCount)
{
    return chunk.size() >= static_cast<std::size_t>(BankChunkHeader::kSize) &&
           wordAt(chunk.data(), BankChunkHeader::kFormatOffset) == BankChunkHeader::kFormat &&
           wordAt(chunk.data(), BankChunkHeader::kPluginIdOffset) == uniqueId &&
           wordAt(chunk.data(), BankChunkHeader::kPresetCountOffset) == presetCount;
}

// Our plug-ins select the preset that a chunk names as current when the
// chunk is given back to them: the bank is read (unchanged here) and the
// current preset applied to the engine through its parameters, as when the
// user picks it in the editor. A host has no other way to reach the presets
// behind the single program. The answer is checked by reading the chunk
// again.
bool selectPresetThroughBank(PluginHost& host, std::vector<unsigned char> chunk, int32_t index,
                             std::string& error)
{
    std::memcpy(chunk.data() + BankChunkHeader::kCurrentPresetOffset, &index, sizeof(index));
    if (host.dispatch(vst::effSetChunk, 0, static_cast<intptr_t>(chunk.size()), chunk.data()) < 0) {
        error = "the plug-in refused its own bank when selecting preset " + std::to_string(index);
        return false;
    }
    const std::vector<unsigned char> after = bankChunk(host);
    if (after.size() < static_cast<std::size_t>(BankChunkHeader::kSize) ||
        wordAt(after.data(), BankChunkHeader::kCurrentPresetOffset) != index) {
        error = "the plug-in did not select preset " + std::to_string(index);
        return false;
    }
    return true;
}

bool selectProgram(PluginHost& host, int32_t index, std::string& error)
{
    host.dispatch(vst::effBeginSetProgram);
    host.dispatch(vst::effSetProgram, 0, index);
    host.dispatch(vst::effEndSetProgram);
    if (host.dispatch(vst::effGetProgram) != index) {
        error = "the plug-in did not select program " + std::to_string(index);
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> presetNames(PluginHost& host)
{
    std::vector<std::string> names;
    const vst::AEffect* effect = host.effect();
    if (effect == nullptr)
        return names;
    if (effect->numPrograms > 1) {
        // A plug-in with several host programs has exactly that many; some
        // answer false for the names of programs they have.
        for (int32_t index = 0; index < effect->numPrograms && index < kMaximumPresets; ++index)
            names.push_back(host.text(vst::effGetProgramNameIndexed, index));
        return names;
    }
    std::string name;
    for (int32_t index = 0; index < kMaximumPresets; ++index) {
        if (!host.textIfAnswered(vst::effGetProgramNameIndexed, index, 0, name))
            break;
        names.push_back(name);
    }
    return names;
}

int32_t findPreset(const std::vector<std::string>& names, const std::string& text, std::string& error)
{
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (names[index] == text)
            return static_cast<int32_t>(index);
    }
    int32_t found = -1;
    int matches = 0;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (namesMatch(names[index], text)) {
            if (found < 0)
                found = static_cast<int32_t>(index);
            ++matches;
        }
    }
    if (matches == 1)
        return found;
    if (matches > 1) {
        error = "more than one preset is named \"" + text + "\"; give its number";
        return -1;
    }
    int64_t number = 0;
    if (parseIndex(text, number)) {
        if (number < static_cast<int64_t>(names.size()))
            return static_cast<int32_t>(number);
        error = "no preset " + text + " (the plug-in has " + std::to_string(names.size()) + ": 0.." +
                std::to_string(static_cast<int64_t>(names.size()) - 1) + ")";
        if (names.empty())
            error = "no preset " + text + " (the plug-in lists no presets)";
        return -1;
    }
    error = "no preset named \"" + text + "\" (qelhost info lists them)";
    return -1;
}

bool selectPreset(PluginHost& host, int32_t index, int32_t presetCount, std::string& error)
{
    const vst::AEffect* effect = host.effect();
    if (effect == nullptr) {
        error = "the plug-in is closed";
        return false;
    }
    if ((effect->flags & vst::effFlagsProgramChunks) != 0 && effect->numPrograms <= 1) {
        std::vector<unsigned char> chunk = bankChunk(host);
        if (isPresetBank(chunk, effect->uniqueID, presetCount))
            return selectPresetThroughBank(host, std::move(chunk), index, error);
    }
    if (effect->numPrograms > index)
        return selectProgram(host, index, error);
    error = "the plug-in offers no way to select preset " + std::to_string(index);
    return false;
}

}  // namespace qel
