#include "dsp/BiquadQuad.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#pragma GCC diagnostic ignored "-Wpsabi"

namespace qel {
namespace {

constexpr int kLanes = 4;
// Half of it, the steps taken in lanes, is odd.
constexpr std::size_t kSteps = 402;
using LaneInputs = std::vector<std::array<double, kLanes>>;
using LaneOutputs = std::vector<std::array<double, kLanes>>;

// Each lane its own noise; lane 1 gets a stretch loud enough to overflow its
// section, lane 2 a NaN and an infinity, while the other lanes stay finite;
// lane 3 is silent around the overflow, so its histories are as small as the
// anti-denormal offset and show whether that offset stepped right.
LaneInputs laneInputs()
{
    uint32_t state = 0x9E3779B9u;
    const auto noise = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    };
    LaneInputs inputs(kSteps);
    for (std::size_t n = 0; n < kSteps; ++n)
        for (int lane = 0; lane < kLanes; ++lane)
            inputs[n][static_cast<std::size_t>(lane)] = noise() * (1.0 + lane);
    // Two loud stretches, so the overflows fall on steps of either sign of the offset.
    for (std::size_t n = 150; n < 156; ++n)
        inputs[n][1] = std::numeric_limits<double>::max();
    for (std::size_t n = 181; n < 186; ++n)
        inputs[n][1] = std::numeric_limits<double>::max();
    for (std::size_t n = 60; n < 200; ++n)
        inputs[n][3] = 0.0;
    inputs[170][2] = std::numeric_limits<double>::quiet_NaN();
    inputs[171][2] = std::numeric_limits<double>::infinity();
    return inputs;
}

// The first `steps` inputs through the lanes, with processSample or with
// processSampleAt and the alternating offsets a loop holds as constants; the
// first three sections stored back.
template <class Lanes, bool KnownOffsets>
[[gnu::always_inline]] inline void stepLanes(std::array<BiquadFilter, kLanes>& sections, const LaneInputs& inputs,
                                             std::size_t steps, LaneOutputs& outputs)
{
    BiquadQuad<Lanes> quad(sections[0], sections[1], sections[2], sections[3]);
    const Lanes offsets[2] = {quad.nextOffset(), -quad.nextOffset()};
    for (std::size_t n = 0; n < steps; ++n) {
        const std::array<double, kLanes>& x = inputs[n];
        const Lanes lanes = FourLanes<Lanes>::of(x[0], x[1], x[2], x[3]);
        const Lanes y = KnownOffsets ? quad.processSampleAt(lanes, offsets[n & 1]) : quad.processSample(lanes);
        for (int lane = 0; lane < kLanes; ++lane)
            outputs[n][static_cast<std::size_t>(lane)] = FourLanes<Lanes>::lane(y, lane);
    }
    if (KnownOffsets && steps > 0)
        quad.setOffset(offsets[(steps - 1) & 1]);
    quad.storeTo(sections[0], sections[1], sections[2]);
}

template <bool KnownOffsets>
void stepSplitLanes(std::array<BiquadFilter, kLanes>& sections, const LaneInputs& inputs, std::size_t steps,
                    LaneOutputs& outputs)
{
    stepLanes<SplitLanes, KnownOffsets>(sections, inputs, steps, outputs);
}

template <bool KnownOffsets>
__attribute__((target("avx2"))) void stepWideLanes(std::array<BiquadFilter, kLanes>& sections,
                                                   const LaneInputs& inputs, std::size_t steps,
                                                   LaneOutputs& outputs)
{
    stepLanes<WideLanes, KnownOffsets>(sections, inputs, steps, outputs);
}

using StepFunction = void (*)(std::array<BiquadFilter, kLanes>&, const LaneInputs&, std::size_t, LaneOutputs&);

struct LaneLayout {
    const char* name;
    StepFunction step;
    bool needsAvx2;
};

void PrintTo(const LaneLayout& layout, std::ostream* stream) { *stream << layout.name; }

class BiquadQuadTest : public ::testing::TestWithParam<LaneLayout> {};

// Each lane must do exactly what its section's own processSample does,
// overflow and non-finite input included, without disturbing the other
// lanes, and leave the stored sections where processSample would have.
TEST_P(BiquadQuadTest, LanesStepBitForBitLikeTheirSections)
{
    if (GetParam().needsAvx2 && !__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "no AVX2 on this processor";
    std::array<BiquadFilter, kLanes> sections{BiquadFilter(88200.0, 15000.0, 0.5), BiquadFilter(88200.0, 30000.0, 0.5),
                                              BiquadFilter(88200.0, 20.0, 0.5), BiquadFilter(88200.0, 200.0, 0.7)};
    // Offsets out of step, as after one section was re-designed on its own.
    sections[2].processSample(0.25);
    std::array<BiquadFilter, kLanes> alone = sections;

    const LaneInputs inputs = laneInputs();
    const std::size_t half = kSteps / 2;
    LaneOutputs outputs(kSteps);
    GetParam().step(sections, inputs, half, outputs);
    bool overflowSeen = false;
    for (std::size_t n = 0; n < half; ++n) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            const double expected = alone[lane].processSample(inputs[n][lane]);
            ASSERT_EQ(outputs[n][lane], expected) << "sample " << n << " lane " << lane;
            overflowSeen = overflowSeen || (lane == 1 && inputs[n][lane] > 1.0 && expected == 0.0);
        }
    }
    EXPECT_TRUE(overflowSeen) << "the loud stretch should overflow lane 1's section";
    for (std::size_t n = half; n < kSteps; ++n)
        for (std::size_t lane = 0; lane < 3; ++lane)
            ASSERT_EQ(sections[lane].processSample(inputs[n][lane]), alone[lane].processSample(inputs[n][lane]))
                << "sample " << n << " lane " << lane;
}

INSTANTIATE_TEST_SUITE_P(Layouts, BiquadQuadTest,
                         ::testing::Values(LaneLayout{"Sse2", stepSplitLanes<false>, false},
                                           LaneLayout{"Avx2", stepWideLanes<false>, true},
                                           LaneLayout{"Sse2KnownOffsets", stepSplitLanes<true>, false},
                                           LaneLayout{"Avx2KnownOffsets", stepWideLanes<true>, true}),
                         [](const ::testing::TestParamInfo<LaneLayout>& layout) { return layout.param.name; });

}  // namespace
}  // namespace qel
