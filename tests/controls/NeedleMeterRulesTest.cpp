/*
 * Checks the needle-meter rules used by the VU meter: the needle angle for a level, the pixel
 * lines of the needle and its shadow, the lamp's lit, held and dark looks as lamp flags arrive,
 * and the clamping of meter inputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/NeedleMeterRules.h"

namespace qel::test {
namespace {

double degrees(double radians) { return radians * 180.0 / M_PI; }

TEST(NeedleMeterRules, NeedleAngles)
{
    const struct {
        float level;
        double degrees;
    } cases[] = {
        {1e-9f, 150.0},
        {0.0f, 150.0},
        {-2.0f, 150.0},
        {std::numeric_limits<float>::quiet_NaN(), 150.0},
        {1.44f, 30.0},
        {3.0f, 30.0},
        {0.72f, 150.0 - 120.0 * std::pow(0.5, 1.2)},
    };
    // The expected angles fall from 150 degrees by 120 times (level / 1.44) to the power 1.2, so
    // 0.72 gives about 97.8 degrees. Zero, negative and NaN levels rest at 150, and levels past
    // 1.44 stop at 30.
    for (const auto& c : cases)
        EXPECT_NEAR(degrees(needleAngleRadians(c.level)), c.degrees, 1e-3) << c.level;
}

TEST(NeedleMeterRules, NeedleAndShadowLines)
{
    // Straight up: the needle leaves a gap of startRadius above the pivot.
    const NeedleLine needle = needleLine(100.0, 80.0, 3.0, 68.0, M_PI / 2.0);
    // Half a pixel is added to the pivot, so straight up the start is 80.5 - 3 = 77.5 and the end
    // is 80.5 - 68 = 12.5.
    EXPECT_NEAR(needle.startX, 100.5, 1e-9);
    EXPECT_NEAR(needle.startY, 77.5, 1e-9);
    EXPECT_NEAR(needle.endX, 100.5, 1e-9);
    EXPECT_NEAR(needle.endY, 12.5, 1e-9);
    // At rest, pointing to the upper left.
    const NeedleLine rest = needleLine(0.0, 0.0, 0.0, 10.0, needleAngleRadians(0.0f));
    // At rest, 150 degrees, the cosine is -sqrt(3)/2 and the sine is 0.5, so the end is 10 of
    // those from (0.5, 0.5).
    EXPECT_NEAR(rest.endX, 0.5 - 10.0 * std::sqrt(3.0) / 2.0, 1e-6);
    EXPECT_NEAR(rest.endY, 0.5 - 5.0, 1e-6);
    const NeedleLine shadow = needleShadowLine(100.0, 80.0, 3.0, 68.0, M_PI / 2.0);
    // The shadow is the needle moved 3 right and 2 down: x 100.5 becomes 103.5 and the end's y
    // 12.5 becomes 14.5.
    EXPECT_NEAR(shadow.startX, 103.5, 1e-9);
    EXPECT_NEAR(shadow.endY, 14.5, 1e-9);
}

TEST(NeedleMeterRules, LampLitHeldAndDark)
{
    float lamp = 1e-8f;
    // A lamp state of 1e-8 still counts as dark.
    EXPECT_EQ(lampLook(lamp), LampLook::Dark);
    lamp = nextLampState(lamp, 0.0f);
    EXPECT_EQ(lampLook(lamp), LampLook::Dark);
    lamp = nextLampState(lamp, 1.0f);
    EXPECT_EQ(lampLook(lamp), LampLook::Lit);
    lamp = nextLampState(lamp, 1.0f);
    EXPECT_EQ(lampLook(lamp), LampLook::Lit);
    // The over has passed: held until reset, whatever small flags follow.
    lamp = nextLampState(lamp, 0.0f);
    EXPECT_EQ(lampLook(lamp), LampLook::Held);
    lamp = nextLampState(lamp, 0.3f);
    EXPECT_EQ(lampLook(lamp), LampLook::Held);
    // A new over lights it again.
    lamp = nextLampState(lamp, 1.0f);
    EXPECT_EQ(lampLook(lamp), LampLook::Lit);
    EXPECT_EQ(lampLook(kLampDark), LampLook::Dark);
}

TEST(NeedleMeterRules, InputsAreKeptInRange)
{
    EXPECT_FLOAT_EQ(clampMeterInput(0.0f), 1e-9f);
    EXPECT_FLOAT_EQ(clampMeterInput(-1.0f), 1e-9f);
    EXPECT_FLOAT_EQ(clampMeterInput(std::numeric_limits<float>::quiet_NaN()), 1e-9f);
    EXPECT_FLOAT_EQ(clampMeterInput(1e-8f), 1e-8f);
    EXPECT_FLOAT_EQ(clampMeterInput(0.7f), 0.7f);
    // Inputs are kept between 1e-9 and 3; NaN goes to the floor.
    EXPECT_FLOAT_EQ(clampMeterInput(7.0f), 3.0f);
}

}  // namespace
}  // namespace qel::test
