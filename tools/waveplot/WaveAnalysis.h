// What the waveform picture shows of two renders of the same length: the
// sample range and RMS level of each pixel column, and the gain the
// processing applied over time, read as the ratio of output to input level.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace qel::waveplot {

// Interleaved samples of one file, 1.0 as full scale.
struct Audio {
    std::vector<float> samples;
    int32_t channels = 0;
    int32_t sampleRate = 0;

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// One pixel column of a waveform: the lowest and highest sample of any
// channel and the RMS level over all channels in the column's frames.
struct ColumnEnvelope {
    float minimum = 0.0f;
    float maximum = 0.0f;
    float rms = 0.0f;
};

// The frames split into `columns` runs of (nearly) equal length, column c
// covering frames [c * frames / columns, (c + 1) * frames / columns). A
// column without frames (more columns than frames) repeats the one before.
std::vector<ColumnEnvelope> columnEnvelopes(const Audio& audio, int32_t columns);

// The level ratio of output to input in dB over a window of windowSeconds
// centred on each column, both levels as RMS over all channels. Columns
// where the input's level is below floorDbfs have no value: a ratio of
// near-silences says nothing about the processing.
std::vector<std::optional<double>> gainChangeDb(const Audio& input, const Audio& output, int32_t columns,
                                                double windowSeconds, double floorDbfs);

}  // namespace qel::waveplot
