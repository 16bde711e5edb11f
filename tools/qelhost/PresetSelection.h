// Finding and selecting a plug-in's presets by name or number. Most VST 2.4
// plug-ins show their presets as host programs, selected with
// effSetProgram. Ours show the host one program and carry the whole bank in
// the chunk; for them a preset is selected through the chunk (see
// PresetSelection.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class PluginHost;

// The names the plug-in lists with effGetProgramNameIndexed.
std::vector<std::string> presetNames(PluginHost& host);

// Finds text among names: an exact name first, then a name equal to text
// apart from case and surrounding blanks, then a number (0-based index).
// Answers -1 with error set when nothing or more than one preset matches.
int32_t findPreset(const std::vector<std::string>& names, const std::string& text, std::string& error);

// Makes preset index the plug-in's current preset. On failure error says why.
bool selectPreset(PluginHost& host, int32_t index, int32_t presetCount, std::string& error);

}  // namespace qel
