// The block loop: every path delays by exactly the reported latency, at
// every rate band, with " FAT " on and off, whatever kernel runs and when
// the kernel changes; process off is the input delayed; the host's pin
// answers bind the channels.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "SignalPathTestSupport.h"

namespace qel::test {
namespace {

using BlockLoopTest = SignalPathTest;

struct LatencyCase {
    float rate;
    std::size_t latency;  // N + 127
};

const LatencyCase kLatencyCases[] = {{44100.0f, 639}, {96000.0f, 1151}, {192000.0f, 2175}};

// A kernel path by its switches.
struct KernelSwitches {
    const char* name;
    std::vector<Setting> settings;
};

const KernelSwitches kKernelPaths[] = {
    {"pass-through", {{kProcess, 0.0f}}},
    {"mono single band", {{kMonoStereo, 0.0f}}},
    {"mono right multiband", {{kMonoStereo, 0.0f}, {kMonoSource, 1.0f}, {kMode, 1.0f}}},
    {"unlinked single band", {{kLink, 0.0f}}},
    {"linked single band", {}},
    {"unlinked multiband", {{kLink, 0.0f}, {kMode, 1.0f}}},
    {"linked multiband brickwall", {{kMode, 1.0f}, {kBrickWall, 1.0f}}},
};

// An impulse small enough for every kernel's linear range reaches the
// output, on both sides, after exactly the reported latency.
TEST_F(BlockLoopTest, AnImpulseLeavesAfterTheReportedLatencyOnEveryPath)
{
    for (const LatencyCase& rate : kLatencyCases) {
        for (float fat : {0.0f, 1.0f}) {
            for (const KernelSwitches& path : kKernelPaths) {
                SCOPED_TRACE(std::string(path.name) + " at " + std::to_string(rate.rate) + " FAT " +
                             std::to_string(fat));
                std::vector<Setting> settings = path.settings;
                settings.push_back({kFat, fat});
                ProbeAmbermill& am = prepare(rate.rate, settings);
                ASSERT_EQ(static_cast<std::size_t>(am.getLatencySamples()), rate.latency);
                // Above 100 kHz " FAT " stays off whatever its switch says.
                EXPECT_EQ(am.controls().fatOn, rate.rate <= 100000.0f ? static_cast<int32_t>(fat) : 0);

                Stereo input(rate.latency + 3000);
                const std::size_t at = 700;
                input.left[at] = 0.01;
                input.right[at] = 0.01;
                const Stereo out = render(am, input, 150);
                EXPECT_EQ(indexOfPeak(out.left), at + rate.latency);
                EXPECT_EQ(indexOfPeak(out.right), at + rate.latency);
                EXPECT_GT(std::abs(out.left[at + rate.latency]), 0.005);
            }
        }
    }
}

// Without oversampling the path is the kernel's N - 1 samples: 127, 255 and
// 511 with the quarter-size rings.
TEST_F(BlockLoopTest, WithoutOversamplingTheLatencyIsTheKernelsAlone)
{
    const LatencyCase cases[] = {{44100.0f, 127}, {96000.0f, 255}, {192000.0f, 511}};
    for (const LatencyCase& rate : cases) {
        for (const KernelSwitches& path : kKernelPaths) {
            SCOPED_TRACE(std::string(path.name) + " at " + std::to_string(rate.rate));
            ProbeAmbermill& am = prepare(rate.rate, path.settings, &withoutOversampling());
            ASSERT_EQ(static_cast<std::size_t>(am.getLatencySamples()), rate.latency);
            Stereo input(2000);
            input.left[300] = 0.01;
            input.right[300] = 0.01;
            const Stereo out = render(am, input, 64);
            EXPECT_EQ(indexOfPeak(out.left), 300 + rate.latency);
            EXPECT_EQ(indexOfPeak(out.right), 300 + rate.latency);
        }
    }
}

// Switching kernels between blocks keeps every ring and index in step: an
// impulse train keeps its timing through pass-through, single band and
// multiband, mono and stereo, linked and not.
TEST_F(BlockLoopTest, SwitchingKernelsKeepsTheTiming)
{
    for (float fat : {0.0f, 1.0f}) {
        SCOPED_TRACE("FAT " + std::to_string(fat));
        ProbeAmbermill& am = prepare(44100.0f, {{kFat, fat}});
        const std::size_t spacing = 1024;
        const std::size_t pulses = 12;
        std::vector<double> train(spacing * pulses + 1024, 0.0);
        for (std::size_t pulse = 0; pulse < pulses; ++pulse)
            train[pulse * spacing + 100] = 0.01;
        // Kernel changes land at block boundaries that do not line up with
        // the 64-sample sub-blocks.
        const std::vector<Setting> changes[] = {
            {{kMode, 1.0f}},
            {{kMonoStereo, 0.0f}},
            {{kLink, 0.0f}, {kMonoStereo, 1.0f}},
            {{kProcess, 0.0f}},
            {{kProcess, 1.0f}, {kMode, 0.0f}},
            {{kLink, 1.0f}},
        };
        Stereo out(train.size());
        std::vector<double> inLeft(train), inRight(train);
        std::size_t start = 0;
        std::size_t change = 0;
        while (start < train.size()) {
            const std::size_t count = std::min<std::size_t>(700, train.size() - start);
            double* inputs[2] = {inLeft.data() + start, inRight.data() + start};
            double* outputs[2] = {out.left.data() + start, out.right.data() + start};
            am.processDoubleReplacing(inputs, outputs, static_cast<int32_t>(count));
            start += count;
            for (const Setting& setting : changes[change++ % std::size(changes)])
                am.setParameter(setting.first, setting.second);
        }
        for (std::size_t pulse = 0; pulse + 1 < pulses; ++pulse) {
            const std::size_t expected = pulse * spacing + 100 + 639;
            if (expected + spacing / 2 >= out.frames())
                break;
            // " Process " clears the rings when it changes, which may swallow
            // a pulse; every pulse that does come out is on time.
            const std::vector<double> window(
                out.left.begin() + static_cast<std::ptrdiff_t>(expected - spacing / 2),
                out.left.begin() + static_cast<std::ptrdiff_t>(expected + spacing / 2));
            if (peakOf(window) < 0.002)
                continue;
            EXPECT_EQ(indexOfPeak(window), spacing / 2) << "pulse " << pulse;
        }
    }
}

// Process off with " FAT " off: the input exactly, N + 127 samples late,
// plus the alternating offset of 1e-16.
TEST_F(BlockLoopTest, ProcessOffIsTheInputDelayed)
{
    for (float rate : {44100.0f, 96000.0f}) {
        ProbeAmbermill& am = prepare(rate, {{kProcess, 0.0f}, {kOutput, 1.0f}, {kMix, 0.3f}});
        const std::size_t latency = static_cast<std::size_t>(am.getLatencySamples());
        const std::size_t frames = 5000;
        const Stereo input(burstyNoise(frames, rate, 51), burstyNoise(frames, rate, 52));
        const Stereo out = render(am, input, 150);
        for (std::size_t i = 0; i < frames; ++i) {
            const double expectedLeft = i >= latency ? input.left[i - latency] : 0.0;
            const double expectedRight = i >= latency ? input.right[i - latency] : 0.0;
            ASSERT_NEAR(out.left[i], expectedLeft, 2e-16) << i;
            ASSERT_NEAR(out.right[i], expectedRight, 2e-16) << i;
        }
    }
}

// A host that reports input 2 (or output 2) as not connected gets its one
// channel processed as both, whatever the second pointer holds.
TEST_F(BlockLoopTest, AnUnconnectedSecondPinMakesOneChannelServeAsBoth)
{
    const std::size_t frames = 6000;
    const std::vector<double> left = burstyNoise(frames, 44100.0, 61);
    const std::vector<double> right = burstyNoise(frames, 44100.0, 62, 0.3);
    const std::vector<Setting> unlinked{{kLink, 0.0f}, {kAuto, 1.0f}};
    const Stereo leftTwice = render(prepare(44100.0f, unlinked), Stereo(left, left));
    const Stereo stereo = render(prepare(44100.0f, unlinked), Stereo(left, right));

    prepare(44100.0f, unlinked);
    secondPinAnswer = 1;  // not connected
    const Stereo unconnected = render(*effect, Stereo(left, right));
    // Input 2 unconnected: the left input feeds both chains. Output 2
    // unconnected too: the right-hand result lands in the one output.
    EXPECT_EQ(unconnected.left, leftTwice.right);
    EXPECT_EQ(unconnected.right, std::vector<double>(frames, 0.0));

    secondPinAnswer = 0;
    const Stereo connected = render(prepare(44100.0f, unlinked), Stereo(left, right));
    EXPECT_EQ(connected.left, stereo.left);
    EXPECT_EQ(connected.right, stereo.right);
}

}  // namespace
}  // namespace qel::test

namespace qel::test {
namespace {

// Samples far beyond any audio level (a host's garbage, not NaN) must not
// overflow a recursion into infinity and from there into NaN: the plug-in
// keeps working once they have passed.
TEST_F(BlockLoopTest, AbsurdlyLargeSamplesDoNotPoisonTheRecursions)
{
    for (float mode : {0.0f, 1.0f}) {
        for (float fat : {0.0f, 1.0f}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " FAT " + std::to_string(fat));
            ProbeAmbermill& am = prepare(44100.0f, {{kMode, mode}, {kFat, fat}, {kAuto, 1.0f}, {kMix, 0.5f}});
            const std::size_t frames = 20000;
            Stereo input(burstyNoise(frames, 44100.0, 71), burstyNoise(frames, 44100.0, 72));
            for (std::size_t i = 1000; i < 1100; ++i) {
                input.left[i] = (i % 2 == 0 ? 1.0 : -1.0) * 1e300;
                input.right[i] = std::numeric_limits<double>::max();
            }
            const Stereo out = render(am, input);
            for (std::size_t i = 0; i < frames; ++i) {
                ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
            }
            EXPECT_GT(peakOf(out.left, frames - 4000), 0.05);
        }
    }
}

}  // namespace
}  // namespace qel::test
