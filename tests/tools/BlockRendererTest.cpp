// The block loop against a stand-in plug-in that delays each pin by the
// latency it reports: whatever the length, block size and latency, the
// output is the input, sample for sample and of its length.
#include "tools/qelhost/BlockRenderer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qel {
namespace {

// A pure delay of latency samples on each of its output pins, fed from the
// input pin of the same number.
class DelayingPlugin {
public:
    // Each pin gets a deque already holding latency zeros, so the first latency output samples are
    // silence and every output lags its input by exactly latency samples. With latency 2, inputs
    // a, b, c come out as 0, 0, a.
    DelayingPlugin(int32_t pins, int32_t latency) : lines(static_cast<std::size_t>(pins))
    {
        for (auto& line : lines)
            line.assign(static_cast<std::size_t>(latency), 0.0f);
    }

    // For each frame the input is pushed before the front is popped, so each deque stays latency
    // long. With latency 0 the sample just pushed is popped at once, and output equals input. The
    // pin count comes from lines, so inputs and outputs must each hold that many pointers, each to
    // at least frames samples.
    void process(float** inputs, float** outputs, int32_t frames)
    {
        ++calls;
        for (std::size_t pin = 0; pin < lines.size(); ++pin) {
            for (int32_t frame = 0; frame < frames; ++frame) {
                lines[pin].push_back(inputs[pin][frame]);
                outputs[pin][frame] = lines[pin].front();
                lines[pin].pop_front();
            }
        }
    }

    int calls = 0;

private:
    std::vector<std::deque<float>> lines;
};

// Fills frames times channels interleaved samples. Each is its index modulo 1000 over 1000, plus
// 0.001 per channel slot, so the channels of one frame differ. With two channels, index 1001 gives
// 0.001 + 0.001 = 0.002.
std::vector<float> ramp(int64_t frames, int32_t channels)
{
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    for (std::size_t index = 0; index < samples.size(); ++index)
        samples[index] =
            static_cast<float>(index % 1000) / 1000.0f + 0.001f * static_cast<float>(index % channels);
    return samples;
}

struct Rendering {
    bool ok = false;
    std::vector<float> output;
    BlockRenderer::Result result;
    std::string error;
};

Rendering render(const std::vector<float>& input, int32_t channels, int32_t block, int32_t latency,
                 const BlockRenderer::Process& process)
{
    Rendering run;
    std::size_t position = 0;
    // Copies no more samples than are left and reports whole frames. For 100 stereo frames asked
    // for 512, wanted is 1024, count is 200 and it returns 100. Once the input is used up it
    // returns 0.
    auto read = [&](float* interleaved, int64_t frames, std::string&) -> int64_t {
        const std::size_t wanted = static_cast<std::size_t>(frames * channels);
        const std::size_t count = std::min(wanted, input.size() - position);
        std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(position), count, interleaved);
        position += count;
        return static_cast<int64_t>(count) / channels;
    };
    auto write = [&](const float* interleaved, int64_t frames, std::string&) {
        run.output.insert(run.output.end(), interleaved, interleaved + frames * channels);
        return true;
    };
    BlockRenderer renderer(2, 2, channels, block);
    // The expectations below require run, given the plug-in's latency, to leave no delay in the
    // output and to add or lose no frame.
    run.ok = renderer.run(latency, read, process, write, run.result, run.error);
    return run;
}

TEST(BlockRendererTest, OutputIsTheInputWhateverTheLengthBlockAndLatency)
{
    const struct {
        int64_t frames;
        int32_t channels;
        int32_t block;
        int32_t latency;
    } cases[] = {
        {5000, 2, 512, 700},                        // latency beyond a block
        {100, 2, 512, 700},                         // file shorter than the latency
        {0, 2, 512, 63},                            // empty file
        {3001, 2, 1, 5},                            // one frame a call
        {4096, 2, 333, 0},                          // no latency, odd block
        {4096, 2, 1024, 1024}, {2500, 1, 256, 63},  // mono
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(::testing::Message()
                     << entry.frames << " frames, " << entry.channels << " channels, blocks of "
                     << entry.block << ", latency " << entry.latency);
        // A fresh plug-in for each case, so its delay lines start as zeros. It always has two
        // pins, the mono case included.
        DelayingPlugin plugin(2, entry.latency);
        const std::vector<float> input = ramp(entry.frames, entry.channels);
        const Rendering run =
            render(input, entry.channels, entry.block, entry.latency,
                   [&](float** in, float** out, int32_t frames) { plugin.process(in, out, frames); });
        ASSERT_TRUE(run.ok) << run.error;
        // Equal frame counts show the latency neither pads the end nor drops frames at the start.
        EXPECT_EQ(run.result.frames, entry.frames);
        // Exact equality holds because the delay only moves samples and never computes with them.
        EXPECT_EQ(run.output, input);
        EXPECT_EQ(run.result.nonFiniteSamples, 0);
    }
}

// A mono file feeds both input pins; output pin 1 has a buffer of its own,
// so a plug-in writing it anyway cannot spoil output 0.
TEST(BlockRendererTest, MonoFeedsBothInputPinsAndIgnoresTheSecondOutput)
{
    const std::vector<float> input = ramp(1000, 1);
    // Output 0 is filled from input pin 1, so the output matches only if the mono channel reached
    // pin 1 as well. The -99 written to pin 1 must not reach the file.
    const Rendering run = render(input, 1, 128, 0, [](float** in, float** out, int32_t frames) {
        for (int32_t frame = 0; frame < frames; ++frame) {
            out[0][frame] = in[1][frame];
            out[1][frame] = -99.0f;
        }
    });
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.output, input);
}

TEST(BlockRendererTest, NonFiniteOutputIsCountedAndWrittenAsSilence)
{
    const std::vector<float> input = ramp(300, 2);
    const Rendering run = render(input, 2, 64, 0, [](float** in, float** out, int32_t frames) {
        for (int32_t frame = 0; frame < frames; ++frame) {
            // In every block there is a NaN at frame 3 of pin 0 and an infinity at frame 5 of pin
            // 1.
            out[0][frame] = frame == 3 ? std::nanf("") : in[0][frame];
            out[1][frame] = frame == 5 ? INFINITY : in[1][frame];
        }
    });
    ASSERT_TRUE(run.ok);
    // Five blocks (64 · 4 + 44), each with one NaN and one infinity.
    EXPECT_EQ(run.result.nonFiniteSamples, 10);
    // Interleaved stereo puts frame 3 of channel 0 at index 6 and frame 5 of channel 1 at index
    // 11, both in the first block.
    EXPECT_EQ(run.output[3 * 2], 0.0f);
    EXPECT_EQ(run.output[5 * 2 + 1], 0.0f);
    EXPECT_EQ(run.output[4 * 2], input[4 * 2]);
}

TEST(BlockRendererTest, ReadAndWriteFailuresStopTheRun)
{
    // One renderer, two channels in blocks of 64, serves both runs below.
    BlockRenderer renderer(2, 2, 2, 64);
    BlockRenderer::Result result;
    std::string error;
    int calls = 0;
    auto process = [&calls](float**, float**, int32_t) { ++calls; };
    auto failingRead = [](float*, int64_t, std::string& readError) -> int64_t {
        readError = "disk gone";
        return -1;
    };
    auto write = [](const float*, int64_t, std::string&) { return true; };
    // Read fails on its first call, so the run stops before any block is processed and passes on
    // the reader's message.
    EXPECT_FALSE(renderer.run(0, failingRead, process, write, result, error));
    EXPECT_EQ(error, "disk gone");
    EXPECT_EQ(calls, 0);

    // This reader never reports the end of input, so only the failing write can stop the second
    // run.
    auto endlessRead = [](float* interleaved, int64_t frames, std::string&) -> int64_t {
        std::fill_n(interleaved, frames * 2, 0.25f);
        return frames;
    };
    int writes = 0;
    auto failingWrite = [&writes](const float*, int64_t, std::string& writeError) {
        writeError = "disk full";
        // Returns true for writes 1 and 2 and false for write 3. That writes ends at 3 shows the
        // run stops at the first failed write.
        return ++writes < 3;
    };
    EXPECT_FALSE(renderer.run(0, endlessRead, process, failingWrite, result, error));
    EXPECT_EQ(error, "disk full");
    EXPECT_EQ(writes, 3);
}

}  // namespace
}  // namespace qel
