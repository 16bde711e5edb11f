// The audio thread processes while other threads change every parameter,
// select presets and restore chunks, as hosts and editors do without any
// lock. Under ThreadSanitizer (the concurrency label) this finds data races;
// in every build the output must stay finite throughout.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "RealtimeHarness.h"

namespace qel::test {
namespace {

using Clock = std::chrono::steady_clock;

// Each test runs its threads at least this long and until the audio thread
// has processed kMinimumBlocks blocks, but never past kHardLimit.
constexpr auto kRunTime = std::chrono::milliseconds(400);
constexpr auto kHardLimit = std::chrono::seconds(10);
constexpr int64_t kMinimumBlocks = 200;

class ConcurrencyTest : public ::testing::TestWithParam<const RealtimeProduct*> {
protected:
    ScopedSettingsFolder settings;
};

// The audio thread: blocks of changing size through both process calls,
// optionally playing automation back between them as hosts do.
class AudioThread {
public:
    AudioThread(CPresetSystemEffect& processed, bool automateParameters)
        : effect(processed), automate(automateParameters)
    {
        worker = std::thread([this] { run(); });
    }
    ~AudioThread() { stop(); }

    void stop()
    {
        running.store(false);
        if (worker.joinable())
            worker.join();
    }
    int64_t blocks() const { return blockCount.load(); }
    int64_t nonFiniteBlocks() const { return nonFiniteCount.load(); }

private:
    void run()
    {
        const StereoSignal<float> signal = noiseWithTransients(8192);
        const StereoSignal<double> wide = widened(signal);
        std::vector<float> outLeft(1024), outRight(1024);
        std::vector<double> wideOutLeft(1024), wideOutRight(1024);
        constexpr std::array<int32_t, 6> kSizes{64, 150, 512, 1, 333, 1024};
        const int32_t automatable = effect.getAeffect()->numParams;
        std::size_t offset = 0;
        for (int64_t turn = 0; running.load(); ++turn) {
            const int32_t frames = kSizes[static_cast<std::size_t>(turn) % kSizes.size()];
            bool finite;
            if (turn % 2 == 0) {
                float* inputs[2] = {const_cast<float*>(signal.left.data()) + offset,
                                    const_cast<float*>(signal.right.data()) + offset};
                float* outputs[2] = {outLeft.data(), outRight.data()};
                effect.processReplacing(inputs, outputs, frames);
                finite = firstNonFinite(std::span<const float>(outLeft.data(), frames)) < 0 &&
                         firstNonFinite(std::span<const float>(outRight.data(), frames)) < 0;
            } else {
                double* inputs[2] = {const_cast<double*>(wide.left.data()) + offset,
                                     const_cast<double*>(wide.right.data()) + offset};
                double* outputs[2] = {wideOutLeft.data(), wideOutRight.data()};
                effect.processDoubleReplacing(inputs, outputs, frames);
                finite = firstNonFinite(std::span<const double>(wideOutLeft.data(), frames)) < 0 &&
                         firstNonFinite(std::span<const double>(wideOutRight.data(), frames)) < 0;
            }
            if (!finite)
                nonFiniteCount.fetch_add(1);
            offset = (offset + static_cast<std::size_t>(frames)) % 4096;
            if (automate && automatable > 0) {
                // A few automated parameters per block, walking through all of them.
                for (int32_t step = 0; step < 3; ++step) {
                    const int32_t index = static_cast<int32_t>((turn * 3 + step) % automatable);
                    effect.setParameter(index, static_cast<float>((turn + step) % 17) / 16.0f);
                }
            }
            blockCount.fetch_add(1);
        }
    }

    CPresetSystemEffect& effect;
    const bool automate;
    std::atomic<bool> running{true};
    std::atomic<int64_t> blockCount{0};
    std::atomic<int64_t> nonFiniteCount{0};
    std::thread worker;
};

// What a host's and an editor's threads do to the plug-in, one round.
void changeEverything(CPresetSystemEffect& effect, const RealtimeProduct& product, int32_t round)
{
    for (int32_t index = 0; index <= product.highestIndex; ++index)
        effect.setParameter(index, static_cast<float>((round * 7 + index) % 11) / 10.0f);
    effect.selectPreset(round % effect.presetCount());

    // The host restores a saved chunk, once as saved and once with another
    // current preset.
    void* data = nullptr;
    const int32_t size = effect.getChunk(&data, false);
    ASSERT_GT(size, CPresetSystemEffect::kChunkHeaderSize);
    std::vector<unsigned char> chunk(static_cast<const unsigned char*>(data),
                                     static_cast<const unsigned char*>(data) + size);
    EXPECT_EQ(effect.setChunk(chunk.data(), size, false), 0);
    const int32_t otherPreset = (round * 5 + 1) % effect.presetCount();
    std::memcpy(chunk.data() + 12, &otherPreset, sizeof(otherPreset));
    EXPECT_EQ(effect.setChunk(chunk.data(), size, false), 0);
    EXPECT_EQ(effect.currentPresetIndex(), otherPreset);
    // Path switches the presets may not touch, so every kernel gets its turn.
    applyPath(effect, product.kernelPaths[static_cast<std::size_t>(round) % product.kernelPaths.size()]);
}

void runAgainstAudioThread(const RealtimeProduct& product, bool automateOnAudioThread)
{
    std::unique_ptr<CPresetSystemEffect> effect = product.create(&realtimeStubHost);
    effect->setSampleRate(kTestRate);
    effect->setBlockSize(1024);
    effect->resume();
    if (product.openEditor != nullptr)
        product.openEditor(*effect);

    AudioThread audio(*effect, automateOnAudioThread);
    const Clock::time_point start = Clock::now();
    int32_t rounds = 0;
    while ((Clock::now() - start < kRunTime || audio.blocks() < kMinimumBlocks) &&
           Clock::now() - start < kHardLimit) {
        changeEverything(*effect, product, rounds++);
        if (::testing::Test::HasFatalFailure())
            break;
    }
    audio.stop();

    EXPECT_GT(rounds, 0);
    EXPECT_GE(audio.blocks(), kMinimumBlocks);
    EXPECT_EQ(audio.nonFiniteBlocks(), 0);

    // Left alone again, the plug-in processes normally.
    const StereoSignal<float> input = noiseWithTransients(8192);
    const std::array<int32_t, 1> blocks{512};
    const StereoSignal<float> output = render(*effect, input, std::span<const int32_t>(blocks));
    EXPECT_EQ(firstNonFinite(std::span<const float>(output.left)), -1);
    EXPECT_EQ(firstNonFinite(std::span<const float>(output.right)), -1);
}

TEST_P(ConcurrencyTest, ParametersPresetsAndChunksChangeWhileTheAudioThreadRuns)
{
    runAgainstAudioThread(*GetParam(), false);
}

// Hosts play automation back through set-parameter on the audio thread,
// while the user picks presets on the editor's thread.
TEST_P(ConcurrencyTest, AutomationOnTheAudioThreadMeetsPresetChangesElsewhere)
{
    runAgainstAudioThread(*GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Products, ConcurrencyTest, ::testing::ValuesIn(allProducts()), productName);

}  // namespace
}  // namespace qel::test
