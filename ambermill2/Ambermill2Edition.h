// The Ambermill2 edition: 42 host parameters, rings of 512 to 2048 samples,
// the " FAT " twice-rate mode, saturation of -12 to +12 dB and band release
// factors of 1/16 to 16.
#pragma once

#include "ambermill2/Edition.h"

namespace qel {

const Edition& ambermill2Edition();

}  // namespace qel
