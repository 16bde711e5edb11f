// The second-order low- and high-pass designs both engines build their DC
// block, band splits, detector and meter sections from (the bilinear
// transform of the analogue prototypes, with alpha = sin(w) / (2Q)). Pure
// functions; any thread.
#pragma once

#include "dsp/SectionCoefficients.h"

namespace qel {

// How a design divides out a0. The two ways differ in the last bit of a
// coefficient; each engine keeps the one its recorded sound was made with.
enum class Normalisation {
    DivideByA0,            // Ambermill and the detector and meter sections
    MultiplyByReciprocal,  // Pebblemill's DC block and splits
};

// Radians per sample of frequencyHz at rateHz.
double angularFrequency(double frequencyHz, double rateHz);

// The frequency held just below the Nyquist frequency (0.499 times the
// rate), where a section passes everything the rate carries instead of
// turning unstable.
double belowNyquist(double frequencyHz, double rateHz);

// w in radians per sample; alpha = sin(w) / (2Q), positive.
SectionCoefficients lowPassSection(double w, double alpha, Normalisation normalisation);
SectionCoefficients highPassSection(double w, double alpha, Normalisation normalisation);

}  // namespace qel
