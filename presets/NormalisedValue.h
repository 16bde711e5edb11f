// Every value the preset system takes from outside (a host chunk, a preset or
// bank image from a file or the store) becomes a normalised value before it
// reaches the bank: not-a-number and infinities read as 0, everything else is
// held inside 0..1. That holds for every slot, also for those that drive
// nothing, because the host reads them back through getParameter and the
// next saved state carries them on.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace qel {

inline float normalisedValue(float value) noexcept
{
    if (!std::isfinite(value) || value <= 0.0f)
        return 0.0f;  // also turns -0 into +0
    return value < 1.0f ? value : 1.0f;
}

// The same on a value's 32-bit pattern, as the bank and the images hold it.
inline uint32_t normalisedValueWord(uint32_t word) noexcept
{
    float value;
    std::memcpy(&value, &word, sizeof value);
    value = normalisedValue(value);
    std::memcpy(&word, &value, sizeof word);
    return word;
}

}  // namespace qel
