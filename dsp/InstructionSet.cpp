#include "dsp/InstructionSet.h"

#include <atomic>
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

// The choice once made; -1 before. Constant-initialised, so it is valid even
// when another file's load-time initialiser asks first (the order in which
// files' initialisers run is the linker's). Deciding twice in a race gives
// the same answer both times, so relaxed order is enough.
std::atomic<int> choice{-1};

// Decided while the library loads, before any host thread can call in, so
// the audio thread only ever reads the stored value.
[[maybe_unused]] const InstructionSet loadTimeChoice = activeInstructionSet();

}  // namespace

InstructionSet activeInstructionSet() noexcept
{
    int chosen = choice.load(std::memory_order_relaxed);
    if (chosen < 0) {
        chosen = static_cast<int>(chooseInstructionSet());
        choice.store(chosen, std::memory_order_relaxed);
    }
    return static_cast<InstructionSet>(chosen);
}

const char* instructionSetName(InstructionSet set) noexcept
{
    return set == InstructionSet::avx2Fma ? "avx2" : "sse2";
}

}  // namespace qel
