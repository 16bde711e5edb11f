// Cost of each Ambermill2 kernel path on one 512-sample stereo block, the
// engine driven directly (no host, no dlopen): single-band and multiband,
// mono, stereo unlinked and linked, with " FAT " off and on, the heaviest
// path also with " BrickWall ", and the pass-through. The signal is stereo
// noise with transients, so the detectors and gain computers have work.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ambermill2/Ambermill.h"
#include "ambermill2/Ambermill2Parameters.h"

namespace {

constexpr int32_t kBlockSize = 512;
constexpr float kSampleRate = 44100.0f;
// Blocks of signal cycled through, so the kernels do not see one block
// over and over.
constexpr int32_t kSignalBlocks = 64;
constexpr double kPi = 3.14159265358979323846;

int32_t indexOf(qel::ParameterRole role)
{
    for (const qel::ParameterRow& row : qel::kAmbermill2Parameters) {
        if (row.role == role)
            return row.index;
    }
    return -1;
}

intptr_t stubHost(qel::vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    // A usable host, with every pin connected (0 answers "connected").
    return opcode == qel::vst::audioMasterVersion ? 2400 : 0;
}

struct KernelPath {
    bool processOn;
    bool multiBand;
    bool stereo;
    bool linked;
    bool fat;
    bool brickWall;
};

std::vector<float> noiseWithTransients(uint32_t seed)
{
    std::vector<float> samples(static_cast<std::size_t>(kBlockSize * kSignalBlocks));
    uint32_t state = seed;
    const double spacing = 0.25 * kSampleRate;
    for (std::size_t frame = 0; frame < samples.size(); ++frame) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double noise = static_cast<double>(state) / 2147483648.0 - 1.0;
        const double since = std::fmod(static_cast<double>(frame), spacing);
        const double burst = 0.8 * std::exp(-since / (0.008 * kSampleRate));
        const double thump =
            0.5 * std::exp(-since / (0.06 * kSampleRate)) * std::sin(2.0 * kPi * 70.0 * since / kSampleRate);
        samples[frame] = static_cast<float>(std::clamp((0.1 + burst) * noise + thump, -1.0, 1.0));
    }
    return samples;
}

void processBlocks(benchmark::State& state, KernelPath path)
{
    auto effect = std::make_unique<qel::Ambermill>(&stubHost);
    effect->setSampleRate(kSampleRate);
    effect->setBlockSize(kBlockSize);
    using qel::ParameterRole;
    effect->setParameter(indexOf(ParameterRole::Process), path.processOn ? 1.0f : 0.0f);
    effect->setParameter(indexOf(ParameterRole::Mode), path.multiBand ? 1.0f : 0.0f);
    effect->setParameter(indexOf(ParameterRole::MonoStereo), path.stereo ? 1.0f : 0.0f);
    effect->setParameter(indexOf(ParameterRole::MonoSource), 0.0f);
    effect->setParameter(indexOf(ParameterRole::Link), path.linked ? 1.0f : 0.0f);
    effect->setParameter(indexOf(ParameterRole::Fat), path.fat ? 1.0f : 0.0f);
    effect->setParameter(indexOf(ParameterRole::BrickWall), path.brickWall ? 1.0f : 0.0f);
    effect->resume();

    std::vector<float> left = noiseWithTransients(0x9E3779B9u);
    std::vector<float> right = noiseWithTransients(0x7F4A7C15u);
    std::vector<float> outLeft(kBlockSize);
    std::vector<float> outRight(kBlockSize);
    std::array<float*, 2> outputs{outLeft.data(), outRight.data()};
    int32_t block = 0;
    for (auto _ : state) {
        std::array<float*, 2> inputs{left.data() + block * kBlockSize, right.data() + block * kBlockSize};
        effect->processReplacing(inputs.data(), outputs.data(), kBlockSize);
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::DoNotOptimize(outRight.data());
        benchmark::ClobberMemory();
        block = (block + 1) % kSignalBlocks;
    }
    effect->suspend();
    state.SetItemsProcessed(state.iterations() * kBlockSize);
    // Time per stereo frame, comparable with the ns per frame of `qelhost bench`.
    state.counters["time_per_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kBlockSize),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// {process, multiband, stereo, linked, FAT, BrickWall}
BENCHMARK_CAPTURE(processBlocks, passThrough, KernelPath{false, false, true, true, false, false});
BENCHMARK_CAPTURE(processBlocks, monoSingleBand, KernelPath{true, false, false, false, false, false});
BENCHMARK_CAPTURE(processBlocks, stereoUnlinkedSingleBand,
                  KernelPath{true, false, true, false, false, false});
BENCHMARK_CAPTURE(processBlocks, stereoLinkedSingleBand, KernelPath{true, false, true, true, false, false});
BENCHMARK_CAPTURE(processBlocks, stereoLinkedSingleBandFat, KernelPath{true, false, true, true, true, false});
BENCHMARK_CAPTURE(processBlocks, monoMultiBand, KernelPath{true, true, false, false, false, false});
BENCHMARK_CAPTURE(processBlocks, stereoUnlinkedMultiBand, KernelPath{true, true, true, false, false, false});
BENCHMARK_CAPTURE(processBlocks, stereoLinkedMultiBand, KernelPath{true, true, true, true, false, false});
BENCHMARK_CAPTURE(processBlocks, stereoLinkedMultiBandFat, KernelPath{true, true, true, true, true, false});
BENCHMARK_CAPTURE(processBlocks, stereoLinkedMultiBandFatBrickWall,
                  KernelPath{true, true, true, true, true, true});

}  // namespace

// The engine reads and writes per-user settings; a benchmark run must not
// change the user's, so it gets a folder of its own.
int main(int argc, char** argv)
{
    char pattern[] = "/tmp/qel-kernel-bench-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (folder != nullptr)
        setenv("XDG_CONFIG_HOME", folder, 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (folder != nullptr)
        std::filesystem::remove_all(folder);
    return 0;
}
