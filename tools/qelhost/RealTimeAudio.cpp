/*
 * Feeds a plug-in on a worker thread, one 512-frame block at a time, paced to wall-clock time at
 * the plug-in's rate. start() stops any running thread, stores the input, sizes one buffer per
 * input and output pin, then launches run(). run() fills the inputs from the looped file or the
 * generator, calls processReplacing and sleeps until the block's deadline, until stop() sets the
 * flag and joins.
 */
#include "tools/qelhost/RealTimeAudio.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace qel {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A plug-in may claim any pin count; more than this is not worth feeding.
constexpr int32_t kMostChannels = 64;

}  // namespace

void RealTimeAudio::start(PluginHost& plugin, std::vector<float> interleaved, int32_t channels)
{
    // Joined first, because a running thread still reads source and the buffers that are
    // reassigned below.
    stop();
    source = std::move(interleaved);
    sourceChannels = channels > 0 ? channels : 0;
    sourcePosition = 0;
    const vst::AEffect* effect = plugin.effect();
    const int32_t inputCount = std::clamp(effect != nullptr ? effect->numInputs : 0, 0, kMostChannels);
    const int32_t outputCount = std::clamp(effect != nullptr ? effect->numOutputs : 0, 0, kMostChannels);
    inputs.assign(static_cast<size_t>(inputCount), std::vector<float>(kBlockSize, 0.0f));
    outputs.assign(static_cast<size_t>(outputCount), std::vector<float>(kBlockSize, 0.0f));
    stopping.store(false);
    // The plug-in is captured by reference, so it must stay open until stop() returns.
    thread = std::thread([this, &plugin] { run(plugin); });
}

void RealTimeAudio::stop()
{
    if (!thread.joinable())
        return;
    // The loop checks the flag once per block, so the join waits for at most one block.
    stopping.store(true);
    thread.join();
}

// A tone whose level swells and falls every two seconds over a little
// noise, so level meters and gain reduction both move.
void RealTimeAudio::fillGenerated(int64_t firstFrame, float rate)
{
    uint32_t noise = static_cast<uint32_t>(firstFrame) * 2654435761u + 1u;
    for (int32_t frame = 0; frame < kBlockSize; ++frame) {
        const double time = static_cast<double>(firstFrame + frame) / rate;
        // swell runs from 0 to 1 and back every two seconds, moving the level from -30 dB to -3
        // dB, about 0.03 to 0.71 linear.
        const double swell = 0.5 - 0.5 * std::cos(2.0 * kPi * time / 2.0);
        const double level = std::pow(10.0, (-30.0 + 27.0 * swell) / 20.0);
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits of the step are scaled into [0,1), centred and scaled, giving hiss
        // within about plus or minus 0.01.
        const double hiss = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.02;
        for (size_t channel = 0; channel < inputs.size(); ++channel) {
            const double tone =
                std::sin(2.0 * kPi * (220.0 + 110.0 * static_cast<double>(channel % 2)) * time);
            inputs[channel][static_cast<size_t>(frame)] = static_cast<float>(level * tone + hiss);
        }
    }
}

void RealTimeAudio::fillFromFile()
{
    const int64_t frames = static_cast<int64_t>(source.size()) / sourceChannels;
    for (int32_t frame = 0; frame < kBlockSize; ++frame) {
        if (sourcePosition >= frames)
            sourcePosition = 0;
        for (size_t channel = 0; channel < inputs.size(); ++channel) {
            // A mono file feeds every input pin, and a stereo file repeats its two channels across
            // any extra pins.
            const auto fileChannel = static_cast<int64_t>(channel) % sourceChannels;
            inputs[channel][static_cast<size_t>(frame)] =
                source[static_cast<size_t>(sourcePosition * sourceChannels + fileChannel)];
        }
        ++sourcePosition;
    }
}

void RealTimeAudio::run(PluginHost& plugin)
{
    using Clock = std::chrono::steady_clock;
    const float rate = plugin.sampleRate() > 0.0f ? plugin.sampleRate() : 44100.0f;
    const auto blockDuration = std::chrono::duration<double>(kBlockSize / static_cast<double>(rate));
    std::vector<float*> inputPointers;
    std::vector<float*> outputPointers;
    for (auto& channel : inputs)
        inputPointers.push_back(channel.data());
    for (auto& channel : outputs)
        outputPointers.push_back(channel.data());
    // Requires at least one whole frame, so fillFromFile never divides by zero or reads an empty
    // file.
    const bool fromFile = sourceChannels > 0 && source.size() >= static_cast<size_t>(sourceChannels);
    const auto start = Clock::now();
    int64_t frame = 0;
    while (!stopping.load()) {
        if (fromFile)
            fillFromFile();
        else
            fillGenerated(frame, rate);
        plugin.processReplacing(inputPointers.data(), outputPointers.data(), kBlockSize);
        frame += kBlockSize;
        // Deadlines count from the start, not from the last wake-up, so sleep overshoot does not
        // add up. At 44100 Hz a block lasts about 11.6 ms.
        const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                     blockDuration * static_cast<double>(frame / kBlockSize));
        std::this_thread::sleep_until(due);
    }
}

}  // namespace qel
