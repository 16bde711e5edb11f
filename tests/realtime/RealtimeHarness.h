// What the real-time tests share: a settings folder of their own, a
// deterministic test signal, and a host loop that feeds a product a stereo
// signal in a given pattern of block sizes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "RealtimeProducts.h"

namespace qel::test {

// The engines read and write per-user settings: every fixture points them at
// a fresh folder, so no test sees another's settings or the user's own.
class ScopedSettingsFolder {
public:
    ScopedSettingsFolder()
    {
        char pattern[] = "/tmp/qel-realtime-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made != nullptr) {
            folder = made;
            setenv("XDG_CONFIG_HOME", made, 1);
        }
    }
    ~ScopedSettingsFolder()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    ScopedSettingsFolder(const ScopedSettingsFolder&) = delete;
    ScopedSettingsFolder& operator=(const ScopedSettingsFolder&) = delete;

private:
    std::string folder;
};

inline constexpr float kTestRate = 44100.0f;

// Stereo noise with decaying bursts every quarter second and a low thump,
// loud enough to drive every compressor hard, different on the two sides.
template <typename Sample = float> struct StereoSignal {
    std::vector<Sample> left;
    std::vector<Sample> right;
    std::size_t frames() const { return left.size(); }
};

inline StereoSignal<float> noiseWithTransients(std::size_t frames, uint32_t seed = 0x9E3779B9u)
{
    StereoSignal<float> signal{std::vector<float>(frames), std::vector<float>(frames)};
    uint32_t state = seed;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    };
    const double spacing = 0.25 * kTestRate;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double since = std::fmod(static_cast<double>(frame), spacing);
        const double burst = 0.9 * std::exp(-since / (0.008 * kTestRate));
        const double thump =
            0.5 * std::exp(-since / (0.06 * kTestRate)) * std::sin(2.0 * M_PI * 70.0 * since / kTestRate);
        signal.left[frame] = static_cast<float>(std::clamp((0.1 + burst) * next() + thump, -1.0, 1.0));
        signal.right[frame] = static_cast<float>(std::clamp((0.1 + burst) * next() - thump, -1.0, 1.0));
    }
    return signal;
}

// A product made ready the way a host makes it ready: rate, block size, the
// path's parameters, then resume.
inline std::unique_ptr<CPresetSystemEffect> preparedEffect(const RealtimeProduct& product,
                                                           const KernelPath& path, float rate = kTestRate,
                                                           int32_t blockSize = 512)
{
    std::unique_ptr<CPresetSystemEffect> effect = product.create(&realtimeStubHost);
    effect->setSampleRate(rate);
    effect->setBlockSize(blockSize);
    applyPath(*effect, path);
    effect->resume();
    return effect;
}

// Runs the whole signal through effect in blocks whose sizes cycle through
// blockSizes (separate input and output buffers, as most hosts give them).
template <typename Sample>
StereoSignal<Sample> render(CPresetSystemEffect& effect, const StereoSignal<Sample>& input,
                            std::span<const int32_t> blockSizes)
{
    StereoSignal<Sample> output{std::vector<Sample>(input.frames()), std::vector<Sample>(input.frames())};
    std::vector<Sample> inLeft(input.left), inRight(input.right);
    std::size_t done = 0;
    std::size_t turn = 0;
    while (done < input.frames()) {
        const std::size_t wanted = static_cast<std::size_t>(blockSizes[turn++ % blockSizes.size()]);
        const std::size_t count = std::min(wanted, input.frames() - done);
        Sample* inputs[2] = {inLeft.data() + done, inRight.data() + done};
        Sample* outputs[2] = {output.left.data() + done, output.right.data() + done};
        if constexpr (std::is_same_v<Sample, float>)
            effect.processReplacing(inputs, outputs, static_cast<int32_t>(count));
        else
            effect.processDoubleReplacing(inputs, outputs, static_cast<int32_t>(count));
        done += count;
    }
    return output;
}

inline StereoSignal<double> widened(const StereoSignal<float>& signal)
{
    return {std::vector<double>(signal.left.begin(), signal.left.end()),
            std::vector<double>(signal.right.begin(), signal.right.end())};
}

inline std::vector<ProductPath> allProductPaths()
{
    std::vector<ProductPath> pairs;
    for (const RealtimeProduct& product : kRealtimeProducts) {
        for (const KernelPath& path : product.kernelPaths)
            pairs.push_back({&product, &path});
    }
    return pairs;
}

inline std::vector<const RealtimeProduct*> allProducts()
{
    std::vector<const RealtimeProduct*> products;
    for (const RealtimeProduct& product : kRealtimeProducts)
        products.push_back(&product);
    return products;
}

// How the test names and failure messages show the parameters.
inline void PrintTo(const ProductPath& productPath, std::ostream* stream) { *stream << nameOf(productPath); }
inline void PrintTo(const RealtimeProduct* product, std::ostream* stream) { *stream << product->name; }

inline std::string productPathName(const ::testing::TestParamInfo<ProductPath>& info)
{
    return nameOf(info.param);
}
inline std::string productName(const ::testing::TestParamInfo<const RealtimeProduct*>& info)
{
    return info.param->name;
}

// Index of the first sample that is not finite, or -1.
template <typename Sample> std::ptrdiff_t firstNonFinite(std::span<const Sample> samples)
{
    for (std::size_t position = 0; position < samples.size(); ++position) {
        if (!std::isfinite(samples[position]))
            return static_cast<std::ptrdiff_t>(position);
    }
    return -1;
}

}  // namespace qel::test
