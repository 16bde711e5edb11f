#include "dsp/InstructionSet.h"

#include <cstdlib>
#include <cstring>

namespace qel {
namespace {

InstructionSet chooseInstructionSet() noexcept
{
    const char* force = std::getenv("QEL_FORCE_SSE2");
    if (force != nullptr && std::strcmp(force, "1") == 0) {
        return InstructionSet::sse2;
    }
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
        return InstructionSet::avx2Fma;
    }
    return InstructionSet::sse2;
}

// Initialised while the library loads, before any host thread can call in.
const InstructionSet loadTimeChoice = chooseInstructionSet();

}  // namespace

InstructionSet activeInstructionSet() noexcept { return loadTimeChoice; }

const char* instructionSetName(InstructionSet set) noexcept
{
    return set == InstructionSet::avx2Fma ? "avx2" : "sse2";
}

}  // namespace qel
