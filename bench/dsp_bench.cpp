// Cost of the per-channel building blocks on one 64-sample sub-block, the unit the engines work
// in: the oversampler's filters per channel and for both channels of a stereo stage at once, its
// plain-delay twin, and the biquad section.
#include "dsp/BiquadFilter.h"
#include "dsp/Oversampler2x.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace {

// The unit the engines work in.
constexpr int subBlock = 64;

std::array<double, 2 * subBlock> testSignal()
{
    // Twice the sub-block, because upsampling writes 2 x 64 samples into the same buffer. Only the
    // first half gets the sine, 0.5·sin(0.05·i); the second half stays zero.
    std::array<double, 2 * subBlock> samples{};
    for (int i = 0; i < subBlock; ++i) {
        samples[i] = 0.5 * std::sin(0.05 * i);
    }
    return samples;
}

void upsample(benchmark::State& state)
{
    qel::Oversampler2x oversampler;
    const auto input = testSignal();
    std::array<double, 2 * subBlock> buffer{};
    for (auto _ : state) {
        // The buffer is refilled each pass because the oversampler works in place. Otherwise each
        // pass would filter the previous output, and the copy's cost is timed too.
        buffer = input;
        oversampler.upsample(buffer.data(), subBlock);
        benchmark::DoNotOptimize(buffer.data());
    }
    // Items count input-rate samples (64) here and in the downsample cases, so the rates compare.
    state.SetItemsProcessed(state.iterations() * subBlock);
}
BENCHMARK(upsample);

void downsample(benchmark::State& state)
{
    qel::Oversampler2x oversampler;
    const auto input = testSignal();
    std::array<double, 2 * subBlock> buffer{};
    for (auto _ : state) {
        buffer = input;
        // 128 samples go in and 64 come out. The input is the 64-sample sine followed by 64 zeros.
        oversampler.downsample(buffer.data(), 2 * subBlock);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * subBlock);
}
BENCHMARK(downsample);

// Both channels in one call each way, as the engines run " FAT ": items are stereo frames.
void upsampleStereo(benchmark::State& state)
{
    // Each channel needs its own oversampler, since each one keeps its own filter history.
    qel::Oversampler2x left;
    qel::Oversampler2x right;
    const auto input = testSignal();
    std::array<double, 2 * subBlock> leftBuffer{};
    std::array<double, 2 * subBlock> rightBuffer{};
    for (auto _ : state) {
        leftBuffer = input;
        rightBuffer = input;
        // Both channels get the same signal.
        qel::Oversampler2x::upsampleStereo(left, right, leftBuffer.data(), rightBuffer.data(), subBlock);
        benchmark::DoNotOptimize(leftBuffer.data());
        benchmark::DoNotOptimize(rightBuffer.data());
    }
    state.SetItemsProcessed(state.iterations() * subBlock);
}
BENCHMARK(upsampleStereo);

void downsampleStereo(benchmark::State& state)
{
    qel::Oversampler2x left;
    qel::Oversampler2x right;
    const auto input = testSignal();
    std::array<double, 2 * subBlock> leftBuffer{};
    std::array<double, 2 * subBlock> rightBuffer{};
    for (auto _ : state) {
        leftBuffer = input;
        rightBuffer = input;
        qel::Oversampler2x::downsampleStereo(left, right, leftBuffer.data(), rightBuffer.data(),
                                             2 * subBlock);
        benchmark::DoNotOptimize(leftBuffer.data());
        benchmark::DoNotOptimize(rightBuffer.data());
    }
    state.SetItemsProcessed(state.iterations() * subBlock);
}
BENCHMARK(downsampleStereo);

void plainDelays(benchmark::State& state)
{
    qel::Oversampler2x oversampler;
    const auto input = testSignal();
    std::array<double, 2 * subBlock> buffer{};
    for (auto _ : state) {
        buffer = input;
        // The delay-only path: input then output, with no filtering.
        oversampler.delayInput(buffer.data(), subBlock);
        oversampler.delayOutput(buffer.data(), subBlock);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * subBlock);
}
BENCHMARK(plainDelays);

void biquadSection(benchmark::State& state)
{
    qel::BiquadFilter filter(44100.0, 200.0, 0.5);
    const auto input = testSignal();
    for (auto _ : state) {
        // The outputs are summed so the filter's work is used. The filter's state carries over
        // from pass to pass.
        double sum = 0.0;
        for (int i = 0; i < subBlock; ++i) {
            sum += filter.processSample(input[i]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * subBlock);
}
BENCHMARK(biquadSection);

}  // namespace
