// Ambermill, the first edition: the Ambermill2 engine with 48 host
// parameters in its own layout, rings of 128 to 512 samples and no " FAT "
// mode (so a latency of N - 1), saturation of -6 to +6 dB, band release
// factors of 0.25 to 4, and its preset state under its own settings key.
#pragma once

#include "ambermill2/Edition.h"

namespace qel {

const Edition& firstEdition();

}  // namespace qel
