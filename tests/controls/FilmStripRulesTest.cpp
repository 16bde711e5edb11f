/*
 * Tests the frame and offset rules behind the film-strip controls: multi-column knob strips, meter
 * needle frames, a decaying over lamp, on-off and four-way switch images, four-way press zones and
 * vertical switches. Each rule maps a value, including out-of-range and NaN input, to a frame
 * index or a pixel offset.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "controls/LampDecay.h"
#include "controls/MeterStripFrames.h"
#include "controls/MultiColumnStrip.h"
#include "controls/SwitchFrames.h"

namespace qel::test {
namespace {

// NaN has to land on a fixed frame: 0 for the knob, the lamp and the vertical switch, 2 for the
// meter.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The drive knob's strip: 101 frames of 113 x 93 in ten rows of eleven columns.
constexpr MultiColumnStrip kDriveStrip{101, 93, 930, 113};

TEST(MultiColumnStrip, SourceOffsetsOfTheDriveKnob)
{
    const struct {
        float value;
        PixelOffset offset;
    } cases[] = {
        {0.0f, {0, 0}},    {-0.3f, {0, 0}},  {kNaN, {0, 0}},      {0.5f, {565, 0}},      {1.0f, {1130, 0}},
        {0.09f, {0, 837}}, {0.1f, {113, 0}}, {0.0999f, {0, 837}}, {0.999f, {1017, 837}}, {0.004f, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(multiColumnSourceOffset(kDriveStrip, c.value), c.offset) << c.value;
}

TEST(MultiColumnStrip, EveryFrameLiesInItsColumnAndRow)
{
    for (int32_t frame = 0; frame < 100; ++frame) {
        // Half a frame in, so each value sits in the middle of its frame and rounding at the frame
        // edges cannot move it.
        const float value = (static_cast<float>(frame) + 0.5f) / 100.0f;
        const PixelOffset offset = multiColumnSourceOffset(kDriveStrip, value);
        EXPECT_EQ(offset.x, frame / 10 * 113) << frame;
        EXPECT_EQ(offset.y, frame % 10 * 93) << frame;
    }
}

TEST(MeterStripFrames, FramesOfBothFaces)
{
    const struct {
        float level;
        bool squareRootFace;
        int32_t frame;
    } cases[] = {
        {0.0f, false, 2},  {0.0f, true, 2},    {-1.0f, false, 2},  {kNaN, true, 2},
        {1.0f, false, 63}, {1.0f, true, 63},   {1.44f, false, 97}, {0.5f, false, 29},
        {0.5f, true, 43},  {3.0f, false, 100}, {1.44f, true, 79},
    };
    for (const auto& c : cases)
        EXPECT_EQ(meterStripFrame(c.level, c.squareRootFace, 101), c.frame)
            << c.level << " " << c.squareRootFace;
}

// Steps the level by 0.001 up to 2 on both faces; the frame must never fall and must stay within
// the 101-frame strip.
TEST(MeterStripFrames, NeedleNeverMovesBackAsTheLevelRises)
{
    for (bool squareRootFace : {false, true}) {
        int32_t previous = 0;
        for (float level = 0.0f; level < 2.0f; level += 0.001f) {
            const int32_t frame = meterStripFrame(level, squareRootFace, 101);
            EXPECT_GE(frame, previous) << level;
            EXPECT_LE(frame, 100);
            previous = frame;
        }
    }
}

// Feeds the shown level of each step into the next one, starting dark, as successive redraws do.
std::vector<int32_t> lampFrames(const std::vector<float>& levels)
{
    std::vector<int32_t> frames;
    float shown = 0.0f;
    for (float level : levels) {
        const LampStep step = lampRedraw(level, shown, 6);
        shown = step.shownLevel;
        frames.push_back(step.frame);
    }
    return frames;
}

// A full flash drops one frame per redraw from 5 to 2 and holds there; a level of 0.4 starts at
// the held frame.
TEST(LampDecay, FlashDecaysToAHeldFrame)
{
    EXPECT_EQ(lampFrames({1, 0, 0, 0, 0, 0, 0}), (std::vector<int32_t>{5, 4, 3, 2, 2, 2, 2}));
    EXPECT_EQ(lampFrames({0.4f, 0, 0, 0}), (std::vector<int32_t>{2, 2, 2, 2}));
    EXPECT_EQ(lampFrames({0, 0, 0}), (std::vector<int32_t>{0, 0, 0}));
    // A new over above the held level lights the lamp again.
    EXPECT_EQ(lampFrames({1, 0, 0, 0, 1, 0}), (std::vector<int32_t>{5, 4, 3, 2, 5, 4}));
    // Above full scale shows and decays as full scale.
    EXPECT_EQ(lampFrames({1.5f, 0, 0}), (std::vector<int32_t>{5, 4, 3}));
    EXPECT_EQ(lampFrames({kNaN, 0}), (std::vector<int32_t>{0, 0}));
}

TEST(SwitchFrames, OnOffAndFourWayImages)
{
    EXPECT_EQ(onOffSourceY(0.0f, 40), 0);
    EXPECT_EQ(onOffSourceY(0.4999f, 40), 0);
    EXPECT_EQ(onOffSourceY(0.5f, 40), 20);
    EXPECT_EQ(onOffSourceY(1.0f, 40), 20);
    // Four images of 48 rows in a 192-row strip: each quarter of the value range picks the next
    // one, so 0.25 gives 48 and 0.75 gives 144.
    const struct {
        float value;
        int32_t sourceY;
    } fourWay[] = {{0.0f, 0},  {0.24f, 0},  {0.25f, 48},  {0.33f, 48},
                   {0.5f, 96}, {0.67f, 96}, {0.75f, 144}, {1.0f, 144}};
    for (const auto& c : fourWay)
        EXPECT_EQ(fourWaySourceY(c.value, 192), c.sourceY) << c.value;
}

TEST(SwitchFrames, FourWayZones)
{
    // The stereo button's rectangle: 51 x 48 at (326, 388).
    const ZoneRect rect{326, 388, 377, 436};
    // Corners, points near a corner and points outside the rectangle keep the value at press; on
    // the centre line y = 412 a point counts as down, and at 411.9 as up.
    const float atPress = 0.5f;
    const struct {
        double x, y;
        float value;
    } cases[] = {
        {326, 412, kFourWayLeft}, {338.75, 400, kFourWayLeft}, {377, 412, kFourWayRight},
        {351, 412, kFourWayDown}, {351, 436, kFourWayDown},    {351, 388, kFourWayUp},
        {351, 411.9, kFourWayUp}, {326, 388, atPress},         {377, 436, atPress},
        {330, 390, atPress},      {300, 412, atPress},         {351, 437, atPress},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(fourWayZoneValue(rect, c.x, c.y, atPress), c.value) << c.x << ", " << c.y;
}

// For three positions the frame changes just past a third and two thirds; values above 1 keep the
// last frame, and negative or NaN values the first.
TEST(SwitchFrames, VerticalSwitchFrames)
{
    const struct {
        float value;
        int32_t positions;
        int32_t frame;
    } cases[] = {
        {0.0f, 3, 0}, {0.33f, 3, 0}, {0.3334f, 3, 1}, {0.5f, 3, 1}, {0.6666f, 3, 1}, {0.6667f, 3, 2},
        {1.0f, 3, 2}, {5.0f, 3, 2},  {-1.0f, 3, 0},   {kNaN, 3, 0}, {1.0f, 2, 1},    {0.9f, 5, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(verticalSwitchFrame(c.value, c.positions), c.frame) << c.value << " of " << c.positions;
}

}  // namespace
}  // namespace qel::test
