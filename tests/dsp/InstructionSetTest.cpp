// The load-time choice of vector instructions: the same answer to every
// caller, also to another file's initialiser that runs while the program
// loads (as the oversampler's does), whichever file the linker put first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dsp/InstructionSet.h"

namespace qel {
namespace {

// Asked while this file's initialisers run; the test file is linked before
// the library, so this runs before the library's own initialisers.
const InstructionSet askedAtLoad = activeInstructionSet();

TEST(InstructionSet, LoadTimeCallersAndLaterCallersGetTheProcessorsChoice)
{
    const char* force = std::getenv("QEL_FORCE_SSE2");
    const bool forced = force != nullptr && std::string(force) == "1";
    __builtin_cpu_init();
    const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    const InstructionSet expected = wide && !forced ? InstructionSet::avx2Fma : InstructionSet::sse2;
    EXPECT_EQ(askedAtLoad, expected);
    EXPECT_EQ(activeInstructionSet(), expected);
}

}  // namespace
}  // namespace qel
