// The scales printed around the knobs, in the units their readouts show:
// each tick at the knob position of its value. Build-time tool.
#pragma once

#include "resources/KnobArt.h"

namespace qel::art {

KnobScale percentScale();           // 0..100 %
KnobScale decibelScale(int range);  // -range..+range dB, a tick every range/2 dB
KnobScale driveScale(int range);    // -range..+range dB, a tick every range/4 dB
KnobScale
octaveScale(const char* const labels[5]);  // five octave-spaced values (two octaves apart between numbers)
KnobScale sparseScale();                   // small settings knobs: ends and centre

}  // namespace qel::art
