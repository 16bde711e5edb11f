// What an engine's kernels leave for its editor: the two meter values and,
// per side, the run of consecutive samples at or above full scale and the
// over flag it turns into at the end of a block. Written by the audio
// thread; the editor reads them and clears the flags on its own thread.
#pragma once

#include "dsp/RelaxedAtomic.h"

namespace qel {

struct MeterReadings {
    RelaxedAtomic<float> meterLeft{0.0f};
    RelaxedAtomic<float> meterRight{0.0f};
    RelaxedAtomic<float> overRunLeft{0.0f};
    RelaxedAtomic<float> overRunRight{0.0f};
    RelaxedAtomic<float> overFlagLeft{0.0f};
    RelaxedAtomic<float> overFlagRight{0.0f};
};

}  // namespace qel
