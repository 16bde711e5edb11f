// The run-based sliding maximum, and the whole-call one for windows in walk
// order, against the entry-by-entry walk they replace: the same window
// peaks and, at the end of every call, the same ring, starting from any ring
// content (the windows a look-ahead change or a kernel switch leave behind
// are not ordered) and for any signal shape; an unordered window is left to
// the run-based one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ambermill2/SlidingMaximum.h"

namespace qel::test {
namespace {

// The walk, step by step as the kernels describe it.
void walkPush(std::vector<double>& peak, int writeIndex, int readIndex, int halfMask, double v)
{
    const auto at = [&peak](int index) -> double& { return peak[static_cast<std::size_t>(index)]; };
    at(writeIndex) = v;
    int j = (writeIndex - 1) & halfMask;
    while (j != readIndex && at(j) < v) {
        at(j) = v;
        j = (j - 1) & halfMask;
    }
    if (at(readIndex) < v)
        at(readIndex) = v;
}

double walkTake(std::vector<double>& peak, int readIndex, double offset)
{
    const double pk = peak[static_cast<std::size_t>(readIndex)] + 0.0009766 + offset;
    peak[static_cast<std::size_t>(readIndex)] = 0.0;
    return pk;
}

class Random {
public:
    explicit Random(uint32_t seed) : state(seed) {}
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double unit() { return static_cast<double>(next()) / 4294967296.0; }
    int below(int limit) { return static_cast<int>(next() % static_cast<uint32_t>(limit)); }

private:
    uint32_t state;
};

enum class Shape { Noise, Rising, Falling, Steps, Sine };

double valueOf(Shape shape, int sample, Random& random)
{
    switch (shape) {
    case Shape::Noise:
        return random.unit();
    case Shape::Rising:
        return 0.001 * sample;
    case Shape::Falling:
        return 10.0 - 0.001 * sample;
    case Shape::Steps:
        return static_cast<double>(random.below(3));  // many ties
    case Shape::Sine:
        return std::abs(std::sin(0.05 * sample));
    }
    return 0.0;
}

TEST(SlidingMaximumTest, RunsGiveTheWalksPeaksAndRing)
{
    Random random(0xC0FFEEu);
    // Run scratch far larger than the ring, and only twice as large: there
    // a call's runs drift to the scratch's ends and are moved back.
    struct Sizes {
        int halfSize;
        int capacity;
    };
    std::vector<double> scratch(2 * (1024 + 128));
    int orderedCalls = 0;
    for (const Sizes sizes : {Sizes{64, 2048}, Sizes{256, 2048}, Sizes{1024, 2048}, Sizes{64, 128}}) {
        const int halfSize = sizes.halfSize;
        const int capacity = sizes.capacity;
        std::vector<PeakRun> runs(static_cast<std::size_t>(capacity));
        const int halfMask = halfSize - 1;
        for (Shape shape : {Shape::Noise, Shape::Rising, Shape::Falling, Shape::Steps, Shape::Sine}) {
            for (int trial = 0; trial < 20; ++trial) {
                SCOPED_TRACE("half size " + std::to_string(halfSize) + " capacity " +
                             std::to_string(capacity) + " shape " + std::to_string(static_cast<int>(shape)) +
                             " trial " + std::to_string(trial));
                // Any content: unordered values and zeros.
                std::vector<double> walked(static_cast<std::size_t>(halfSize));
                for (double& entry : walked)
                    entry = random.below(4) == 0 ? 0.0 : random.unit();
                std::vector<double> ring = walked;
                int writeIndex = random.below(halfSize);
                const int distance = 2 + random.below(halfSize - 2);
                int readIndex = (writeIndex - distance) & halfMask;
                int sample = 0;
                // Several calls of different lengths, as sub-blocks come.
                for (int call = 0; call < 4; ++call) {
                    const int count = 1 + random.below(128);
                    // The whole call at once where the window is in walk
                    // order, on a copy of the ring.
                    std::vector<double> values(static_cast<std::size_t>(count));
                    std::vector<double> offsets(static_cast<std::size_t>(count));
                    for (int i = 0; i < count; ++i) {
                        values[static_cast<std::size_t>(i)] = valueOf(shape, sample + i, random);
                        offsets[static_cast<std::size_t>(i)] = (sample + i) % 2 == 0 ? 1e-16 : -1e-16;
                    }
                    std::vector<double> slid = ring;
                    std::vector<double> slidPeaks(static_cast<std::size_t>(count));
                    const bool ordered =
                        slideOrderedWindow(slid.data(), writeIndex, readIndex, halfMask, values.data(),
                                           offsets.data(), count, slidPeaks.data(), scratch.data());
                    if (ordered) {
                        ++orderedCalls;
                    } else {
                        ASSERT_EQ(slid, ring) << "an unordered window is left alone";
                    }

                    PeakWindow window(ring.data(), runs.data(), capacity, writeIndex, readIndex, halfMask);
                    for (int i = 0; i < count; ++i, ++sample) {
                        const double v = values[static_cast<std::size_t>(i)];
                        const double offset = offsets[static_cast<std::size_t>(i)];
                        walkPush(walked, writeIndex, readIndex, halfMask, v);
                        const double expected = walkTake(walked, readIndex, offset);
                        window.push(v);
                        ASSERT_EQ(window.take(offset), expected) << "sample " << sample;
                        if (ordered) {
                            ASSERT_EQ(slidPeaks[static_cast<std::size_t>(i)], expected) << "sample " << sample;
                        }
                        writeIndex = (writeIndex + 1) & halfMask;
                        readIndex = (readIndex + 1) & halfMask;
                    }
                    window.store();
                    ASSERT_EQ(ring, walked) << "after call " << call;
                    if (ordered) {
                        ASSERT_EQ(slid, walked) << "after call " << call << ", whole call at once";
                    }
                }
            }
        }
    }
    // Windows start out of order; after a call longer than the window they
    // are in walk order, which most later calls find.
    EXPECT_GT(orderedCalls, 300);
}

// The block edges of the whole-call window: calls as long as the window,
// one shorter or longer, several windows long, and shorter than one group of
// four, for windows of one sample upwards. Each pair of calls starts from a
// window a first, longer call has put in walk order.
TEST(SlidingMaximumTest, WholeCallMatchesTheWalkAtBlockEdges)
{
    constexpr int halfSize = 256;
    constexpr int halfMask = halfSize - 1;
    Random random(0xB10C5u);
    std::vector<double> scratch(2 * (halfSize + 128));
    for (const int distance : {1, 2, 3, 4, 5, 7, 8, 31, 32, 33, 63, 64, 100, 127, 128, 129, 200}) {
        const int lengths[] = {1, 2, 3, 4, 5, distance - 1, distance, distance + 1, 2 * distance,
                               2 * distance + 3, 128};
        for (const int count : lengths) {
            if (count < 1 || count > 128)
                continue;
            SCOPED_TRACE("distance " + std::to_string(distance) + " count " + std::to_string(count));
            std::vector<double> walked(static_cast<std::size_t>(halfSize), 0.0);
            int writeIndex = random.below(halfSize);
            int readIndex = (writeIndex - distance) & halfMask;
            for (const int callCount : {128, count}) {
                std::vector<double> values(static_cast<std::size_t>(callCount));
                std::vector<double> offsets(static_cast<std::size_t>(callCount), 0.0);
                for (double& value : values)
                    value = random.below(3) == 0 ? 0.5 : random.unit();
                std::vector<double> slid = walked;
                std::vector<double> peaks(static_cast<std::size_t>(callCount));
                const bool ordered = slideOrderedWindow(slid.data(), writeIndex, readIndex, halfMask,
                                                        values.data(), offsets.data(), callCount, peaks.data(),
                                                        scratch.data());
                ASSERT_TRUE(ordered) << "zeros, or what a walk left, are in walk order";
                for (int i = 0; i < callCount; ++i) {
                    walkPush(walked, writeIndex, readIndex, halfMask, values[static_cast<std::size_t>(i)]);
                    ASSERT_EQ(peaks[static_cast<std::size_t>(i)], walkTake(walked, readIndex, 0.0))
                        << "sample " << i;
                    writeIndex = (writeIndex + 1) & halfMask;
                    readIndex = (readIndex + 1) & halfMask;
                }
                ASSERT_EQ(slid, walked);
            }
        }
    }
}

}  // namespace
}  // namespace qel::test
