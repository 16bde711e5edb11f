// The audio thread must never allocate, free, lock or call the system: a
// long run of every kernel path at several rates, with every parameter,
// preset and sample rate changed between the process calls, counts the heap
// and system calls made inside those calls and expects none. Set-parameter
// of the host-visible parameters is held to the same rule, since hosts call
// it from the audio thread to play back automation.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "AllocationCounter.h"
#include "RealtimeHarness.h"

namespace qel::test {
namespace {

// The counter must see what the plug-in libraries do, or every test below
// passes for nothing.
TEST(AllocationCounterTest, SeesAllocationsFreesAndSystemCallsOfTheArmedThreadOnly)
{
    AllocationCounter::reset();
    {
        ArmedAllocationCounter armed;
        void* volatile fromMalloc = malloc(16);
        free(fromMalloc);
        void* fromNew = ::operator new(32);
        ::operator delete(fromNew);
    }
    EXPECT_EQ(AllocationCounter::allocations(), 2);
    EXPECT_EQ(AllocationCounter::releases(), 2);
    EXPECT_STREQ(AllocationCounter::firstCall(), "malloc");

    AllocationCounter::reset();
    {
        ArmedAllocationCounter armed;
        EXPECT_EQ(write(-1, "", 0), -1);
    }
    EXPECT_EQ(AllocationCounter::systemCalls(), 1);

    // Disarmed, nothing counts.
    AllocationCounter::reset();
    std::vector<int> unseen(100);
    EXPECT_EQ(AllocationCounter::allocations(), 0);

    // A product's constructor allocates its engine inside the library, which
    // the counter has to see too.
    ScopedSettingsFolder settings;
    for (const RealtimeProduct& product : kRealtimeProducts) {
        AllocationCounter::reset();
        std::unique_ptr<CPresetSystemEffect> effect;
        {
            ArmedAllocationCounter armed;
            effect = product.create(&realtimeStubHost);
        }
        EXPECT_GT(AllocationCounter::allocations(), 0) << product.name;
    }
}

class NoAllocationTest : public ::testing::TestWithParam<const RealtimeProduct*> {
protected:
    ScopedSettingsFolder settings;
};

// Values every parameter is swept through between blocks.
constexpr std::array<float, 9> kSweepValues{0.0f, 1.0f, 0.5f, 0.25f, 0.75f, 0.333f, 0.667f, 0.1f, 0.9f};

void sweepEveryParameter(CPresetSystemEffect& effect, int32_t highestIndex, int32_t round)
{
    for (int32_t index = 0; index <= highestIndex; ++index)
        effect.setParameter(index,
                            kSweepValues[static_cast<std::size_t>(index + round) % kSweepValues.size()]);
}

std::string countsReport()
{
    return "allocations " + std::to_string(AllocationCounter::allocations()) + ", frees " +
           std::to_string(AllocationCounter::releases()) + ", system calls " +
           std::to_string(AllocationCounter::systemCalls()) + ", first: " + AllocationCounter::firstCall();
}

TEST_P(NoAllocationTest, ProcessingNeitherAllocatesNorCallsTheSystem)
{
    const RealtimeProduct& product = *GetParam();
    std::unique_ptr<CPresetSystemEffect> effect = product.create(&realtimeStubHost);
    if (product.openEditor != nullptr)
        product.openEditor(*effect);

    // Inputs and outputs are allocated here, disarmed: 4096 frames is the
    // largest block below.
    const StereoSignal<float> signal = noiseWithTransients(8192);
    const StereoSignal<double> wide = widened(signal);
    std::vector<float> outLeft(4096), outRight(4096);
    std::vector<double> wideOutLeft(4096), wideOutRight(4096);
    std::vector<float> inPlaceLeft(4096), inPlaceRight(4096);
    constexpr std::array<int32_t, 7> kBlockSizes{512, 1, 64, 150, 4096, 0, 333};

    AllocationCounter::reset();
    int32_t round = 0;
    int64_t framesProcessed = 0;
    for (float rate : {44100.0f, 96000.0f, 192000.0f}) {
        effect->suspend();
        effect->setSampleRate(rate);
        effect->setBlockSize(4096);
        effect->resume();
        for (const KernelPath& path : product.kernelPaths) {
            for (int32_t repeat = 0; repeat < 2; ++repeat, ++round) {
                // Control-thread work, not counted.
                sweepEveryParameter(*effect, product.highestIndex, round);
                if (round % 3 == 0)
                    effect->selectPreset(round % effect->presetCount());
                applyPath(*effect, path);

                std::size_t offset = static_cast<std::size_t>(round * 97) % 4096;
                for (int32_t frames : kBlockSizes) {
                    std::copy_n(signal.left.begin() + offset, frames, inPlaceLeft.begin());
                    std::copy_n(signal.right.begin() + offset, frames, inPlaceRight.begin());
                    float* inputs[2] = {const_cast<float*>(signal.left.data()) + offset,
                                        const_cast<float*>(signal.right.data()) + offset};
                    float* outputs[2] = {outLeft.data(), outRight.data()};
                    double* wideInputs[2] = {const_cast<double*>(wide.left.data()) + offset,
                                             const_cast<double*>(wide.right.data()) + offset};
                    double* wideOutputs[2] = {wideOutLeft.data(), wideOutRight.data()};
                    float* inPlace[2] = {inPlaceLeft.data(), inPlaceRight.data()};
                    {
                        ArmedAllocationCounter armed;
                        effect->processReplacing(inputs, outputs, frames);
                        effect->processDoubleReplacing(wideInputs, wideOutputs, frames);
                        effect->processReplacing(inPlace, inPlace, frames);
                    }
                    framesProcessed += 3 * frames;
                    offset = (offset + static_cast<std::size_t>(frames)) % 4096;
                }
            }
        }
    }
    EXPECT_GT(framesProcessed, 0);
    EXPECT_EQ(AllocationCounter::allocations(), 0) << countsReport();
    EXPECT_EQ(AllocationCounter::releases(), 0) << countsReport();
    EXPECT_EQ(AllocationCounter::systemCalls(), 0) << countsReport();
}

// Hosts play automation back from the audio thread, through set-parameter.
TEST_P(NoAllocationTest, SettingAnAutomatableParameterNeitherAllocatesNorCallsTheSystem)
{
    const RealtimeProduct& product = *GetParam();
    std::unique_ptr<CPresetSystemEffect> effect = product.create(&realtimeStubHost);
    effect->setSampleRate(kTestRate);
    effect->resume();
    const int32_t hostParameters = effect->getAeffect()->numParams;
    ASSERT_GT(hostParameters, 0);

    AllocationCounter::reset();
    for (float value : kSweepValues) {
        for (int32_t index = 0; index < hostParameters; ++index) {
            ArmedAllocationCounter armed;
            effect->setParameter(index, value);
        }
    }
    EXPECT_EQ(AllocationCounter::allocations(), 0) << countsReport();
    EXPECT_EQ(AllocationCounter::releases(), 0) << countsReport();
    EXPECT_EQ(AllocationCounter::systemCalls(), 0) << countsReport();
}

INSTANTIATE_TEST_SUITE_P(Products, NoAllocationTest, ::testing::ValuesIn(allProducts()), productName);

}  // namespace
}  // namespace qel::test
