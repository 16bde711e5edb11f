// Block sizes and buffer layouts as hosts send them. The engine works in
// sub-blocks of at most 64 samples, so how the host cuts the stream must not
// change a single output sample: one block of 150 equals blocks of 64, 64
// and 22, and any mix of sizes from 0 to 100000 equals blocks of 64. In-place
// and shared buffers, a missing right input or output, and null buffer
// arrays are handled as the channel-binding rule says, never by crashing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "RealtimeHarness.h"

namespace qel::test {
namespace {

class BlockSizeTest : public ::testing::TestWithParam<ProductPath> {
protected:
    std::unique_ptr<CPresetSystemEffect> fresh()
    {
        return preparedEffect(*GetParam().product, *GetParam().path);
    }

    ScopedSettingsFolder settings;
};

// Index of the first frame where the two differ, or -1.
template <typename Sample>
std::ptrdiff_t firstDifference(const StereoSignal<Sample>& a, const StereoSignal<Sample>& b)
{
    for (std::size_t frame = 0; frame < std::min(a.frames(), b.frames()); ++frame) {
        if (a.left[frame] != b.left[frame] || a.right[frame] != b.right[frame])
            return static_cast<std::ptrdiff_t>(frame);
    }
    return a.frames() == b.frames() ? -1 : static_cast<std::ptrdiff_t>(std::min(a.frames(), b.frames()));
}

TEST_P(BlockSizeTest, HowTheHostCutsTheStreamChangesNoSample)
{
    const StereoSignal<float> input = noiseWithTransients(120000);
    const std::array<int32_t, 1> sixtyFour{64};
    const StereoSignal<float> reference = render(*fresh(), input, std::span<const int32_t>(sixtyFour));

    const std::vector<std::vector<int32_t>> cuts{
        {150}, {64, 64, 22}, {0, 1, 2, 63, 65, 511, 0, 4097}, {100000, 7}, {333, 1, 1, 1, 20000},
    };
    for (const std::vector<int32_t>& cut : cuts) {
        const StereoSignal<float> output = render(*fresh(), input, std::span<const int32_t>(cut));
        EXPECT_EQ(firstDifference(output, reference), -1) << "blocks starting with " << cut.front();
    }

    // The double-precision call cuts the same way.
    const StereoSignal<double> wideInput = widened(input);
    const StereoSignal<double> wideReference =
        render(*fresh(), wideInput, std::span<const int32_t>(sixtyFour));
    const std::array<int32_t, 3> odd{150, 1, 4095};
    EXPECT_EQ(firstDifference(render(*fresh(), wideInput, std::span<const int32_t>(odd)), wideReference), -1);
}

enum class Layout {
    InPlace,          // outputs are the input buffers
    Crossed,          // left output into the right input's buffer and back
    OneBuffer,        // all four pointers the same buffer, as a mono host may send
    RightInputNull,   // inputs[1] null: the left input feeds both channels
    RightOutputNull,  // outputs[1] null: the one output gets the right-hand result
};

// Runs input through effect in blocks of 512 with the pointers laid out as
// layout says; answers what the left and right output roles received.
StereoSignal<float> renderLaidOut(CPresetSystemEffect& effect, const StereoSignal<float>& input,
                                  Layout layout)
{
    constexpr std::size_t kBlock = 512;
    StereoSignal<float> result{std::vector<float>(input.frames()), std::vector<float>(input.frames())};
    std::vector<float> left(kBlock), right(kBlock), spare(kBlock);
    for (std::size_t start = 0; start < input.frames(); start += kBlock) {
        const std::size_t count = std::min(kBlock, input.frames() - start);
        std::copy_n(input.left.begin() + start, count, left.begin());
        std::copy_n(input.right.begin() + start, count, right.begin());
        float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {left.data(), right.data()};
        float* leftResult = left.data();
        float* rightResult = right.data();
        switch (layout) {
        case Layout::InPlace:
            break;
        case Layout::Crossed:
            outputs[0] = right.data();
            outputs[1] = left.data();
            leftResult = right.data();
            rightResult = left.data();
            break;
        case Layout::OneBuffer:
            inputs[1] = outputs[0] = outputs[1] = left.data();
            rightResult = left.data();
            break;
        case Layout::RightInputNull:
            inputs[1] = nullptr;
            outputs[0] = spare.data();
            outputs[1] = right.data();
            leftResult = spare.data();
            break;
        case Layout::RightOutputNull:
            outputs[0] = spare.data();
            outputs[1] = nullptr;
            leftResult = spare.data();
            rightResult = spare.data();
            break;
        }
        effect.processReplacing(inputs, outputs, static_cast<int32_t>(count));
        std::copy_n(leftResult, count, result.left.begin() + start);
        std::copy_n(rightResult, count, result.right.begin() + start);
    }
    return result;
}

TEST_P(BlockSizeTest, InPlaceSharedAndMissingBuffersFollowTheChannelBinding)
{
    const StereoSignal<float> input = noiseWithTransients(20000);
    const std::array<int32_t, 1> blocks{512};
    const StereoSignal<float> reference = render(*fresh(), input, std::span<const int32_t>(blocks));
    const StereoSignal<float> leftTwice{input.left, input.left};
    const StereoSignal<float> leftTwiceReference =
        render(*fresh(), leftTwice, std::span<const int32_t>(blocks));

    EXPECT_EQ(firstDifference(renderLaidOut(*fresh(), input, Layout::InPlace), reference), -1) << "in place";
    EXPECT_EQ(firstDifference(renderLaidOut(*fresh(), input, Layout::Crossed), reference), -1) << "crossed";
    // A product that switches to its mono kernel for a host with one input
    // hears a missing right input the same way; the others read the left
    // input twice and stay stereo.
    StereoSignal<float> missingRightReference = leftTwiceReference;
    if (GetParam().product->announceOneInput != nullptr) {
        std::unique_ptr<CPresetSystemEffect> oneInput = fresh();
        GetParam().product->announceOneInput(*oneInput);
        missingRightReference = render(*oneInput, leftTwice, std::span<const int32_t>(blocks));
    }
    EXPECT_EQ(firstDifference(renderLaidOut(*fresh(), input, Layout::RightInputNull), missingRightReference),
              -1)
        << "right input null";

    const StereoSignal<float> rightOnly{reference.right, reference.right};
    EXPECT_EQ(firstDifference(renderLaidOut(*fresh(), input, Layout::RightOutputNull), rightOnly), -1)
        << "right output null";
    const StereoSignal<float> sharedReference{leftTwiceReference.right, leftTwiceReference.right};
    EXPECT_EQ(firstDifference(renderLaidOut(*fresh(), leftTwice, Layout::OneBuffer), sharedReference), -1)
        << "one buffer for everything";
}

TEST_P(BlockSizeTest, EmptyBlocksAndNullArraysAreHarmless)
{
    std::unique_ptr<CPresetSystemEffect> effect = fresh();
    std::vector<float> left(256, 0.5f), right(256, -0.5f);
    std::vector<float> outLeft(256, 123.0f), outRight(256, 123.0f);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};

    // Nothing to process writes nothing.
    effect->processReplacing(inputs, outputs, 0);
    effect->processReplacing(inputs, outputs, -7);
    effect->processReplacing(nullptr, nullptr, 0);
    EXPECT_TRUE(std::all_of(outLeft.begin(), outLeft.end(), [](float v) { return v == 123.0f; }));
    EXPECT_TRUE(std::all_of(outRight.begin(), outRight.end(), [](float v) { return v == 123.0f; }));

    // Null arrays and null channels do not crash, and whatever is written is
    // a number.
    effect->processReplacing(inputs, nullptr, 256);
    effect->processReplacing(nullptr, outputs, 256);
    EXPECT_EQ(firstNonFinite(std::span<const float>(outLeft)), -1);
    EXPECT_EQ(firstNonFinite(std::span<const float>(outRight)), -1);
    float* noLeftInput[2] = {nullptr, right.data()};
    effect->processReplacing(noLeftInput, outputs, 256);
    EXPECT_EQ(firstNonFinite(std::span<const float>(outLeft)), -1);
    float* noLeftOutput[2] = {nullptr, outRight.data()};
    effect->processReplacing(inputs, noLeftOutput, 256);
    float* noChannels[2] = {nullptr, nullptr};
    effect->processReplacing(noChannels, noChannels, 256);
    double* noWideChannels[2] = {nullptr, nullptr};
    effect->processDoubleReplacing(noWideChannels, noWideChannels, 256);
    effect->processDoubleReplacing(nullptr, nullptr, 256);

    // And the plug-in still processes normally afterwards.
    const StereoSignal<float> input = noiseWithTransients(8192);
    const std::array<int32_t, 1> blocks{512};
    const StereoSignal<float> output = render(*effect, input, std::span<const int32_t>(blocks));
    EXPECT_EQ(firstNonFinite(std::span<const float>(output.left)), -1);
    EXPECT_EQ(firstNonFinite(std::span<const float>(output.right)), -1);
    const float peak = std::max(*std::max_element(output.left.begin(), output.left.end()),
                                *std::max_element(output.right.begin(), output.right.end()));
    EXPECT_GT(peak, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Paths, BlockSizeTest, ::testing::ValuesIn(allProductPaths()), productPathName);

}  // namespace
}  // namespace qel::test
