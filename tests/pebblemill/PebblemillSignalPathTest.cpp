// Pebblemill's audio path through the process operations: timing of every
// kernel at each rate, the output bound, channel routing, metering and over
// detection, block splitting, the buffers a host may pass, non-finite input
// and the resets other threads ask for.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "tests/pebblemill/PebblemillTestSupport.h"

namespace qel::test {
namespace {

using Signal = std::vector<double>;

Signal impulse(std::size_t length, std::size_t at, double height)
{
    Signal signal(length, 0.0);
    signal[at] = height;
    return signal;
}

Signal sine(std::size_t length, double frequencyHz, double amplitude, double rateHz = 44100.0)
{
    Signal signal(length);
    for (std::size_t i = 0; i < length; ++i)
        signal[i] =
            amplitude * std::sin(2.0 * std::numbers::pi * frequencyHz * static_cast<double>(i) / rateHz);
    return signal;
}

double peakOf(const Signal& signal, std::size_t from = 0)
{
    double peak = 0.0;
    for (std::size_t i = from; i < signal.size(); ++i)
        peak = std::max(peak, std::fabs(signal[i]));
    return peak;
}

std::size_t loudestAt(const Signal& signal)
{
    return static_cast<std::size_t>(
        std::max_element(signal.begin(), signal.end(),
                         [](double a, double b) { return std::fabs(a) < std::fabs(b); }) -
        signal.begin());
}

enum class KernelSetup { PassThrough, Mono, StereoUnlinked, StereoLinked };

void choose(Pebblemill& plugin, KernelSetup setup)
{
    plugin.setParameter(0, setup == KernelSetup::PassThrough ? 0.0f : 1.0f);
    plugin.setParameter(2, setup == KernelSetup::Mono ? 0.0f : 1.0f);
    plugin.setParameter(3, setup == KernelSetup::StereoLinked ? 1.0f : 0.0f);
}

constexpr KernelSetup kAllSetups[] = {KernelSetup::PassThrough, KernelSetup::Mono,
                                      KernelSetup::StereoUnlinked, KernelSetup::StereoLinked};

TEST_F(PebblemillTest, EveryKernelDelaysByTheReportedLatency)
{
    for (float rate : {44100.0f, 96000.0f, 192000.0f}) {
        for (KernelSetup setup : kAllSetups) {
            for (float speed : {0.0f, 1.0f}) {  // the shortest and the longest look-ahead
                SCOPED_TRACE(::testing::Message()
                             << rate << " Hz, setup " << static_cast<int>(setup) << ", speed " << speed);
                plugin->startAt(rate);
                choose(*plugin, setup);
                plugin->setParameter(4, speed);
                const auto latency = static_cast<std::size_t>(plugin->getAeffect()->initialDelay);
                const Signal in = impulse(4 * latency, 5, 0.5);
                const auto out = plugin->run(in, in, 100);
                for (int side = 0; side < 2; ++side) {
                    EXPECT_EQ(loudestAt(out[side]), latency + 5);
                    EXPECT_NEAR(out[side][latency + 5], 0.5, 1e-3);
                    for (std::size_t i = 0; i < latency + 5; ++i)
                        ASSERT_LT(std::fabs(out[side][i]), 1e-12) << i;
                }
            }
        }
    }
}

TEST_F(PebblemillTest, ProcessOffDelaysTheInputExactly)
{
    choose(*plugin, KernelSetup::PassThrough);
    const Signal left = sine(1000, 440.0, 0.7);
    const Signal right = sine(1000, 1000.0, -0.3);
    const auto out = plugin->run(left, right, 77);
    for (std::size_t i = 0; i < left.size(); ++i) {
        const double expectedLeft = i >= 63 ? left[i - 63] : 0.0;
        const double expectedRight = i >= 63 ? right[i - 63] : 0.0;
        // Only the alternating anti-denormal offset rides along.
        ASSERT_NEAR(out[0][i], expectedLeft, 2e-16) << i;
        ASSERT_NEAR(out[1][i], expectedRight, 2e-16) << i;
    }
}

TEST_F(PebblemillTest, NoCompressingKernelExceedsTheOutputGain)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> loud(-20.0, 20.0);
    Signal noise(3000);
    for (double& sample : noise)
        sample = loud(random);
    Signal square(3000);
    for (std::size_t i = 0; i < square.size(); ++i)
        square[i] = (i / 37) % 2 == 0 ? 4.0 : -4.0;

    for (KernelSetup setup : {KernelSetup::Mono, KernelSetup::StereoUnlinked, KernelSetup::StereoLinked}) {
        for (float knee : {0.0f, 0.1f, 0.25f, 0.6f, 1.0f}) {
            for (float output : {0.0f, 0.5f, 1.0f}) {
                for (float speed : {0.0f, 1.0f}) {
                    plugin->dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
                    choose(*plugin, setup);
                    plugin->setParameter(6, 1.0f);  // +24 dB drive
                    plugin->setParameter(9, 1.0f);  // tilts up: more than full scale inside
                    plugin->setParameter(11, 1.0f);
                    plugin->setParameter(12, knee);
                    plugin->setParameter(13, output);
                    plugin->setParameter(4, speed);
                    const double ceiling = plugin->engineControls().outputGain;
                    const auto out = plugin->run(noise, square, 129);
                    EXPECT_LE(peakOf(out[0]), ceiling) << static_cast<int>(setup) << " knee " << knee;
                    EXPECT_LE(peakOf(out[1]), ceiling) << static_cast<int>(setup) << " knee " << knee;
                    // Loud input reaches the ceiling: the chain limits, it does not mute.
                    EXPECT_GT(peakOf(out[0]), 0.5 * ceiling);
                }
            }
        }
    }
}

TEST_F(PebblemillTest, QuietInputComesOutAtTheSmallSignalGain)
{
    for (float knee : {0.0f, 0.1f, 0.6f}) {
        plugin->dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
        choose(*plugin, KernelSetup::StereoUnlinked);
        plugin->setParameter(6, 0.625f);  // +6 dB
        plugin->setParameter(12, knee);
        plugin->setParameter(13, 0.75f);  // +6 dB
        const double expected =
            plugin->engineControls().smallSignalGain * plugin->engineControls().outputGain;
        const Signal in = sine(8820, 1000.0, 1e-5);
        const auto out = plugin->run(in, in);
        EXPECT_NEAR(peakOf(out[0], 4410) / 1e-5, expected, 0.01 * expected) << knee;
        // At the latency, not before or after: the output follows the input M - 1 samples late.
        double difference = 0.0;
        for (std::size_t i = 4410; i < in.size(); ++i)
            difference = std::max(difference, std::fabs(out[0][i] - expected * in[i - 63]));
        EXPECT_LT(difference, 0.05 * expected * 1e-5) << knee;
    }
}

TEST_F(PebblemillTest, ConstantInputIsBlocked)
{
    for (KernelSetup setup : {KernelSetup::Mono, KernelSetup::StereoUnlinked, KernelSetup::StereoLinked}) {
        plugin->dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
        choose(*plugin, setup);
        const Signal in(44100, 0.5);
        const auto out = plugin->run(in, in);
        EXPECT_LT(peakOf(out[0], 40000), 1e-3) << static_cast<int>(setup);
        EXPECT_LT(peakOf(out[1], 40000), 1e-3) << static_cast<int>(setup);
    }
}

TEST_F(PebblemillTest, MonoKernelAveragesBothInputs)
{
    choose(*plugin, KernelSetup::Mono);
    const Signal left = sine(2000, 300.0, 0.8);
    const Signal right = sine(2000, 1700.0, 0.6);
    const auto out = plugin->run(left, right);
    EXPECT_EQ(out[0], out[1]);

    Signal average(left.size());
    for (std::size_t i = 0; i < left.size(); ++i)
        average[i] = (left[i] + right[i]) / 2.0;
    ProbePebblemill reference;
    choose(reference, KernelSetup::Mono);
    const auto expected = reference.run(average, average);
    for (std::size_t i = 0; i < left.size(); ++i)
        ASSERT_NEAR(out[0][i], expected[0][i], 1e-12) << i;
}

TEST_F(PebblemillTest, OneConnectedInputRunsTheMonoKernelOnTheLeft)
{
    const Signal left = sine(2000, 300.0, 0.8);
    const Signal right = sine(2000, 1700.0, 0.6);
    ProbePebblemill reference;
    choose(reference, KernelSetup::Mono);
    const auto expected = reference.run(left, left);

    // The host leaves pin 2 unconnected with Stereo-Mono on Stereo ...
    testPins.inputs = 1;
    choose(*plugin, KernelSetup::StereoUnlinked);
    auto out = plugin->run(left, right);
    EXPECT_EQ(out[0], out[1]);
    for (std::size_t i = 0; i < left.size(); ++i)
        ASSERT_NEAR(out[0][i], expected[0][i], 1e-12) << i;

    // ... or agrees on one input and two outputs.
    testPins.inputs = 2;
    vst::VstSpeakerArrangement input{};
    vst::VstSpeakerArrangement output{};
    input.numChannels = 1;
    output.numChannels = 2;
    ASSERT_TRUE(plugin->setSpeakerArrangement(&input, &output));
    plugin->dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    out = plugin->run(left, right);
    EXPECT_EQ(out[0], out[1]);
    for (std::size_t i = 0; i < left.size(); ++i)
        ASSERT_NEAR(out[0][i], expected[0][i], 1e-12) << i;
}

TEST_F(PebblemillTest, OneOutputCarriesTheRightHandResult)
{
    choose(*plugin, KernelSetup::PassThrough);
    auto runOnce = [&](Signal& outLeft, Signal& outRight) {
        Signal left(200, 0.25), right(200, -0.5);
        double* inputs[2] = {left.data(), right.data()};
        double* outputs[2] = {outLeft.data(), outRight.data()};
        plugin->processDoubleReplacing(inputs, outputs, 200);
    };
    // A host that connects one output: that buffer ends with the right result.
    testPins.outputs = 1;
    Signal outLeft(200, 9.0), outRight(200, 9.0);
    runOnce(outLeft, outRight);
    EXPECT_NEAR(outLeft[199], -0.5, 1e-15);
    EXPECT_EQ(outRight[199], 9.0);  // untouched

    // The same when host and plug-in agree on one input and one output:
    // the mono path, with the left input only.
    testPins.outputs = 2;
    vst::VstSpeakerArrangement input{};
    vst::VstSpeakerArrangement output{};
    input.numChannels = 1;
    output.numChannels = 1;
    ASSERT_TRUE(plugin->setSpeakerArrangement(&input, &output));
    outLeft.assign(200, 9.0);
    outRight.assign(200, 9.0);
    runOnce(outLeft, outRight);
    EXPECT_NEAR(outLeft[199], 0.25, 1e-15);
    EXPECT_EQ(outRight[199], 9.0);
}

TEST_F(PebblemillTest, StereoKernelsKeepOrShareTheGain)
{
    const Signal loud = sine(4000, 200.0, 0.99);
    const Signal quiet = sine(4000, 1000.0, 0.01);
    auto rightOutput = [&](KernelSetup setup, const Signal& left) {
        ProbePebblemill fresh;
        choose(fresh, setup);
        fresh.setParameter(6, 1.0f);  // strong drive: the loud channel is held down
        return fresh.run(left, quiet)[1];
    };
    const Signal silent(quiet.size(), 0.0);
    // Unlinked: the left channel does nothing to the right.
    EXPECT_EQ(rightOutput(KernelSetup::StereoUnlinked, loud),
              rightOutput(KernelSetup::StereoUnlinked, silent));
    // Linked: a peak on the left pulls the right down too.
    EXPECT_LT(peakOf(rightOutput(KernelSetup::StereoLinked, loud), 2000),
              0.5 * peakOf(rightOutput(KernelSetup::StereoLinked, silent), 2000));
}

TEST_F(PebblemillTest, AnySplitIntoBlocksGivesTheSameOutput)
{
    const Signal left = sine(150, 3000.0, 1.5);
    const Signal right = sine(150, 5000.0, 0.4);
    const std::vector<std::vector<int32_t>> splits = {
        {150}, {64, 64, 22}, {1, 63, 1, 85}, {0, 7, 0, 143}, std::vector<int32_t>(150, 1), {149, 1},
    };
    for (KernelSetup setup : kAllSetups) {
        std::vector<Signal> reference;
        for (const auto& split : splits) {
            ProbePebblemill fresh;
            choose(fresh, setup);
            fresh.setEditorOpen(true);
            Signal outLeft(150), outRight(150), inLeft = left, inRight = right;
            std::size_t start = 0;
            for (int32_t count : split) {
                double* inputs[2] = {inLeft.data() + start, inRight.data() + start};
                double* outputs[2] = {outLeft.data() + start, outRight.data() + start};
                fresh.processDoubleReplacing(inputs, outputs, count);
                start += static_cast<std::size_t>(count);
            }
            ASSERT_EQ(start, 150u);
            if (reference.empty()) {
                reference = {outLeft, outRight};
                continue;
            }
            EXPECT_EQ(outLeft, reference[0]) << static_cast<int>(setup) << " split of " << split.size();
            EXPECT_EQ(outRight, reference[1]) << static_cast<int>(setup) << " split of " << split.size();
        }
    }
}

TEST_F(PebblemillTest, HandlesTheBuffersAHostPasses)
{
    const Signal left = sine(500, 700.0, 0.9);
    const Signal right = sine(500, 900.0, 0.5);
    ProbePebblemill reference;
    const auto expected = reference.run(left, right, 500);

    // In place, as many hosts call it, in 32-bit samples.
    std::vector<float> leftFloat(left.begin(), left.end()), rightFloat(right.begin(), right.end());
    float* channels[2] = {leftFloat.data(), rightFloat.data()};
    plugin->processReplacing(channels, channels, 500);
    for (std::size_t i = 0; i < left.size(); ++i) {
        ASSERT_NEAR(leftFloat[i], expected[0][i], 1e-6) << i;
        ASSERT_NEAR(rightFloat[i], expected[1][i], 1e-6) << i;
    }

    // Missing buffers: no input is silence, no output is skipped, a block
    // of no samples (or fewer than none) does nothing.
    Signal out(64, 9.0), outRight(64, 9.0);
    double* outputs[2] = {out.data(), outRight.data()};
    plugin->dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    plugin->processDoubleReplacing(nullptr, outputs, 64);
    EXPECT_LT(peakOf(out), 1e-12);
    double* noInputs[2] = {nullptr, nullptr};
    plugin->processDoubleReplacing(noInputs, outputs, 64);
    EXPECT_LT(peakOf(outRight), 1e-12);
    Signal in(64, 0.5);
    double* inputs[2] = {in.data(), in.data()};
    plugin->processDoubleReplacing(inputs, nullptr, 64);
    double* oneOutput[2] = {out.data(), nullptr};
    plugin->processDoubleReplacing(inputs, oneOutput, 64);
    plugin->processReplacing(nullptr, nullptr, -5);
    plugin->processDoubleReplacing(inputs, outputs, 0);
}

TEST_F(PebblemillTest, NonFiniteInputCountsAsSilence)
{
    for (KernelSetup setup : kAllSetups) {
        Signal left = sine(1000, 500.0, 0.8);
        Signal right = sine(1000, 800.0, 0.8);
        Signal cleanLeft = left, cleanRight = right;
        for (std::size_t at : {100u, 101u, 400u}) {
            left[at] = std::numeric_limits<double>::quiet_NaN();
            right[at] = at == 400 ? -std::numeric_limits<double>::infinity()
                                  : std::numeric_limits<double>::infinity();
            cleanLeft[at] = cleanRight[at] = 0.0;
        }
        ProbePebblemill dirty, clean;
        choose(dirty, setup);
        choose(clean, setup);
        const auto out = dirty.run(left, right);
        EXPECT_EQ(out, clean.run(cleanLeft, cleanRight)) << static_cast<int>(setup);
    }
}

TEST_F(PebblemillTest, HugeInputCannotBreakTheRecursions)
{
    // Finite, but far too large for a filter step: held at a limit, the
    // chain stays finite and plays on once the burst has passed.
    for (KernelSetup setup : kAllSetups) {
        Signal left = sine(6000, 500.0, 0.8);
        Signal right = sine(6000, 800.0, 0.8);
        for (std::size_t at = 1000; at < 1010; ++at) {
            left[at] = 1e300;
            right[at] = -std::numeric_limits<double>::max();
        }
        ProbePebblemill fresh;
        choose(fresh, setup);
        const auto out = fresh.run(left, right);
        for (const Signal& side : out) {
            for (double sample : side)
                ASSERT_TRUE(std::isfinite(sample)) << static_cast<int>(setup);
            EXPECT_GT(peakOf(side, 5000), 0.1) << static_cast<int>(setup);
        }
    }
}

// At 22050 Hz and just below, the 12 kHz split lies above half the rate; the
// section is kept stable below it, so a raised HighAdjust cannot blow up.
TEST_F(PebblemillTest, TiltStaysStableAtTheLowestRates)
{
    for (float rate : {22050.0f, 22025.0f}) {
        plugin->startAt(rate);
        choose(*plugin, KernelSetup::StereoUnlinked);
        plugin->setParameter(9, 1.0f);
        plugin->setParameter(11, 1.0f);
        const auto out = plugin->run(sine(22050, 5000.0, 0.5, rate), sine(22050, 100.0, 0.5, rate));
        for (const Signal& side : out) {
            for (double sample : side)
                ASSERT_TRUE(std::isfinite(sample)) << rate;
            EXPECT_LE(peakOf(side), plugin->engineControls().outputGain.load()) << rate;
            EXPECT_GT(peakOf(side, 11025), 0.1) << rate;
        }
    }
}

TEST_F(PebblemillTest, SilenceNeverLeavesDenormalNumbers)
{
    choose(*plugin, KernelSetup::StereoLinked);
    plugin->setEditorOpen(true);
    plugin->setParameter(15, 1.0f);  // PPM
    plugin->run(sine(4410, 100.0, 1.0), sine(4410, 100.0, 1.0));
    const auto out = plugin->run(Signal(441000, 0.0), Signal(441000, 0.0), 4096);
    for (const Signal& side : out) {
        for (double sample : side)
            ASSERT_NE(std::fpclassify(sample), FP_SUBNORMAL);
    }
    EXPECT_GE(plugin->path().envelope(0), 1e-6);
    EXPECT_NE(std::fpclassify(static_cast<double>(plugin->engineControls().meterLeft.load())), FP_SUBNORMAL);
}

TEST_F(PebblemillTest, SwitchingProcessClearsTheRingsAtTheNextBlock)
{
    choose(*plugin, KernelSetup::StereoUnlinked);
    plugin->run(sine(1000, 440.0, 0.5), sine(1000, 440.0, 0.5));
    // Re-sent unchanged, as hosts and preset recalls do: the audio on its
    // way out keeps coming.
    plugin->setParameter(0, 1.0f);
    EXPECT_FALSE(plugin->hasPendingResets());
    auto kept = plugin->run(Signal(63, 0.0), Signal(63, 0.0));
    EXPECT_GT(peakOf(kept[0]), 0.1);

    plugin->run(sine(1000, 440.0, 0.5), sine(1000, 440.0, 0.5));
    // Switched, from another thread: the audio thread carries it out.
    plugin->setParameter(0, 0.0f);
    EXPECT_TRUE(plugin->hasPendingResets());
    auto out = plugin->run(Signal(63, 0.0), Signal(63, 0.0));
    EXPECT_FALSE(plugin->hasPendingResets());
    // What was on its way out is gone; the pass-through's dry ring is empty.
    EXPECT_LT(peakOf(out[0]), 1e-9);
    EXPECT_LT(peakOf(out[1]), 1e-9);
}

TEST_F(PebblemillTest, MetersMoveOnlyWhileTheEditorIsOpen)
{
    const PebblemillControls& engine = plugin->engineControls();
    choose(*plugin, KernelSetup::StereoUnlinked);
    plugin->setParameter(14, 0.0f);  // Pre
    plugin->dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    plugin->run(sine(8820, 1000.0, 0.5), sine(8820, 1000.0, 0.25));
    EXPECT_EQ(engine.meterLeft.load(), 0.0f);

    plugin->setEditorOpen(true);
    plugin->run(sine(22050, 1000.0, 0.5), sine(22050, 1000.0, 0.25));
    // VU: a sine's peak times sqrt 2 and the calibration, over the reference.
    const double vuLeft = 0.5 * 2.0 / std::numbers::pi * 1.4142136 * 1.096 * engine.vuScale;
    EXPECT_NEAR(engine.meterLeft.load(), vuLeft, 0.03 * vuLeft);
    EXPECT_NEAR(engine.meterRight.load(), vuLeft / 2.0, 0.03 * vuLeft);

    // PPM on the output with an instant attack (integration 0): the sine's
    // peak, less what the compressor takes off.
    plugin->setParameter(15, 1.0f);
    plugin->setParameter(14, 1.0f);  // Post
    plugin->setParameter(25, 0.0f);  // PPM integration
    plugin->run(sine(22050, 1000.0, 0.5), sine(22050, 1000.0, 0.5));
    EXPECT_NEAR(engine.meterLeft.load(), 0.5, 0.05);
}

TEST_F(PebblemillTest, MonoKernelMetersItsOneInputOnBothSides)
{
    const PebblemillControls& engine = plugin->engineControls();
    choose(*plugin, KernelSetup::Mono);
    plugin->setParameter(14, 0.0f);  // Pre
    plugin->setEditorOpen(true);
    plugin->run(sine(22050, 1000.0, 0.5), Signal(22050, 0.0));
    // The average of both inputs, on both sides.
    const double vu = 0.25 * 2.0 / std::numbers::pi * 1.4142136 * 1.096 * engine.vuScale;
    EXPECT_NEAR(engine.meterLeft.load(), vu, 0.03 * vu);
    EXPECT_EQ(engine.meterLeft.load(), engine.meterRight.load());
}

TEST_F(PebblemillTest, VuTimeRetunesTheMeterSectionsOnTheAudioThread)
{
    plugin->setParameter(23, 0.0f);  // 30 ms
    EXPECT_TRUE(plugin->hasPendingResets());
    EXPECT_NE(plugin->path().meterFilter(0).getFrequency(), 700.0 / 30.0);
    plugin->run(Signal(64, 0.0), Signal(64, 0.0));
    EXPECT_FALSE(plugin->hasPendingResets());
    for (int side = 0; side < 2; ++side)
        EXPECT_DOUBLE_EQ(plugin->path().meterFilter(side).getFrequency(), 700.0 / 30.0);
}

TEST_F(PebblemillTest, GainReductionViewRestsAtOneWithProcessOff)
{
    const PebblemillControls& engine = plugin->engineControls();
    plugin->setParameter(14, 0.5f);  // GainRed
    choose(*plugin, KernelSetup::PassThrough);
    plugin->dispatcher(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    EXPECT_EQ(engine.meterLeft.load(), 1.0f);
    plugin->setEditorOpen(true);
    for (float scale : {0.0f, 1.0f}) {  // VU, then PPM
        plugin->setParameter(15, scale);
        plugin->run(sine(44100, 100.0, 0.9), sine(44100, 100.0, 0.9));
        EXPECT_NEAR(engine.meterLeft.load(), 1.0f, 1e-3) << scale;
        EXPECT_NEAR(engine.meterRight.load(), 1.0f, 1e-3) << scale;
    }
    // Compressing: a loud signal shows gain reduction, below 1.
    choose(*plugin, KernelSetup::StereoLinked);
    plugin->setParameter(6, 1.0f);
    plugin->run(sine(44100, 100.0, 0.9), sine(44100, 100.0, 0.9));
    EXPECT_LT(engine.meterLeft.load(), 0.5f);
}

TEST_F(PebblemillTest, FullScaleRunsBecomeOvers)
{
    const PebblemillControls& engine = plugin->engineControls();
    choose(*plugin, KernelSetup::StereoUnlinked);
    plugin->setParameter(14, 0.0f);  // Pre: the input counts
    plugin->setEditorOpen(true);
    ASSERT_DOUBLE_EQ(engine.overThreshold, 3.0);

    auto block = [](std::initializer_list<double> samples) {
        Signal signal(samples);
        signal.resize(64, 0.0);
        return signal;
    };
    // Two over full scale, one below, two over: the run restarts, no over.
    plugin->run(block({1.2, 1.2, 0.5, -1.2, -1.2}), Signal(64, 0.0));
    EXPECT_EQ(engine.overFlagLeft.load(), 0.0f);
    // Three in a row: the flag at the end of the block, the left side only.
    plugin->run(block({0.1, 1.5, -1.5, 1.5, 0.2}), Signal(64, 0.0));
    EXPECT_EQ(engine.overFlagLeft.load(), 1.0f);
    EXPECT_EQ(engine.overFlagRight.load(), 0.0f);
    EXPECT_EQ(engine.overRunLeft.load(), 0.0f);
    // The editor takes it once shown.
    const MeterFrame shown = plugin->takeMeters();
    EXPECT_TRUE(shown.overLeft);
    EXPECT_FALSE(shown.overRight);
    EXPECT_EQ(engine.overFlagLeft.load(), 0.0f);
    EXPECT_FALSE(plugin->takeMeters().overLeft);

    // With the editor closed nothing counts.
    plugin->setEditorOpen(false);
    plugin->run(block({1.5, 1.5, 1.5, 1.5}), Signal(64, 0.0));
    EXPECT_EQ(engine.overFlagLeft.load(), 0.0f);
}

}  // namespace
}  // namespace qel::test
