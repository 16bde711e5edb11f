// Audio files for the qelhost tests, written and read straight through
// libsndfile (not through qelhost's own file class), and a scratch folder
// of each test's own, which also holds the per-user settings.
#pragma once

#include <sndfile.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qel::integration {

struct AudioData {
    int format = 0;
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

inline bool writeAudio(const std::string& path, int format, int sampleRate, int channels,
                       const std::vector<float>& samples)
{
    SF_INFO info{};
    info.format = format;
    info.samplerate = sampleRate;
    info.channels = channels;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

inline AudioData readAudio(const std::string& path)
{
    AudioData data;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return data;
    data.format = info.format;
    data.sampleRate = info.samplerate;
    data.channels = info.channels;
    data.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(file, data.samples.data(), info.frames);
    sf_close(file);
    return data;
}

// A deterministic test signal that differs in every sample and between the
// channels, so any shift or swap shows: a sine under a slow ramp.
inline std::vector<float> testSignal(int64_t frames, int channels)
{
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    for (int64_t frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            const double phase = 0.0123 * static_cast<double>(frame) * (channel + 1);
            const double ramp = static_cast<double>(frame % 997) / 997.0 - 0.5;
            samples[static_cast<std::size_t>(frame * channels + channel)] =
                static_cast<float>(0.6 * std::sin(phase) + 0.3 * ramp);
        }
    }
    return samples;
}

inline std::vector<unsigned char> fileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A fresh folder per test, removed afterwards; XDG_CONFIG_HOME points into
// it so no test reads or writes the user's settings.
class ScratchFolder {
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/qel-qelhost-test-XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            root = pattern;
        std::filesystem::create_directories(root + "/config");
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        std::filesystem::create_directories(root + "/files");
    }
    ~ScratchFolder() { std::filesystem::remove_all(root); }

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path(const std::string& name) const { return root + "/files/" + name; }

    // The names in the files folder, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(root + "/files"))
            result.push_back(entry.path().filename().string());
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    std::string root;
};

}  // namespace qel::integration
