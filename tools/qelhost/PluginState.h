// A plug-in's whole state as a chunk file: the bytes effGetChunk hands out,
// written as they are, so that a state saved by qelhost is exactly what a
// host stores in its project. Only plug-ins that keep their state in a chunk
// (effFlagsProgramChunks) have one.
#pragma once

#include <string>
#include <vector>

namespace qel {

class PluginHost;

// Reads path and gives it to the plug-in as its state (the whole bank, not
// one program). Fails for an unreadable or empty file, a plug-in without
// chunks, and a chunk the plug-in refuses.
bool loadStateFile(PluginHost& host, const std::string& path, std::string& error);

// The plug-in's current state, copied out of the plug-in's buffer.
bool currentState(PluginHost& host, std::vector<unsigned char>& bytes, std::string& error);

// Writes bytes to the open descriptor; answers whether all of them got there.
bool writeAllBytes(int descriptor, const std::vector<unsigned char>& bytes, std::string& error);

}  // namespace qel
