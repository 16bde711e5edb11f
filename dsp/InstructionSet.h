// Which vector instructions the signal path runs on, decided once when the
// library loads so the audio thread only reads a constant.
#pragma once

namespace qel {

enum class InstructionSet {
    sse2,     // the x86-64 baseline every processor has
    avx2Fma,  // 256-bit lanes with fused multiply-add (Haswell and later)
};

// avx2Fma where the processor has both AVX2 and FMA, sse2 otherwise or when
// QEL_FORCE_SSE2=1 is set in the environment, so tests can run the baseline
// on any machine. Safe to call from any thread, the audio thread included.
InstructionSet activeInstructionSet() noexcept;

const char* instructionSetName(InstructionSet set) noexcept;

}  // namespace qel
