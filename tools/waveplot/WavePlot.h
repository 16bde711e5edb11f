// The picture of one render: the input's and the output's waveforms over
// time and the gain change between them, drawn with cairo into a PNG.
#pragma once

#include <string>

#include "tools/waveplot/WaveAnalysis.h"

namespace qel::waveplot {

struct WavePlotText {
    std::string title;        // what was rendered, e.g. "Ambermill2 · Mastering First Aid"
    std::string inputName;    // file names shown in the panels' labels
    std::string outputName;
};

// The window over which the gain change is measured, and the input level
// below which it is left out.
inline constexpr double kGainWindowSeconds = 0.05;
inline constexpr double kGainFloorDbfs = -60.0;

// Writes the picture to path; false with error set when cairo cannot.
bool writeWavePlot(const Audio& input, const Audio& output, const WavePlotText& text, const std::string& path,
                   std::string& error);

// Frees the font caches cairo and fontconfig keep for the process, so that
// a leak checker sees only real leaks. Once, at exit, after the last picture.
void releaseFontCaches();

}  // namespace qel::waveplot
