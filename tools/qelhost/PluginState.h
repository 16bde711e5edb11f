// A plug-in's whole state as a chunk file: the bytes effGetChunk hands out,
// written as they are, so that a state saved by qelhost is exactly what a
// host stores in its project. Only plug-ins that keep their state in a chunk
// (effFlagsProgramChunks) have one.
#pragma once

#include <string>
#include <vector>

namespace qel {

class PluginHost;

// Reads path (a regular file) and gives it to the plug-in as its state (the
// whole bank, not one program), then reads the plug-in's state back: a
// plug-in answers success differently, so what it holds afterwards is what
// counts. Fails for an unreadable, special or empty file, a plug-in without
// chunks, a chunk the plug-in refuses, and one it ignores (its state stays
// as it was). A state taken with changes (values it limited, another byte
// order) succeeds with warning set; otherwise warning is left empty.
bool loadStateFile(PluginHost& host, const std::string& path, std::string& warning, std::string& error);

// The plug-in's current state, copied out of the plug-in's buffer.
bool currentState(PluginHost& host, std::vector<unsigned char>& bytes, std::string& error);

// Writes bytes to the open descriptor; answers whether all of them got there.
bool writeAllBytes(int descriptor, const std::vector<unsigned char>& bytes, std::string& error);

}  // namespace qel
