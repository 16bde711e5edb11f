// Denormal numbers and non-finite input. With flush-to-zero and
// denormals-are-zero off (the processor's default, which many hosts keep), a
// minute of silence after loud audio must leave no subnormal number in any
// output sample or, where the engine lets us look, in any state of the
// recursions: subnormals cost a hundred times the time of a normal number.
// NaN and infinite input samples count as silence, so one bad sample from a
// host never silences the plug-in until its next reset.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <cmath>
#include <limits>
#include <vector>

#include "RealtimeHarness.h"

namespace qel::test {
namespace {

constexpr unsigned kFlushToZero = 0x8000;
constexpr unsigned kDenormalsAreZero = 0x0040;

class DenormalTest : public ::testing::TestWithParam<ProductPath> {
protected:
    void SetUp() override
    {
        savedControl = _mm_getcsr();
        _mm_setcsr(savedControl & ~(kFlushToZero | kDenormalsAreZero));
    }
    void TearDown() override { _mm_setcsr(savedControl); }

    ScopedSettingsFolder settings;
    unsigned savedControl = 0;
};

template <typename Sample> struct SubnormalCount {
    int64_t count = 0;
    int64_t firstFrame = -1;

    void check(std::span<const Sample> samples, int64_t startFrame)
    {
        for (std::size_t position = 0; position < samples.size(); ++position) {
            if (std::fpclassify(samples[position]) == FP_SUBNORMAL) {
                if (firstFrame < 0)
                    firstFrame = startFrame + static_cast<int64_t>(position);
                ++count;
            }
        }
    }
};

TEST_P(DenormalTest, AMinuteOfSilenceAfterLoudAudioLeavesNoSubnormal)
{
    const RealtimeProduct& product = *GetParam().product;
    std::unique_ptr<CPresetSystemEffect> effect = preparedEffect(product, *GetParam().path);
    if (product.openEditor != nullptr)
        product.openEditor(*effect);

    constexpr int32_t kBlock = 512;
    // Loud audio first, so every recursion holds a value that silence then
    // lets decay through the subnormal range.
    const StereoSignal<double> loud = widened(noiseWithTransients(static_cast<std::size_t>(kTestRate / 2)));
    const std::array<int32_t, 1> blocks{kBlock};
    render(*effect, loud, blocks);

    std::vector<double> silence(kBlock, 0.0);
    std::vector<double> outLeft(kBlock), outRight(kBlock);
    SubnormalCount<double> wide;
    const int64_t minute = static_cast<int64_t>(60 * kTestRate);
    for (int64_t frame = 0; frame < minute; frame += kBlock) {
        double* inputs[2] = {silence.data(), silence.data()};
        double* outputs[2] = {outLeft.data(), outRight.data()};
        effect->processDoubleReplacing(inputs, outputs, kBlock);
        wide.check(std::span<const double>(outLeft), frame);
        wide.check(std::span<const double>(outRight), frame);
    }
    EXPECT_EQ(wide.count, 0) << "first subnormal output at frame " << wide.firstFrame;
    if (product.countSubnormalState != nullptr) {
        EXPECT_EQ(product.countSubnormalState(*effect), 0) << "subnormal numbers in the engine's state";
    }

    // And after it, through the single-precision call.
    std::vector<float> narrowSilence(kBlock, 0.0f);
    std::vector<float> narrowLeft(kBlock), narrowRight(kBlock);
    SubnormalCount<float> narrow;
    for (int64_t frame = 0; frame < static_cast<int64_t>(kTestRate); frame += kBlock) {
        float* inputs[2] = {narrowSilence.data(), narrowSilence.data()};
        float* outputs[2] = {narrowLeft.data(), narrowRight.data()};
        effect->processReplacing(inputs, outputs, kBlock);
        narrow.check(std::span<const float>(narrowLeft), frame);
        narrow.check(std::span<const float>(narrowRight), frame);
    }
    EXPECT_EQ(narrow.count, 0) << "first subnormal output at frame " << narrow.firstFrame;
}

// A second of audio with a burst of bad samples (NaN on the left, infinities
// on the right, NaN on both at its end) against the same audio with zeros in
// their place, each through a fresh instance.
template <typename Sample> void checkNonFiniteInputCountsAsZero(const ProductPath& productPath)
{
    const StereoSignal<Sample> clean = [] {
        StereoSignal<float> narrow = noiseWithTransients(static_cast<std::size_t>(kTestRate));
        if constexpr (std::is_same_v<Sample, float>)
            return narrow;
        else
            return widened(narrow);
    }();
    constexpr std::size_t kBurstStart = 10000;
    constexpr std::size_t kBurstEnd = 11500;
    StereoSignal<Sample> poisoned = clean;
    StereoSignal<Sample> zeroed = clean;
    for (std::size_t frame = kBurstStart; frame < kBurstEnd; ++frame) {
        poisoned.left[frame] = std::numeric_limits<Sample>::quiet_NaN();
        poisoned.right[frame] = (frame % 2 == 0 ? 1 : -1) * std::numeric_limits<Sample>::infinity();
        if (frame + 100 >= kBurstEnd)
            poisoned.right[frame] = std::numeric_limits<Sample>::quiet_NaN();
        zeroed.left[frame] = 0;
        zeroed.right[frame] = 0;
    }

    const std::array<int32_t, 3> blocks{256, 100, 1000};
    std::unique_ptr<CPresetSystemEffect> hit = preparedEffect(*productPath.product, *productPath.path);
    const StereoSignal<Sample> fromPoisoned = render(*hit, poisoned, blocks);
    std::unique_ptr<CPresetSystemEffect> spared = preparedEffect(*productPath.product, *productPath.path);
    const StereoSignal<Sample> fromZeroed = render(*spared, zeroed, blocks);

    EXPECT_EQ(firstNonFinite(std::span<const Sample>(fromPoisoned.left)), -1);
    EXPECT_EQ(firstNonFinite(std::span<const Sample>(fromPoisoned.right)), -1);

    // The plug-in keeps working: the audio after the burst comes out.
    double tailPeak = 0.0;
    for (std::size_t frame = kBurstEnd + 4096; frame < clean.frames(); ++frame)
        tailPeak = std::max({tailPeak, std::fabs(double(fromPoisoned.left[frame])),
                             std::fabs(double(fromPoisoned.right[frame]))});
    EXPECT_GT(tailPeak, 0.01);

    // Exactly as if the bad samples had been silence.
    std::size_t mismatches = 0;
    std::size_t firstMismatch = 0;
    for (std::size_t frame = 0; frame < clean.frames(); ++frame) {
        const bool same =
            std::fabs(double(fromPoisoned.left[frame]) - double(fromZeroed.left[frame])) <= 1e-7 &&
            std::fabs(double(fromPoisoned.right[frame]) - double(fromZeroed.right[frame])) <= 1e-7;
        if (!same && mismatches++ == 0)
            firstMismatch = frame;
    }
    EXPECT_EQ(mismatches, 0u) << "first difference at frame " << firstMismatch;
}

TEST_P(DenormalTest, NonFiniteSinglePrecisionInputCountsAsZero)
{
    checkNonFiniteInputCountsAsZero<float>(GetParam());
}
TEST_P(DenormalTest, NonFiniteDoublePrecisionInputCountsAsZero)
{
    checkNonFiniteInputCountsAsZero<double>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Paths, DenormalTest, ::testing::ValuesIn(allProductPaths()), productPathName);

}  // namespace
}  // namespace qel::test
