// What the first edition's description does to the audio: without the
// twice-rate stage every path is the ring less one sample long, and in the
// " L " and " R " modes the channel that passes unprocessed leaves without
// the output gain.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <utility>
#include <vector>

#include "FirstEditionTestSupport.h"

namespace qel::test {
namespace {

using Signal = std::vector<double>;

// Runs both channels through the effect in blocks of blockSize samples,
// the way a host with an odd buffer size would.
template <typename Sample>
std::pair<Signal, Signal> render(Ambermill& effect, const Signal& left, const Signal& right, int blockSize)
{
    const std::size_t total = left.size();
    std::vector<Sample> inLeft(left.begin(), left.end()), inRight(right.begin(), right.end());
    std::vector<Sample> outLeft(total), outRight(total);
    const auto step = static_cast<std::size_t>(blockSize);
    for (std::size_t start = 0; start < total; start += step) {
        const auto count = static_cast<int32_t>(std::min(step, total - start));
        Sample* inputs[2] = {inLeft.data() + start, inRight.data() + start};
        Sample* outputs[2] = {outLeft.data() + start, outRight.data() + start};
        if constexpr (std::is_same_v<Sample, float>)
            effect.processReplacing(inputs, outputs, count);
        else
            effect.processDoubleReplacing(inputs, outputs, count);
    }
    return {Signal(outLeft.begin(), outLeft.end()), Signal(outRight.begin(), outRight.end())};
}

std::size_t loudestSample(const Signal& signal)
{
    const auto loudest = std::max_element(signal.begin(), signal.end(),
                                          [](double a, double b) { return std::abs(a) < std::abs(b); });
    return static_cast<std::size_t>(loudest - signal.begin());
}

Signal sine(std::size_t length, double amplitude, double cyclesPerSample)
{
    Signal signal(length);
    for (std::size_t n = 0; n < length; ++n)
        signal[n] = amplitude * std::sin(2.0 * std::numbers::pi * cyclesPerSample * static_cast<double>(n));
    return signal;
}

struct LatencyCase {
    float rateHz;
    std::size_t latency;
};

TEST_F(FirstEditionTest, AnImpulseLeavesTheRingLessOneSampleLaterOnEveryPath)
{
    const LatencyCase rates[] = {{44100.0f, 127}, {96000.0f, 255}, {192000.0f, 511}};
    const struct {
        const char* name;
        float process;
        float mode;
    } paths[] = {{"pass-through", 0.0f, 0.0f}, {"single band", 1.0f, 0.0f}, {"multiband", 1.0f, 1.0f}};
    constexpr std::size_t kImpulseAt = 10;
    for (const LatencyCase& rate : rates) {
        for (const auto& path : paths) {
            SCOPED_TRACE(testing::Message() << path.name << " at " << rate.rateHz << " Hz");
            ProbeAmbermill& am = makeFirstEdition();
            am.setParameter(0, path.process);
            am.setParameter(1, path.mode);
            am.setParameter(34, 0.0f);  // no Brickwall
            am.setSampleRate(rate.rateHz);
            ASSERT_EQ(am.getAeffect()->initialDelay, static_cast<int32_t>(rate.latency));

            Signal impulse(2 * rate.latency + 100, 0.0);
            impulse[kImpulseAt] = 0.01;
            const auto [left, right] = render<float>(am, impulse, impulse, 37);
            EXPECT_EQ(loudestSample(left), kImpulseAt + rate.latency);
            EXPECT_EQ(loudestSample(right), kImpulseAt + rate.latency);
            // Nothing leaves before its time.
            for (std::size_t n = 0; n < kImpulseAt + rate.latency; ++n)
                ASSERT_NEAR(left[n], 0.0, 1e-9) << n;
            if (path.process == 0.0f) {
                EXPECT_NEAR(left[kImpulseAt + rate.latency], 0.01, 1e-9);
            }
        }
    }
}

TEST_F(FirstEditionTest, InTheLModeTheRightChannelPassesWithoutTheOutputGain)
{
    constexpr std::size_t kLength = 3000;
    constexpr std::size_t kLatency = 127;
    const Signal left = sine(kLength, 0.05, 1000.0 / 44100.0);
    const Signal right = sine(kLength, 0.1, 300.0 / 44100.0);

    // The same start twice, at unity output gain and at +12 dB.
    auto renderWithOutput = [&](float output) {
        ProbeAmbermill& am = makeFirstEdition();
        am.setParameter(0, 1.0f);   // Process
        am.setParameter(1, 0.0f);   // single band
        am.setParameter(65, 0.4f);  // " L ": the left channel alone is processed
        am.setParameter(34, 0.0f);  // no Brickwall
        am.setParameter(28, 1.0f);  // FineTune 100 %: Output spans +-12 dB
        am.setParameter(14, output);
        am.resume();
        return render<double>(am, left, right, 64);
    };
    const auto [unityLeft, unityRight] = renderWithOutput(0.5f);
    const auto [loudLeft, loudRight] = renderWithOutput(1.0f);

    double processedEnergy = 0.0;
    for (std::size_t n = 0; n < kLength; ++n) {
        SCOPED_TRACE(n);
        const double delayedRight = n >= kLatency ? right[n - kLatency] : 0.0;
        ASSERT_NEAR(unityRight[n], delayedRight, 1e-9);
        ASSERT_NEAR(loudRight[n], delayedRight, 1e-9);
        ASSERT_NEAR(loudLeft[n], 4.0 * unityLeft[n], 1e-9);
        processedEnergy += unityLeft[n] * unityLeft[n];
    }
    // The left channel carries the processed signal, not silence.
    EXPECT_GT(processedEnergy, 0.1 * 0.05 * 0.05 * static_cast<double>(kLength));
}

}  // namespace
}  // namespace qel::test
