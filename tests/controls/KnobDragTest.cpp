#include <gtest/gtest.h>

#include <limits>

#include "controls/KnobDrag.h"

namespace qel::test {
namespace {

// Button words as the knob sees them; the drag object only compares them.
constexpr uint32_t kLeft = 1;
constexpr uint32_t kLeftShift = 1 | 8;

TEST(KnobDrag, PressIsClassifiedInOrder)
{
    const struct {
        bool left, listener, control, doubleClick;
        KnobPress press;
    } cases[] = {
        {false, true, true, true, KnobPress::NotHandled},
        {true, false, true, false, KnobPress::NotHandled},
        {true, true, true, false, KnobPress::ResetToDefault},
        {true, true, true, true, KnobPress::ResetToDefault},
        {true, true, false, true, KnobPress::OpenValueEntry},
        {true, true, false, false, KnobPress::Drag},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyKnobPress(c.left, c.listener, c.control, c.doubleClick), c.press);
}

TEST(KnobDrag, AltPicksTheOtherMode)
{
    EXPECT_TRUE(isLinearKnobDrag(true, false));
    EXPECT_FALSE(isLinearKnobDrag(true, true));
    EXPECT_FALSE(isLinearKnobDrag(false, false));
    EXPECT_TRUE(isLinearKnobDrag(false, true));
}

// A linear drag from the bottom of a 0..1 knob, moved by (dx, dy) pixels.
float linearDragTo(double dx, double dy, bool fine)
{
    KnobDrag drag;
    drag.begin(0.0f, 0.0f, 0.0f, 1.0f, fine ? kLeftShift : kLeft);
    drag.startLinear(100.0, 500.0, fine);
    return drag.moveLinear(100.0 + dx, 500.0 + dy, fine ? kLeftShift : kLeft, fine);
}

TEST(KnobDrag, LinearScales)
{
    const struct {
        double dx, dy;
        bool fine;
        float value;
    } cases[] = {
        {0, -300, false, 1.0f}, {0, -150, false, 0.5f}, {600, 0, false, 1.0f},   {300, 0, false, 0.5f},
        {0, -1500, true, 1.0f}, {0, -750, true, 0.5f},  {3000, 0, true, 1.0f},   {0, -600, false, 1.0f},
        {0, 40, false, 0.0f},   {-600, 0, false, 0.0f}, {60, -120, false, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(linearDragTo(c.dx, c.dy, c.fine), c.value, 1e-5f)
            << c.dx << ", " << c.dy << " fine " << c.fine;
}

TEST(KnobDrag, ShiftMidDragRebasesWithoutAJump)
{
    KnobDrag drag;
    drag.begin(0.2f, 0.2f, 0.0f, 1.0f, kLeft);
    drag.startLinear(0.0, 0.0, false);
    EXPECT_NEAR(drag.moveLinear(0.0, -60.0, kLeft, false), 0.4f, 1e-6f);
    // Shift pressed: same point, same value; then a fifth of the speed.
    EXPECT_NEAR(drag.moveLinear(0.0, -60.0, kLeftShift, true), 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(drag.pixelsForFullRange(), 1500.0f);
    EXPECT_NEAR(drag.moveLinear(0.0, -210.0, kLeftShift, true), 0.5f, 1e-6f);
    // Shift released: normal speed again from the current value.
    EXPECT_NEAR(drag.moveLinear(0.0, -210.0, kLeft, false), 0.5f, 1e-6f);
    EXPECT_NEAR(drag.moveLinear(0.0, -240.0, kLeft, false), 0.6f, 1e-6f);
    // Back at the start point the slow stretch counts at its own rate:
    // below where the drag began, held at the minimum.
    EXPECT_FLOAT_EQ(drag.moveLinear(0.0, 0.0, kLeft, false), 0.0f);
}

TEST(KnobDrag, LinearDragOverAWiderRange)
{
    KnobDrag drag;
    drag.begin(-12.0f, -12.0f, -24.0f, 24.0f, kLeft);
    drag.startLinear(10.0, 10.0, false);
    EXPECT_NEAR(drag.moveLinear(10.0, -140.0, kLeft, false), 12.0f, 1e-4f);
    EXPECT_FLOAT_EQ(drag.moveLinear(10.0, -1000.0, kLeft, false), 24.0f);
}

TEST(KnobDrag, CircularJumpGuardPinsTheEnds)
{
    KnobDrag drag;
    drag.begin(0.9f, 0.9f, 0.0f, 1.0f, kLeft);
    drag.startCircular(0.9f);
    EXPECT_FALSE(drag.isLinear());
    EXPECT_EQ(drag.mode(), KnobDrag::kCircularMode);
    EXPECT_FLOAT_EQ(drag.moveCircular(0.97f), 0.97f);
    // Across the dead zone from the top end: pinned at the maximum...
    EXPECT_FLOAT_EQ(drag.moveCircular(0.02f), 1.0f);
    EXPECT_FLOAT_EQ(drag.moveCircular(0.3f), 1.0f);
    // ...until the mouse comes back within half the range.
    EXPECT_FLOAT_EQ(drag.moveCircular(0.6f), 0.6f);

    drag.begin(0.1f, 0.1f, 0.0f, 1.0f, kLeft);
    drag.startCircular(0.05f);
    EXPECT_FLOAT_EQ(drag.moveCircular(0.98f), 0.0f);
    EXPECT_FLOAT_EQ(drag.moveCircular(0.2f), 0.2f);
}

TEST(KnobDrag, WheelSteps)
{
    const struct {
        float value, distance;
        bool fine;
        float result;
    } cases[] = {
        {0.5f, 1.0f, false, 0.51f},
        {0.5f, 1.0f, true, 0.501f},
        {0.5f, -3.0f, false, 0.47f},
        {0.995f, 1.0f, false, 1.0f},
        {1.0f, 1.0f, false, 1.0f},
        {0.0f, -1.0f, true, 0.0f},
        {0.5f, std::numeric_limits<float>::quiet_NaN(), false, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(knobWheelValue(c.value, c.distance, c.fine, 0.0f, 1.0f), c.result, 1e-6f) << c.value;
}

}  // namespace
}  // namespace qel::test
