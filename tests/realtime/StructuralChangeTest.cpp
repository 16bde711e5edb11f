// A host that breaks the rules: it changes the sample rate and suspends and
// resumes through the dispatcher while its audio thread keeps processing
// through the effect record. The plug-in may answer with a moment of
// silence, never with a blast. With the mix fully wet and the ceiling and
// the output gain at 0 dB, Ambermill's limiter holds every peak within what
// its attack allows: the envelope covers 95 % of a step over the look-ahead,
// so a peak may pass full scale by at most 1/0.95 (the brick wall stays off,
// or it would hide a broken gain). In FAT mode the limiter works at the
// doubled rate and the decimating halfband may then lift an edge by its step
// response's overshoot. Pebblemill clips before its output gain.
// Under ThreadSanitizer (the concurrency label) this also finds any race
// between the dispatcher's structural changes and the kernels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "RealtimeHarness.h"
#include "dsp/HalfbandTaps.h"

namespace qel::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRunTime = std::chrono::milliseconds(300);
constexpr auto kHardLimit = std::chrono::seconds(10);
constexpr int64_t kMinimumBlocks = 100;
constexpr int32_t kMinimumChanges = 20;
constexpr int64_t kFramesBetweenChanges = 4096;
// Four times full scale drives every compressor far into limiting.
constexpr float kInputGain = 4.0f;

// The largest value the decimating halfband's step response reaches.
double decimatorStepPeak()
{
    // Running sum over the symmetric taps from the far end to the centre
    // and beyond: the outer odd taps first, the centre, then the same taps
    // mirrored.
    double sum = 0.0;
    double peak = 0.0;
    for (int j = halfbandOddTapCount - 1; j >= 0; --j) {
        sum += halfbandDecimatorOddTaps[static_cast<std::size_t>(j)];
        peak = std::max(peak, sum);
    }
    sum += halfbandDecimatorCentreTap;
    peak = std::max(peak, sum);
    for (int j = 0; j < halfbandOddTapCount; ++j) {
        sum += halfbandDecimatorOddTaps[static_cast<std::size_t>(j)];
        peak = std::max(peak, sum);
    }
    return peak;
}

struct BoundedSettings {
    const char* product;
    double outputBound;
    std::array<ParameterSetting, 7> settings;
};

// Process on, stereo, and the settings that bound the output at full scale.
// clang-format off
const BoundedSettings kBoundedSettings[] = {
    // Process, Mono Stereo, Mix, Ceiling, Output, Brickwall, FAT.
    {"Ambermill2", decimatorStepPeak() / 0.95, {{{0, 1.0f}, {2, 1.0f}, {12, 1.0f}, {13, 0.5f}, {14, 0.5f}, {29, 0.0f}, {26, 1.0f}}}},
    // Process, Mono Stereo, Mix, Ceiling, Output, Brickwall.
    {"Ambermill", 1.0 / 0.95, {{{0, 1.0f}, {2, 1.0f}, {12, 1.0f}, {13, 0.5f}, {14, 0.5f}, {34, 0.0f}}}},
    // Process, Stereo-Mono, Output.
    {"Pebblemill", 1.0, {{{0, 1.0f}, {2, 1.0f}, {13, 0.5f}}}},
};
// clang-format on

const BoundedSettings& boundedSettingsOf(const RealtimeProduct& product)
{
    for (const BoundedSettings& entry : kBoundedSettings) {
        if (std::string(entry.product) == product.name)
            return entry;
    }
    ADD_FAILURE() << "no bounded settings for " << product.name;
    return kBoundedSettings[0];
}

class StructuralChangeTest : public ::testing::TestWithParam<const RealtimeProduct*> {
protected:
    ScopedSettingsFolder settings;
};

// The host's audio thread, calling the record's process entries the way a
// host does, alternating single and double precision.
class HostAudioThread {
public:
    explicit HostAudioThread(vst::AEffect& record) : effect(record)
    {
        worker = std::thread([this] { run(); });
    }
    ~HostAudioThread() { stop(); }

    void stop()
    {
        running.store(false);
        if (worker.joinable())
            worker.join();
    }
    int64_t blocks() const { return blockCount.load(); }
    int64_t frames() const { return frameCount.load(); }
    double largestMagnitude() const { return largest.load(); }
    int64_t nonFiniteSamples() const { return nonFinite.load(); }

private:
    void run()
    {
        StereoSignal<float> signal = noiseWithTransients(8192);
        for (std::vector<float>* channel : {&signal.left, &signal.right}) {
            for (float& sample : *channel)
                sample *= kInputGain;
        }
        const StereoSignal<double> wide = widened(signal);
        std::vector<float> outLeft(512), outRight(512);
        std::vector<double> wideOutLeft(512), wideOutRight(512);
        constexpr std::array<int32_t, 5> kSizes{64, 200, 512, 1, 97};
        std::size_t offset = 0;
        for (int64_t turn = 0; running.load(); ++turn) {
            const int32_t frames = kSizes[static_cast<std::size_t>(turn) % kSizes.size()];
            double blockLargest = 0.0;
            int64_t blockNonFinite = 0;
            auto look = [&](double sample) {
                if (!std::isfinite(sample))
                    ++blockNonFinite;
                else
                    blockLargest = std::max(blockLargest, std::fabs(sample));
            };
            if (turn % 2 == 0) {
                float* inputs[2] = {signal.left.data() + offset, signal.right.data() + offset};
                float* outputs[2] = {outLeft.data(), outRight.data()};
                effect.processReplacing(&effect, inputs, outputs, frames);
                for (int32_t frame = 0; frame < frames; ++frame) {
                    look(outLeft[static_cast<std::size_t>(frame)]);
                    look(outRight[static_cast<std::size_t>(frame)]);
                }
            } else {
                double* inputs[2] = {const_cast<double*>(wide.left.data()) + offset,
                                     const_cast<double*>(wide.right.data()) + offset};
                double* outputs[2] = {wideOutLeft.data(), wideOutRight.data()};
                effect.processDoubleReplacing(&effect, inputs, outputs, frames);
                for (int32_t frame = 0; frame < frames; ++frame) {
                    look(wideOutLeft[static_cast<std::size_t>(frame)]);
                    look(wideOutRight[static_cast<std::size_t>(frame)]);
                }
            }
            if (blockLargest > largest.load())
                largest.store(blockLargest);
            nonFinite.fetch_add(blockNonFinite);
            offset = (offset + static_cast<std::size_t>(frames)) % 4096;
            blockCount.fetch_add(1);
            frameCount.fetch_add(frames);
        }
    }

    vst::AEffect& effect;
    std::atomic<bool> running{true};
    std::atomic<int64_t> blockCount{0};
    std::atomic<int64_t> frameCount{0};
    std::atomic<double> largest{0.0};
    std::atomic<int64_t> nonFinite{0};
    std::thread worker;
};

TEST_P(StructuralChangeTest, RateChangesAndSuspendDuringProcessingNeverBlast)
{
    const RealtimeProduct& product = *GetParam();
    std::unique_ptr<CPresetSystemEffect> plugin = product.create(&realtimeStubHost);
    const BoundedSettings& bounded = boundedSettingsOf(product);
    for (const ParameterSetting& setting : bounded.settings) {
        if (setting.index >= 0)
            plugin->setParameter(setting.index, setting.value);
    }
    vst::AEffect& record = *plugin->getAeffect();
    auto dispatch = [&record](int32_t opcode, intptr_t value, float opt) {
        record.dispatcher(&record, opcode, 0, value, nullptr, opt);
    };
    dispatch(vst::effSetSampleRate, 0, kTestRate);
    dispatch(vst::effMainsChanged, 1, 0.0f);

    HostAudioThread audio(record);
    // Rates that change ring sizes, the twice-rate mode's availability and
    // the look-ahead lengths, in an order that moves both ways.
    constexpr std::array<float, 6> kRates{96000.0f, 22050.0f, 192000.0f, 48000.0f, 88200.0f, 44100.0f};
    const Clock::time_point start = Clock::now();
    int32_t changes = 0;
    while (
        (Clock::now() - start < kRunTime || audio.blocks() < kMinimumBlocks || changes < kMinimumChanges) &&
        Clock::now() - start < kHardLimit) {
        const auto turn = static_cast<std::size_t>(changes);
        dispatch(vst::effSetSampleRate, 0, kRates[turn % kRates.size()]);
        if (turn % 3 == 0) {
            dispatch(vst::effMainsChanged, 0, 0.0f);
            dispatch(vst::effMainsChanged, 1, 0.0f);
        }
        ++changes;
        // Enough audio between changes to get past the latency, so the
        // engine plays more than the silence after each reset.
        const int64_t framesBefore = audio.frames();
        while (audio.frames() - framesBefore < kFramesBetweenChanges && Clock::now() - start < kHardLimit)
            std::this_thread::yield();
    }
    audio.stop();

    EXPECT_GE(changes, kMinimumChanges);
    EXPECT_GE(audio.blocks(), kMinimumBlocks);
    EXPECT_EQ(audio.nonFiniteSamples(), 0);
    EXPECT_LE(audio.largestMagnitude(), bounded.outputBound);
    // Between the changes the plug-in really processed the loud input.
    EXPECT_GT(audio.largestMagnitude(), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Products, StructuralChangeTest, ::testing::ValuesIn(allProducts()), productName);

}  // namespace
}  // namespace qel::test
