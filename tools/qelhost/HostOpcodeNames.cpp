/*
 * Turns the number of a call a plug-in makes to its host into its VST 2.4 name for trace output.
 * hostOpcodeName scans a constant table of the opcodes from 0 to 49 and returns the matching name.
 * Any number without an entry comes back as 'opcode N', so traces stay readable for vendor or
 * unknown calls.
 */
#include "tools/qelhost/HostOpcodeNames.h"

namespace qel {

namespace {

// Pairs one opcode value with its name. The table happens to be in ascending order, but the lookup
// does not rely on that.
struct OpcodeName {
    int32_t opcode;
    const char* name;
};

// The whole 2.4 list: a trace of someone else's plug-in shows any of them.
constexpr OpcodeName kHostOpcodes[] = {
    {0, "audioMasterAutomate"},
    {1, "audioMasterVersion"},
    {2, "audioMasterCurrentId"},
    {3, "audioMasterIdle"},
    {4, "audioMasterPinConnected"},
    {6, "audioMasterWantMidi"},
    {7, "audioMasterGetTime"},
    {8, "audioMasterProcessEvents"},
    {9, "audioMasterSetTime"},
    {10, "audioMasterTempoAt"},
    {11, "audioMasterGetNumAutomatableParameters"},
    {12, "audioMasterGetParameterQuantization"},
    {13, "audioMasterIOChanged"},
    {14, "audioMasterNeedIdle"},
    {15, "audioMasterSizeWindow"},
    {16, "audioMasterGetSampleRate"},
    {17, "audioMasterGetBlockSize"},
    {18, "audioMasterGetInputLatency"},
    {19, "audioMasterGetOutputLatency"},
    {20, "audioMasterGetPreviousPlug"},
    {21, "audioMasterGetNextPlug"},
    {22, "audioMasterWillReplaceOrAccumulate"},
    {23, "audioMasterGetCurrentProcessLevel"},
    {24, "audioMasterGetAutomationState"},
    {25, "audioMasterOfflineStart"},
    {26, "audioMasterOfflineRead"},
    {27, "audioMasterOfflineWrite"},
    {28, "audioMasterOfflineGetCurrentPass"},
    {29, "audioMasterOfflineGetCurrentMetaPass"},
    {30, "audioMasterSetOutputSampleRate"},
    {31, "audioMasterGetOutputSpeakerArrangement"},
    {32, "audioMasterGetVendorString"},
    {33, "audioMasterGetProductString"},
    {34, "audioMasterGetVendorVersion"},
    {35, "audioMasterVendorSpecific"},
    {36, "audioMasterSetIcon"},
    {37, "audioMasterCanDo"},
    {38, "audioMasterGetLanguage"},
    {39, "audioMasterOpenWindow"},
    {40, "audioMasterCloseWindow"},
    {41, "audioMasterGetDirectory"},
    {42, "audioMasterUpdateDisplay"},
    {43, "audioMasterBeginEdit"},
    {44, "audioMasterEndEdit"},
    {45, "audioMasterOpenFileSelector"},
    {46, "audioMasterCloseFileSelector"},
    {47, "audioMasterEditFile"},
    {48, "audioMasterGetChunkFile"},
    {49, "audioMasterGetInputSpeakerArrangement"},
};

}  // namespace

std::string hostOpcodeName(int32_t opcode)
{
    // A linear scan of 49 entries is cheap next to the printf done for each traced call.
    for (const OpcodeName& entry : kHostOpcodes) {
        if (entry.opcode == opcode)
            return entry.name;
    }
    // For example, 5 has no entry and gives 'opcode 5', and -1 gives 'opcode -1'.
    return "opcode " + std::to_string(opcode);
}

}  // namespace qel
