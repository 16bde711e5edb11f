// Shared by the signal-path tests: an engine made ready as a host does it
// (rate, parameters, resume), stereo test signals, and a render loop through
// the double-precision process call.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

#include "AmbermillTestSupport.h"
#include "ambermill2/Ambermill2Edition.h"

namespace qel::test {

struct Stereo {
    std::vector<double> left;
    std::vector<double> right;

    explicit Stereo(std::size_t frames = 0) : left(frames, 0.0), right(frames, 0.0) {}
    Stereo(std::vector<double> leftSamples, std::vector<double> rightSamples)
        : left(std::move(leftSamples)), right(std::move(rightSamples))
    {
    }
    std::size_t frames() const { return left.size(); }
};

using Setting = std::pair<int32_t, float>;

// Parameter indices of Ambermill2.
enum Index : int32_t {
    kProcess = 0,
    kMode = 1,
    kMonoStereo = 2,
    kLink = 3,
    kDrive = 4,
    kKnee = 5,
    kSpeed = 6,
    kRelease = 7,
    kHighAdjust = 8,
    kLowAdjust = 9,
    kHighFreq = 10,
    kLowFreq = 11,
    kMix = 12,
    kCeiling = 13,
    kOutput = 14,
    kLowSat = 15,
    kMidSat = 16,
    kHighSat = 17,
    kLowRel = 18,
    kMidRel = 19,
    kHighRel = 20,
    kMeters = 21,
    kMeterType = 22,
    kFineTune = 24,
    kFat = 26,
    kLong = 27,
    kAuto = 28,
    kBrickWall = 29,
    kMonoSource = 30,
    kVuIntegration = 43,
    kVuReference = 44,
    kPpmIntegration = 45,
    kPpmReturn = 46,
    kOverIndicator = 47,
};

// Every control that shapes the signal at a plain middle position: unity
// drive, adjust, saturation and output, the ceiling at 0 dB, full wet, the
// stereo linked single-band kernel, " FAT ", " Long ", " Auto " and
// " BrickWall " off.
inline const std::vector<Setting> kNeutralSettings{
    {kFineTune, 1.0f},  {kProcess, 1.0f},    {kMode, 0.0f},    {kMonoStereo, 1.0f}, {kLink, 1.0f},
    {kDrive, 0.5f},     {kKnee, 0.1f},       {kSpeed, 0.5f},   {kRelease, 0.5f},    {kHighAdjust, 0.5f},
    {kLowAdjust, 0.5f}, {kHighFreq, 0.5f},   {kLowFreq, 0.5f}, {kMix, 1.0f},        {kCeiling, 0.5f},
    {kOutput, 0.5f},    {kLowSat, 0.5f},     {kMidSat, 0.5f},  {kHighSat, 0.5f},    {kLowRel, 0.5f},
    {kMidRel, 0.5f},    {kHighRel, 0.5f},    {kFat, 0.0f},     {kLong, 0.0f},       {kAuto, 0.0f},
    {kBrickWall, 0.0f}, {kMonoSource, 0.0f},
};

// The host's answer to "is pin 2 connected" (0 means connected); the
// tests of the channel binding change it.
inline intptr_t secondPinAnswer = 0;

inline intptr_t pinAwareHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    if (opcode == vst::audioMasterVersion)
        return 2400;
    if (opcode == vst::audioMasterPinConnected)
        return secondPinAnswer;
    return 0;
}

// An edition like the first one where the signal path is concerned: rings a
// quarter of the size, no oversampling, latency N - 1, and the mono
// kernels' passed channel without the output gain. The engine is told all
// of it through the edition, which is what these tests check.
inline const Edition& withoutOversampling()
{
    static const Edition edition = [] {
        Edition copy = ambermill2Edition();
        copy.ringSizeBelow50kHz = 128;
        copy.latencyBeyondRing = -1;
        copy.hasOversampling = false;
        copy.passedChannelTakesOutputGain = false;
        return copy;
    }();
    return edition;
}

class SignalPathTest : public Ambermill2ControlTest {
protected:
    void SetUp() override
    {
        Ambermill2ControlTest::SetUp();
        secondPinAnswer = 0;
    }

    // The neutral settings, then `settings`, then resume, as a host starts.
    ProbeAmbermill& prepare(float rate, const std::vector<Setting>& settings = {},
                            const Edition* edition = nullptr)
    {
        effect = edition != nullptr ? std::make_unique<ProbeAmbermill>(pinAwareHost, *edition)
                                    : std::make_unique<ProbeAmbermill>(pinAwareHost);
        effect->setSampleRate(rate);
        for (const Setting& setting : kNeutralSettings)
            effect->setParameter(setting.first, setting.second);
        for (const Setting& setting : settings)
            effect->setParameter(setting.first, setting.second);
        effect->resume();
        return *effect;
    }
};

// Through the double-precision call in blocks of blockSize.
inline Stereo render(Ambermill& am, const Stereo& input, int32_t blockSize = 512)
{
    Stereo output(input.frames());
    std::vector<double> inLeft(input.left), inRight(input.right);
    for (std::size_t start = 0; start < input.frames(); start += static_cast<std::size_t>(blockSize)) {
        const auto count = std::min(static_cast<std::size_t>(blockSize), input.frames() - start);
        double* inputs[2] = {inLeft.data() + start, inRight.data() + start};
        double* outputs[2] = {output.left.data() + start, output.right.data() + start};
        am.processDoubleReplacing(inputs, outputs, static_cast<int32_t>(count));
    }
    return output;
}

inline std::vector<double> sine(std::size_t frames, double amplitude, double frequencyHz, double rateHz)
{
    std::vector<double> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] =
            amplitude * std::sin(2.0 * std::numbers::pi * frequencyHz * static_cast<double>(i) / rateHz);
    return samples;
}

// Deterministic noise with bursts, loud enough to drive every detector.
inline std::vector<double> burstyNoise(std::size_t frames, double rateHz, uint32_t seed, double level = 1.0)
{
    std::vector<double> samples(frames);
    uint32_t state = seed;
    for (std::size_t i = 0; i < frames; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double noise = static_cast<double>(state) / 2147483648.0 - 1.0;
        const double since = std::fmod(static_cast<double>(i), 0.1 * rateHz);
        const double burst = std::exp(-since / (0.01 * rateHz));
        const double thump = 0.6 * std::exp(-since / (0.05 * rateHz)) *
                             std::sin(2.0 * std::numbers::pi * 60.0 * since / rateHz);
        samples[i] = level * ((0.15 + 0.8 * burst) * noise + thump);
    }
    return samples;
}

inline double peakOf(const std::vector<double>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    double peak = 0.0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

inline std::size_t indexOfPeak(const std::vector<double>& samples)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > std::abs(samples[best]))
            best = i;
    }
    return best;
}

inline double largestDifference(const std::vector<double>& a, const std::vector<double>& b,
                                std::size_t from = 0)
{
    double largest = 0.0;
    for (std::size_t i = from; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

}  // namespace qel::test
