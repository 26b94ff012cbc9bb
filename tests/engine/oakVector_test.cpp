/*
 * Tests for oakVector and its InvSqrt helper. InvSqrt is an approximation that comes out about
 * 0.16% below 1/sqrt(x), and Normalize inherits that error, so a normalized vector has length near
 * 0.9984. Angles follow screen axes with y pointing down, so a positive turn is clockwise on
 * screen.
 */
#include "engine/oakVector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const float kPi = 3.14159265f;

TEST(oakVector, InvSqrtMatchesTheEngineApproximation)
{
    const struct
    {
        float x;
        float expected;
    } cases[] = {{1.0f, 0.998397f}, {4.0f, 0.499199f}, {100.0f, 0.099856f}};
    for (const auto& c : cases)
        EXPECT_NEAR(InvSqrt(c.x), c.expected, 1e-6f) << c.x;
    // Zero gives a huge but finite result rather than infinity.
    EXPECT_TRUE(std::isfinite(InvSqrt(0.0f)));
    EXPECT_GT(InvSqrt(0.0f), 1e18f);
}

TEST(oakVector, ArithmeticOperators)
{
    const oakVector a(1.0f, 2.0f);
    const oakVector b(3.0f, -4.0f);
    EXPECT_EQ(a + b, oakVector(4.0f, -2.0f));
    EXPECT_EQ(a - b, oakVector(-2.0f, 6.0f));
    EXPECT_EQ(a * 2.0f, oakVector(2.0f, 4.0f));
    EXPECT_EQ(b / 2.0f, oakVector(1.5f, -2.0f));
    EXPECT_EQ(-a, oakVector(-1.0f, -2.0f));
    oakVector c = a;
    (c += b) *= 0.5f;
    EXPECT_EQ(c, oakVector(2.0f, -1.0f));
    EXPECT_FLOAT_EQ(a.Dot(&b), -5.0f);
    EXPECT_FLOAT_EQ(b.Length(), 5.0f);
}

TEST(oakVector, NormalizeIsSlightlyShortAndLeavesZeroAlone)
{
    oakVector v(3.0f, 4.0f);
    EXPECT_EQ(v.Normalize(), &v);
    EXPECT_NEAR(v.Length(), 0.9984f, 1e-3f);
    oakVector zero;
    zero.Normalize();
    // A zero vector stays zero instead of turning into NaN.
    EXPECT_EQ(zero, oakVector(0.0f, 0.0f));
}

TEST(oakVector, Angles)
{
    const oakVector down(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(down.Angle(), kPi / 2);
    const oakVector right(1.0f, 0.0f);
    const oakVector longDown(0.0f, 2.0f);
    EXPECT_NEAR(right.Angle(&longDown), kPi / 2, 1e-6f);
}

TEST(oakVector, RotateTurnsClockwiseOnScreen)
{
    oakVector v(1.0f, 0.0f);
    EXPECT_EQ(v.Rotate(kPi / 2), &v);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
}
} // namespace
