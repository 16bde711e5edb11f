// The transfer curve's properties: it rises with its input, never passes
// full scale and reaches it with zero slope; knee mode 0 without softness is
// the hard clip; the small-signal gain is the curve's slope at 0 of the
// scaled envelope; the inverse undoes the curve in either precision.
#include "dsp/TransferCurve.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace qel {
namespace {

template <bool RoundKnee> void expectRisingToAFlatTop(double kneeShape)
{
    const CurveShape shape = CurveShape::of(kneeShape);
    double previous = 0.0;
    for (double h = 0.0; h <= 4.0; h += 1.0 / 512.0) {
        const double level = curveLevel<RoundKnee>(h, shape);
        ASSERT_GE(level, previous) << h;
        ASSERT_LE(level, 1.0) << h;
        previous = level;
    }
    EXPECT_EQ(curveLevel<RoundKnee>(4.0, shape), 1.0);
}

TEST(TransferCurveTest, RisesToFullScaleAndStaysThere)
{
    for (double kneeShape : {0.0, 0.2, 0.5, 1.0}) {
        SCOPED_TRACE(kneeShape);
        expectRisingToAFlatTop<false>(kneeShape);
        expectRisingToAFlatTop<true>(kneeShape);
    }
    // Hard clip without softness; the soft parabola 2h - h² with full softness.
    EXPECT_EQ(curveLevel<false>(0.3, CurveShape::of(0.0)), 0.3);
    EXPECT_DOUBLE_EQ(curveLevel<false>(0.3, CurveShape::of(1.0)), 0.6 - 0.09);
}

template <class Real> void expectInverseUndoesTheRoundCurve()
{
    const double tolerance = std::is_same_v<Real, float> ? 2e-3 : 1e-9;
    for (Real kneeShape : {Real(0), Real(0.3), Real(1)}) {
        const CurveShape shape = CurveShape::of(static_cast<double>(kneeShape));
        for (Real h : {Real(0.01), Real(0.2), Real(0.5)}) {
            const double level = curveLevel<true>(static_cast<double>(h), shape);
            if (level >= 1.0)
                continue;
            const Real back = transferCurveInverse<Real>(1, kneeShape, static_cast<Real>(level));
            EXPECT_NEAR(back, h, tolerance) << kneeShape << " " << h;
        }
    }
    EXPECT_EQ(transferCurveInverse<Real>(1, Real(0.5), Real(1.5)), Real(1.5));
    EXPECT_EQ(transferCurveInverse<Real>(7, Real(0.5), Real(0.5)), Real(0.5));
}

TEST(TransferCurveTest, InverseUndoesTheRoundedCurveInBothPrecisions)
{
    expectInverseUndoesTheRoundCurve<float>();
    expectInverseUndoesTheRoundCurve<double>();
    EXPECT_DOUBLE_EQ(curveKneeFactor(0.0), 42.0);
    EXPECT_DOUBLE_EQ(curveKneeFactor(1.0), 1.4);
}

TEST(TransferCurveTest, SmallSignalGainIsTheSlopeAtZeroOfTheScaledEnvelope)
{
    // The slope from a far smaller level than the probe, for reference.
    auto slopeAtZero = [](int32_t kneeMode, double kneeShape, double inputScale) {
        constexpr double tiny = 1e-10;
        const CurveShape shape = CurveShape::of(kneeShape);
        const double h = tiny * inputScale;
        return (kneeMode == 1 ? curveLevel<true>(h, shape) : curveLevel<false>(h, shape)) / tiny;
    };
    for (int32_t kneeMode : {0, 1})
        for (double kneeShape : {0.0, 0.3, 1.0})
            for (double inputScale : {1.0, 0.5, 4.0}) {
                const double reference = slopeAtZero(kneeMode, kneeShape, inputScale);
                EXPECT_NEAR(transferCurveSmallSignalGain(kneeMode, kneeShape, inputScale), reference,
                            1e-4 * reference)
                    << kneeMode << ' ' << kneeShape << ' ' << inputScale;
                EXPECT_NEAR(transferCurveSmallSignalGain<float>(kneeMode, static_cast<float>(kneeShape),
                                                                static_cast<float>(inputScale)),
                            reference, 1e-3 * reference);
            }
    // A scale that saturates the curve at the probe, and an unknown mode.
    EXPECT_EQ(transferCurveSmallSignalGain(0, 0.5, 2e6), kSaturatedSmallSignalGain);
    EXPECT_EQ(transferCurveSmallSignalGain(1, 0.5, 2e6), kSaturatedSmallSignalGain);
    EXPECT_EQ(transferCurveSmallSignalGain(2, 0.5, 1.0), 0.0);
}

}  // namespace
}  // namespace qel
