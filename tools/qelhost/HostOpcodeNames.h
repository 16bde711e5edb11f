// Names of the host opcodes a plug-in calls, for qelhost's trace.
#pragma once

#include <cstdint>
#include <string>

namespace qel {

// "audioMasterAutomate" and so on; an opcode without a name as "opcode N".
std::string hostOpcodeName(int32_t opcode);

}  // namespace qel
