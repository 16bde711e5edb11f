// Peak and RMS level of each channel of a stream of interleaved samples, for
// the summary a render prints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class LevelStatistics {
public:
    explicit LevelStatistics(int32_t channels);

    // Samples that are not finite numbers (NaN, infinity) are counted and
    // left out of the levels, which they would otherwise swamp or blank.
    void add(const float* interleaved, int64_t frames);
    int64_t nonFiniteSamples() const { return nonFiniteCount; }

    int32_t channels() const { return static_cast<int32_t>(peaks.size()); }
    // Levels in dBFS (1.0 = 0 dBFS); minus infinity for silence. channel -1
    // means all channels together: the highest peak, the RMS of every sample.
    double peakDb(int32_t channel) const;
    double rmsDb(int32_t channel) const;

    // "-6.02", or "-inf" for silence; width characters, right-aligned.
    static std::string formatDb(double decibels, int width);

private:
    std::vector<double> peaks;
    std::vector<double> sumsOfSquares;
    std::vector<int64_t> sampleCounts;
    int64_t nonFiniteCount = 0;
};

}  // namespace qel
