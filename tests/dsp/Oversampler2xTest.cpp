/*
 * Checks the 2x oversampler and its half-band tap tables against a plain model built here from the
 * window formulas. fullTaps derives the 255-tap interpolator and decimator tables once, and
 * ReferenceOversampler convolves them directly over a zero-stuffed input stream and over the
 * stream of written samples. run and runReference give both sides one interface: each call takes a
 * block and returns what that call produced. The tests compare the two models, within 1e-14 or bit
 * for bit, over block lengths, switches between oversampling and plain delay, refused counts,
 * non-finite input, stereo calls and the forced instruction set.
 */
#include "dsp/Oversampler2x.h"
#include "dsp/HalfbandTaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace qel {
namespace {

constexpr double pi = std::numbers::pi;
// Largest tap offset on either side of the centre, so each table spans 2 * 127 + 1 = 255 entries.
constexpr int tapReach = 127;

// The full 255-tap tables, index i + 127 for offset i, straight from the window formulas.
struct FullTaps {
    std::array<double, 2 * tapReach + 1> interpolator{};
    std::array<double, 2 * tapReach + 1> decimator{};
};

FullTaps tapsFromFormulas()
{
    FullTaps taps;
    const double n = 255.0;
    for (int i = 0; i <= tapReach; ++i) {
        // For i = 0 the centre weight is 0.5. For even i > 0 the sine in the numerator is zero in
        // exact arithmetic, leaving only rounding residue.
        const double h = i == 0 ? 0.5 : std::sin(pi * i / 2.0) / (256.0 * std::sin(pi * i / n));
        const double blackman = 0.42 + 0.5 * std::cos(2.0 * pi * i / n) + 0.08 * std::cos(4.0 * pi * i / n);
        const double hann = 0.5 + 0.5 * std::cos(2.0 * pi * i / n);
        double c = h * blackman;
        double d = h * hann;
        // The 1e-16 threshold turns that residue into exact zeros, which the table test requires
        // at every even offset. The interpolator taps are doubled to make up for the gain that
        // zero-stuffing halves; the decimator taps are not.
        c = std::abs(c) < 1e-16 ? 0.0 : 2.0 * c;
        d = std::abs(d) < 1e-16 ? 0.0 : d;
        // Writes both offsets +i and -i, so each table is symmetric about index 127.
        taps.interpolator[tapReach + i] = taps.interpolator[tapReach - i] = c;
        taps.decimator[tapReach + i] = taps.decimator[tapReach - i] = d;
    }
    // 0.42 + 0.5 + 0.08 rounds to 1 - 1.1e-16; the centre is exactly 1.
    taps.interpolator[tapReach] = 1.0;
    return taps;
}

const FullTaps& fullTaps()
{
    // Function-local static: the tables are built once, on the first call, and every later call
    // shares them.
    static const FullTaps taps = tapsFromFormulas();
    return taps;
}

double c(int offset)
{
    // Offsets beyond the reach read as zero, so the reference convolutions can sweep any index
    // without checking bounds.
    return std::abs(offset) > tapReach ? 0.0 : fullTaps().interpolator[tapReach + offset];
}
double d(int offset) { return std::abs(offset) > tapReach ? 0.0 : fullTaps().decimator[tapReach + offset]; }

// Plain model of the whole run: every host-rate input of the interpolator and every sample
// written to the decimator, with direct-form convolutions over the zero-stuffed stream.
class ReferenceOversampler {
public:
    // Each input x gets stream index n and produces twice-rate outputs 2n and 2n + 1, delayed 129
    // twice-rate samples. For m = 2n only odd j land on stuffed (even) samples, so the
    // interpolated point uses the odd taps. For m = 2n + 1 only j = 0 survives, giving c(0) *
    // input(n - 64): the input itself, 64 host samples late.
    std::vector<double> upsample(const std::vector<double>& block)
    {
        std::vector<double> out;
        for (const double x : block) {
            inputs.push_back(x);
            const long n = static_cast<long>(inputs.size()) - 1;
            for (const long m : {2 * n, 2 * n + 1}) {
                double sum = 0.0;
                for (int j = -tapReach; j <= tapReach; ++j) {
                    sum += c(j) * stuffed(m - 129 - j);
                }
                out.push_back(sum);
            }
        }
        return out;
    }

    // Appends to the same input stream as upsample, so switching between the two continues one
    // history, as the real stage must.
    std::vector<double> delayInput(const std::vector<double>& block)
    {
        std::vector<double> out;
        for (const double x : block) {
            inputs.push_back(x);
            out.push_back(input(static_cast<long>(inputs.size()) - 1 - 64));
        }
        return out;
    }

    // Every written pair adds one output at the pair's first sample. Even offsets other than 0
    // have zero taps, so the sum is 0.5 * written(first - 129) plus the odd-tap terms. An odd
    // trailing sample is never paired.
    std::vector<double> downsample(const std::vector<double>& block)
    {
        std::vector<double> out;
        for (std::size_t i = 0; i + 1 < block.size(); i += 2) {
            const long first = static_cast<long>(writes.size());
            writes.push_back(block[i]);
            writes.push_back(block[i + 1]);
            double sum = 0.0;
            for (int j = -tapReach; j <= tapReach; ++j) {
                sum += d(j) * written(first - 129 - j);
            }
            out.push_back(sum);
        }
        return out;
    }

    // Shares the written stream with downsample and delays it 64 samples.
    std::vector<double> delayOutput(const std::vector<double>& block)
    {
        std::vector<double> out;
        for (const double x : block) {
            writes.push_back(x);
            out.push_back(written(static_cast<long>(writes.size()) - 1 - 64));
        }
        return out;
    }

private:
    double input(long n) const { return n < 0 ? 0.0 : inputs[n]; }
    // Zero-stuffing: odd twice-rate positions and anything before the stream's start are silent.
    // The sign test comes first because % on a negative long keeps the sign.
    double stuffed(long m) const { return m < 0 || m % 2 != 0 ? 0.0 : input(m / 2); }
    double written(long j) const { return j < 0 ? 0.0 : writes[j]; }

    std::vector<double> inputs;
    std::vector<double> writes;
};

std::vector<double> noise(std::mt19937& random, int count)
{
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> samples(count);
    for (double& sample : samples) {
        sample = uniform(random);
    }
    return samples;
}

// Runs one block call in place on a copy with the room the call needs, returns what it wrote.
enum class Call { upsample, downsample, delayInput, delayOutput };

// The copy has room for upsample's doubled output. The extra element leaves real storage behind
// data() even for an empty block. Resizing trims the buffer to what the call wrote: 2n samples
// after upsample, n / 2 after downsample, n after a plain delay.
std::vector<double> run(Oversampler2x& oversampler, Call call, const std::vector<double>& block)
{
    const int count = static_cast<int>(block.size());
    std::vector<double> buffer(2 * block.size() + 1);
    std::copy(block.begin(), block.end(), buffer.begin());
    switch (call) {
    case Call::upsample:
        oversampler.upsample(buffer.data(), count);
        buffer.resize(2 * block.size());
        break;
    case Call::downsample:
        oversampler.downsample(buffer.data(), count);
        buffer.resize(block.size() / 2);
        break;
    case Call::delayInput:
        oversampler.delayInput(buffer.data(), count);
        buffer.resize(block.size());
        break;
    case Call::delayOutput:
        oversampler.delayOutput(buffer.data(), count);
        buffer.resize(block.size());
        break;
    }
    return buffer;
}

std::vector<double> runReference(ReferenceOversampler& reference, Call call, const std::vector<double>& block)
{
    switch (call) {
    case Call::upsample:
        return reference.upsample(block);
    case Call::downsample:
        return reference.downsample(block);
    case Call::delayInput:
        return reference.delayInput(block);
    case Call::delayOutput:
        return reference.delayOutput(block);
    }
    // Reached by no enumerator; it keeps every path returning a value.
    return {};
}

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance)
{
    // The sizes are asserted first so the loop never indexes past the shorter vector. An ASSERT
    // here leaves only this helper, which is why several callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ASSERT_NEAR(actual[i], expected[i], tolerance) << "sample " << i;
    }
}

TEST(HalfbandTapsTest, TablesMatchTheWindowFormulas)
{
    // Table entry j holds offset 2j + 1, so index 63 is offset 127, the last tap of the reach.
    for (int j = 0; j < halfbandOddTapCount; ++j) {
        EXPECT_DOUBLE_EQ(halfbandInterpolatorOddTaps[j], c(2 * j + 1)) << j;
        EXPECT_DOUBLE_EQ(halfbandDecimatorOddTaps[j], d(2 * j + 1)) << j;
    }
    for (int i = 2; i <= tapReach; i += 2) {
        EXPECT_EQ(c(i), 0.0) << i;
        EXPECT_EQ(d(i), 0.0) << i;
    }
    EXPECT_EQ(halfbandInterpolatorCentreTap, 1.0);
    EXPECT_EQ(halfbandDecimatorCentreTap, 0.5);
    EXPECT_NEAR(halfbandInterpolatorOddTaps[0], 0.633991182, 1e-9);
    EXPECT_NEAR(halfbandInterpolatorOddTaps[1], -0.210952603, 1e-9);
    EXPECT_NEAR(halfbandInterpolatorOddTaps[2], 0.126119256, 1e-9);
    EXPECT_NEAR(halfbandInterpolatorOddTaps[63], -1.07e-7, 0.005e-7);
    EXPECT_NEAR(halfbandDecimatorOddTaps[0], 0.317026385, 1e-9);
    EXPECT_NEAR(halfbandDecimatorOddTaps[1], -0.105568554, 1e-9);
    EXPECT_NEAR(halfbandDecimatorOddTaps[63], -1.48e-7, 0.005e-7);
}

// An impulse comes out as the interpolation filter itself, centred on twice-rate sample 129.
TEST(Oversampler2xTest, UpsampledImpulseIsTheTapsCentredOnSample129)
{
    Oversampler2x oversampler;
    std::vector<double> out;
    // Three 64-sample blocks give 384 twice-rate outputs, enough to see the whole response, which
    // ends at sample 129 + 127 = 256, followed by zeros. A block boundary also falls inside it.
    for (int block = 0; block < 3; ++block) {
        std::vector<double> in(64, 0.0);
        if (block == 0) {
            in[0] = 1.0;
        }
        const std::vector<double> part = run(oversampler, Call::upsample, in);
        out.insert(out.end(), part.begin(), part.end());
    }
    for (int m = 0; m < static_cast<int>(out.size()); ++m) {
        // Exact equality: a lone impulse meets a single nonzero tap per output, so the output
        // involves no summation order.
        ASSERT_EQ(out[m], c(m - 129)) << m;
    }
    EXPECT_EQ(out[129], 1.0);
}

// A twice-rate impulse at v[start] reaches output i with weight d(2i - 129 - start): an impulse on
// an odd sample lands on output (start + 129) / 2 through the centre tap alone.
TEST(Oversampler2xTest, DownsampledImpulseLandsAt129TwiceRateSamples)
{
    for (const int start : {0, 1, 2, 3, 130}) {
        SCOPED_TRACE(start);
        Oversampler2x oversampler;
        std::vector<double> out;
        for (int block = 0; block < 4; ++block) {
            std::vector<double> in(128, 0.0);
            // Start 130 falls in block 1 at index 2, which puts the impulse in a later block than
            // the first.
            if (start / 128 == block) {
                in[start % 128] = 1.0;
            }
            const std::vector<double> part = run(oversampler, Call::downsample, in);
            out.insert(out.end(), part.begin(), part.end());
        }
        for (int i = 0; i < static_cast<int>(out.size()); ++i) {
            ASSERT_EQ(out[i], d(2 * i - 129 - start)) << i;
        }
        if (start % 2 == 1) {
            // Example with start 1: 2i - 129 - 1 = 0 at i = 65, so output 65 takes the centre tap,
            // 0.5. Even starts meet only odd taps.
            EXPECT_EQ(out[(start + 129) / 2], 0.5);
        }
    }
}

TEST(Oversampler2xTest, PlainDelaysAre64AndTogether128)
{
    std::mt19937 random(7);
    Oversampler2x warmed;
    std::vector<double> warmup = noise(random, 300);
    run(warmed, Call::delayInput, warmup);
    run(warmed, Call::delayOutput, warmup);
    // Reset after noise must clear both delay lines, or the first 64 outputs below would carry
    // warm-up samples instead of zeros.
    warmed.reset();

    const std::vector<double> input = noise(random, 1000);
    Oversampler2x chained;
    std::vector<double> inputDelayed;
    std::vector<double> outputDelayed;
    std::vector<double> both;
    // Blocks of 64 with a final block of 40. The chained stage runs delayInput and then
    // delayOutput on one object, so the two 64-sample delays add to 128.
    for (std::size_t start = 0; start < input.size(); start += 64) {
        const std::vector<double> block(input.begin() + start,
                                        input.begin() + std::min(input.size(), start + 64));
        const std::vector<double> first = run(warmed, Call::delayInput, block);
        inputDelayed.insert(inputDelayed.end(), first.begin(), first.end());
        const std::vector<double> second = run(warmed, Call::delayOutput, block);
        outputDelayed.insert(outputDelayed.end(), second.begin(), second.end());
        const std::vector<double> through =
            run(chained, Call::delayOutput, run(chained, Call::delayInput, block));
        both.insert(both.end(), through.begin(), through.end());
    }
    for (std::size_t n = 0; n < input.size(); ++n) {
        const double before64 = n < 64 ? 0.0 : input[n - 64];
        const double before128 = n < 128 ? 0.0 : input[n - 128];
        ASSERT_EQ(inputDelayed[n], before64) << n;
        ASSERT_EQ(outputDelayed[n], before64) << n;
        ASSERT_EQ(both[n], before128) << n;
    }
}

TEST(Oversampler2xTest, ConstantInputSettlesToTheFilterGains)
{
    Oversampler2x up;
    Oversampler2x down;
    std::vector<double> upsampled;
    std::vector<double> downsampled;
    // Eight blocks carry each stage well past its 255-tap reach, so the last block shows settled
    // output only.
    for (int block = 0; block < 8; ++block) {
        upsampled = run(up, Call::upsample, std::vector<double>(64, 1.0));
        downsampled = run(down, Call::downsample, std::vector<double>(128, 1.0));
    }
    double oddTapSum = 0.0;
    for (int i = 1; i <= tapReach; i += 2) {
        // Doubling counts offsets +i and -i together, the full odd-tap weight an interpolated
        // point gets from a constant input.
        oddTapSum += 2.0 * c(i);
    }
    EXPECT_NEAR(oddTapSum, 0.99609, 1e-5);
    for (std::size_t m = 0; m < upsampled.size(); m += 2) {
        EXPECT_NEAR(upsampled[m], oddTapSum, 1e-14);
        // Odd twice-rate outputs pass the input through the centre tap alone, so they are exactly
        // 1.
        EXPECT_EQ(upsampled[m + 1], 1.0);
    }
    for (const double y : downsampled) {
        // The decimator's settled gain on a constant run of written samples.
        EXPECT_NEAR(y, 0.99805, 1e-5);
    }
}

// A sine well inside the pass band comes back at the host rate 129 samples late.
TEST(Oversampler2xTest, UpThenDownReproducesABandLimitedInput129SamplesLate)
{
    // 0.4 cycles per sample lies near the top of the host band and is held to the same 5e-3
    // tolerance as the slow sines.
    for (const double cyclesPerSample : {0.01, 0.1, 0.2, 0.4}) {
        SCOPED_TRACE(cyclesPerSample);
        Oversampler2x oversampler;
        std::vector<double> input;
        std::vector<double> output;
        for (int block = 0; block < 40; ++block) {
            std::vector<double> in(64);
            for (int i = 0; i < 64; ++i) {
                in[i] = std::sin(2.0 * pi * cyclesPerSample * (block * 64 + i));
            }
            input.insert(input.end(), in.begin(), in.end());
            // Each stage delays 129 twice-rate samples, 258 in all, which is exactly 129 host
            // samples.
            const std::vector<double> out =
                run(oversampler, Call::downsample, run(oversampler, Call::upsample, in));
            output.insert(output.end(), out.begin(), out.end());
        }
        // The first 600 outputs are skipped while the filters fill from silence.
        for (std::size_t n = 600; n < output.size(); ++n) {
            ASSERT_NEAR(output[n], input[n - 129], 5e-3) << n;
        }
    }
}

// Fast in-place code against the plain convolutions, over block lengths that cross the internal
// chunk and history boundaries, including empty calls.
TEST(Oversampler2xTest, MatchesDirectConvolutionOverBlockLengths)
{
    struct LengthCase {
        Call call;
        std::vector<int> lengths;
    };
    // The lengths straddle 64, 128, 512 and 2048, and short calls follow long ones so that wrapped
    // histories get read. Downsample counts are all even.
    const LengthCase cases[] = {
        {Call::upsample, {0, 1, 2, 3, 5, 63, 64, 65, 127, 128, 129, 300, 511, 512, 1, 512, 512, 77}},
        {Call::downsample, {0, 2, 4, 6, 62, 128, 130, 256, 1022, 1024, 1026, 2050, 4096, 2, 128}},
        {Call::delayInput, {0, 1, 63, 64, 65, 129, 2047, 2048, 2049, 5000, 3}},
        {Call::delayOutput, {0, 1, 63, 64, 65, 257, 2047, 2048, 2049, 5000, 3}},
    };
    std::mt19937 random(11);
    for (const LengthCase& test : cases) {
        Oversampler2x oversampler;
        ReferenceOversampler reference;
        // Two rounds on one stage and one reference test that state carries across calls, not only
        // from silence.
        for (int round = 0; round < 2; ++round) {
            for (const int length : test.lengths) {
                SCOPED_TRACE(testing::Message() << static_cast<int>(test.call) << " length " << length);
                const std::vector<double> block = noise(random, length);
                // 1e-14 allows the fast code to sum in a different order from the direct
                // convolution.
                expectNear(run(oversampler, test.call, block), runReference(reference, test.call, block),
                           1e-14);
            }
        }
    }
}

// Both interpolator calls continue one input stream and both decimator calls one stream of
// written samples, so oversampling can switch on and off between blocks without a reset.
TEST(Oversampler2xTest, SwitchingBetweenOversamplingAndPlainDelayNeedsNoReset)
{
    std::mt19937 random(3);
    Oversampler2x oversampler;
    ReferenceOversampler reference;
    std::bernoulli_distribution oversampling(0.5);
    std::uniform_int_distribution<int> length(1, 64);
    for (int block = 0; block < 200; ++block) {
        SCOPED_TRACE(block);
        const std::vector<double> in = noise(random, length(random));
        // Each block takes a random route through both the interpolator side and the decimator
        // side, while the reference records every route in its two shared streams.
        const Call first = oversampling(random) ? Call::upsample : Call::delayInput;
        const std::vector<double> up = run(oversampler, first, in);
        ASSERT_NO_FATAL_FAILURE(expectNear(up, runReference(reference, first, in), 1e-14));
        // A plain delay of an odd count leaves an odd block, which downsample cannot take in
        // pairs, so only delayOutput may follow it.
        const bool pairs = up.size() % 2 == 0;
        const Call second = pairs && oversampling(random) ? Call::downsample : Call::delayOutput;
        const std::vector<double> down = run(oversampler, second, up);
        ASSERT_NO_FATAL_FAILURE(expectNear(down, runReference(reference, second, up), 1e-14));
    }
}

// The decimator keeps the written stream in one form per call kind; each switch converts it. Runs
// that fill the histories' room before a switch, odd plain-delay counts that shift the pairs by one
// sample, and switches on the first call all continue the one stream.
TEST(Oversampler2xTest, DecimatorStreamSurvivesSwitchesAfterItsHistoriesWrap)
{
    struct Step {
        Call call;
        int length;  // samples written
    };
    // The odd delayOutput counts (5, 1, 3, 2047, 4099) move the pair boundary by one sample. The
    // 2048 and 4099 runs fill the histories before the next switch. The first call is itself a
    // switch from silence.
    const Step steps[] = {
        {Call::delayOutput, 5},    {Call::downsample, 1024},  {Call::downsample, 1024}, {Call::downsample, 2},
        {Call::delayOutput, 2047}, {Call::delayOutput, 1},    {Call::downsample, 6},    {Call::delayOutput, 3},
        {Call::downsample, 2048},  {Call::delayOutput, 4099}, {Call::downsample, 128},  {Call::delayOutput, 64},
    };
    std::mt19937 random(29);
    Oversampler2x oversampler;
    ReferenceOversampler reference;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(step.call) << " length " << step.length);
        const std::vector<double> block = noise(random, step.length);
        ASSERT_NO_FATAL_FAILURE(
            expectNear(run(oversampler, step.call, block), runReference(reference, step.call, block), 1e-14));
    }
}

TEST(Oversampler2xTest, ResetReturnsToSilence)
{
    std::mt19937 random(5);
    Oversampler2x used;
    run(used, Call::upsample, noise(random, 200));
    run(used, Call::downsample, noise(random, 400));
    used.reset();
    Oversampler2x fresh;
    const std::vector<double> in = noise(random, 200);
    EXPECT_EQ(run(used, Call::upsample, in), run(fresh, Call::upsample, in));
    // The 200-sample block is even, so it works as 100 pairs for the decimator.
    EXPECT_EQ(run(used, Call::downsample, in), run(fresh, Call::downsample, in));

    used.reset();
    const std::vector<double> delayed = run(used, Call::delayInput, std::vector<double>(100, 1.0));
    for (int n = 0; n < 100; ++n) {
        // After reset the plain delay yields 64 zeros and then the input, with no trace of the
        // earlier noise.
        EXPECT_EQ(delayed[n], n < 64 ? 0.0 : 1.0) << n;
    }
    EXPECT_EQ(used.latency(), 126);
}

TEST(Oversampler2xTest, CallsOutsideTheLimitsChangeNothing)
{
    std::mt19937 random(9);
    Oversampler2x oversampler;
    Oversampler2x untouched;
    run(oversampler, Call::upsample, std::vector<double>(10, 0.5));
    run(untouched, Call::upsample, std::vector<double>(10, 0.5));

    // The buffer has room for the doubled output, so any change to it comes from the call and not
    // from a lack of space.
    std::vector<double> tooLong = noise(random, 2 * (Oversampler2x::maxUpsampleCount + 1));
    const std::vector<double> before = tooLong;
    oversampler.upsample(tooLong.data(), Oversampler2x::maxUpsampleCount + 1);
    EXPECT_EQ(tooLong, before);
    std::vector<double> odd = noise(random, 65);
    const std::vector<double> oddBefore = odd;
    oversampler.downsample(odd.data(), 65);
    // Odd, negative and zero counts must each leave the buffer as it was.
    oversampler.downsample(odd.data(), -2);
    oversampler.upsample(odd.data(), -1);
    oversampler.delayInput(odd.data(), -1);
    oversampler.delayOutput(odd.data(), 0);
    EXPECT_EQ(odd, oddBefore);

    const std::vector<double> in = noise(random, 64);
    // Matching a stage that never saw the refused calls shows that those calls also left the
    // histories untouched.
    EXPECT_EQ(run(oversampler, Call::upsample, in), run(untouched, Call::upsample, in));
    EXPECT_EQ(run(oversampler, Call::downsample, in), run(untouched, Call::downsample, in));
}

TEST(Oversampler2xTest, NonFiniteSamplesEnterAsSilence)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::mt19937 random(13);
    for (const Call call : {Call::upsample, Call::downsample, Call::delayInput, Call::delayOutput}) {
        Oversampler2x oversampler;
        ReferenceOversampler reference;
        for (int block = 0; block < 6; ++block) {
            std::vector<double> in = noise(random, 64);
            std::vector<double> clean = in;
            in[5] = std::numeric_limits<double>::quiet_NaN();
            in[17] = inf;
            in[40] = -inf;
            // The reference gets zeros where the fast stage got NaN or an infinity, so a match
            // shows each non-finite sample entering the history as silence.
            clean[5] = clean[17] = clean[40] = 0.0;
            ASSERT_NO_FATAL_FAILURE(
                expectNear(run(oversampler, call, in), runReference(reference, call, clean), 1e-14));
        }
    }
}

// The interpolated points are the odd-tap sums added in one fixed order, whatever vector width
// the processor offers for a stretch of outputs (wide blocks, pairs, single outputs): the
// plug-ins rely on the same input giving the same bits on every machine.
TEST(Oversampler2xTest, InterpolatedPointsAreTheSumsInTheirPlainOrder)
{
    std::mt19937 random(17);
    Oversampler2x oversampler;
    // 128 zeros before the first input stand in for the silence the fast stage starts from.
    std::vector<double> history(tapReach + 1, 0.0);  // the silence before the first input
    for (const int length : {64, 45, 16, 8, 7, 1, 100}) {
        SCOPED_TRACE(testing::Message() << "length " << length);
        const std::vector<double> in = noise(random, length);
        const std::size_t first = history.size();
        history.insert(history.end(), in.begin(), in.end());
        std::vector<double> out = in;
        out.resize(2 * in.size());
        oversampler.upsample(out.data(), length);
        // The interpolator reaches 128 host samples back from this call's first input.
        const double* reach = history.data() + first - (tapReach + 1);
        for (int i = 0; i < length; ++i) {
            double sum = 0.0;
            for (int k = 0; k < halfbandOddTapCount; ++k) {
                // The sums run from the outermost tap inward. k = 0 pairs the tap at offset 127
                // with the inputs 1 and 128 places before the i-th input. k = 63 pairs the tap at
                // offset 1 with those 64 and 65 places back.
                sum += halfbandInterpolatorOddTaps[static_cast<std::size_t>(halfbandOddTapCount - 1 - k)] *
                       (reach[tapReach + i - k] + reach[i + k]);
            }
            // Exact equality on purpose: any reordering of the additions changes the bits and
            // fails here.
            ASSERT_EQ(out[2 * static_cast<std::size_t>(i)], sum) << "output " << i;
        }
    }
}

// Likewise the decimated points: the odd-tap sums in their plain order plus the centre term, for
// every grouping of outputs.
TEST(Oversampler2xTest, DecimatedPointsAreTheSumsInTheirPlainOrder)
{
    std::mt19937 random(19);
    Oversampler2x oversampler;
    // 256 zeros let v[-256] reach back before the first written sample.
    std::vector<double> written(2 * (tapReach + 1), 0.0);  // the silence before the first sample
    for (const int pairs : {64, 45, 16, 4, 3, 1, 100}) {
        SCOPED_TRACE(testing::Message() << "pairs " << pairs);
        const std::vector<double> in = noise(random, 2 * pairs);
        const std::size_t first = written.size();
        written.insert(written.end(), in.begin(), in.end());
        std::vector<double> out = in;
        oversampler.downsample(out.data(), 2 * pairs);
        for (int i = 0; i < pairs; ++i) {
            // v points at the first sample of pair i. The odd taps pair v[-2 - 2k] with v[-256 +
            // 2k], outermost first, and the centre term comes from v[-129].
            const double* v = written.data() + first + 2 * static_cast<std::size_t>(i);
            double sum = 0.0;
            for (int k = 0; k < halfbandOddTapCount; ++k) {
                const double tap =
                    halfbandDecimatorOddTaps[static_cast<std::size_t>(halfbandOddTapCount - 1 - k)];
                const double pair = v[-2 - 2 * k] + v[-256 + 2 * k];
                sum += tap * pair;
            }
            ASSERT_EQ(out[static_cast<std::size_t>(i)], halfbandDecimatorCentreTap * v[-129] + sum)
                << "output " << i;
        }
    }
}

// The stereo calls against two channel calls, bit for bit, over a run that mixes them with the
// plain delays, crosses the history and chunk boundaries and includes refused counts; a stage given
// twice and a buffer shared by both channels are the two channel calls in turn.
TEST(Oversampler2xTest, StereoCallsAreTwoChannelCalls)
{
    struct Step {
        bool oversampling;
        int count;  // host samples
    };
    // The counts include 0, the 513 and 512 boundary, and plain-delay steps between oversampled
    // ones. Three rounds keep every stage's state running across the whole list.
    const Step steps[] = {{true, 64}, {true, 1},   {true, 7},    {false, 33}, {true, 64}, {true, 52},
                          {true, 0},  {true, 513}, {false, 200}, {true, 512}, {true, 17}, {true, 64}};
    std::mt19937 random(23);
    Oversampler2x stereo[2];
    Oversampler2x single[2];
    for (int round = 0; round < 3; ++round) {
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << "round " << round << " count " << step.count);
            // At least two samples, so the buffers are never empty when the count is zero. Twice
            // the count leaves room for the upsampled block.
            const std::size_t room = 2 * static_cast<std::size_t>(std::max(step.count, 1));
            std::vector<double> stereoBuffers[2];
            std::vector<double> singleBuffers[2];
            for (int c = 0; c < 2; ++c) {
                stereoBuffers[c] = noise(random, static_cast<int>(room));
                singleBuffers[c] = stereoBuffers[c];
            }
            if (step.oversampling) {
                Oversampler2x::upsampleStereo(stereo[0], stereo[1], stereoBuffers[0].data(),
                                              stereoBuffers[1].data(), step.count);
                // Downsampling twice the host count returns the oversampled block to host length,
                // as a plug-in would use it.
                Oversampler2x::downsampleStereo(stereo[0], stereo[1], stereoBuffers[0].data(),
                                                stereoBuffers[1].data(), 2 * step.count);
                for (int c = 0; c < 2; ++c) {
                    single[c].upsample(singleBuffers[c].data(), step.count);
                    single[c].downsample(singleBuffers[c].data(), 2 * step.count);
                }
            } else {
                for (int c = 0; c < 2; ++c) {
                    stereo[c].delayInput(stereoBuffers[c].data(), step.count);
                    stereo[c].delayOutput(stereoBuffers[c].data(), step.count);
                    single[c].delayInput(singleBuffers[c].data(), step.count);
                    single[c].delayOutput(singleBuffers[c].data(), step.count);
                }
            }
            ASSERT_EQ(stereoBuffers[0], singleBuffers[0]);
            ASSERT_EQ(stereoBuffers[1], singleBuffers[1]);
        }
    }

    // One stage for both channels, and one buffer for both.
    const std::vector<double> in = noise(random, 128);
    Oversampler2x shared;
    Oversampler2x sharedReference;
    std::vector<double> left = in;
    std::vector<double> right = noise(random, 128);
    std::vector<double> leftReference = left;
    std::vector<double> rightReference = right;
    // With one stage given twice, the stereo call must equal left then right on that stage, each
    // continuing the history the other left.
    Oversampler2x::upsampleStereo(shared, shared, left.data(), right.data(), 64);
    sharedReference.upsample(leftReference.data(), 64);
    sharedReference.upsample(rightReference.data(), 64);
    EXPECT_EQ(left, leftReference);
    EXPECT_EQ(right, rightReference);

    Oversampler2x pair[2];
    Oversampler2x pairReference[2];
    std::vector<double> both = in;
    std::vector<double> bothReference = in;
    // The right channel reads samples 32 to 95 and the left writes only 0 to 31. Doing them in
    // turn therefore leaves the right's input intact, which the overlapping stereo call must
    // reproduce.
    Oversampler2x::downsampleStereo(pair[0], pair[1], both.data(), both.data() + 32, 64);
    pairReference[0].downsample(bothReference.data(), 64);
    pairReference[1].downsample(bothReference.data() + 32, 64);
    EXPECT_EQ(both, bothReference);
}

// ctest runs this program a second time with QEL_FORCE_SSE2=1, so both paths are covered on a
// machine that has the wide one.
TEST(Oversampler2xTest, InstructionSetIsTheProcessorsUnlessSse2IsForced)
{
    const char* force = std::getenv("QEL_FORCE_SSE2");
    // Readies the processor feature data before __builtin_cpu_supports reads it.
    __builtin_cpu_init();
    const bool wide = __builtin_cpu_supports("avx2");
    const bool forced = force != nullptr && std::string(force) == "1";
    // Expects the AVX2 name only when the processor has AVX2 and the variable does not force SSE2.
    EXPECT_STREQ(Oversampler2x::instructionSet(), wide && !forced ? "avx2" : "sse2");
}

}  // namespace
}  // namespace qel
