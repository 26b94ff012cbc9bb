/*
 * Checks the B-spline helpers against hand-worked values. BSplineKnots builds the clamped knot
 * vector, BSplineBlend gives one basis weight over it, and BSplineCurve samples the curve through
 * three corner points.
 */
#include "game/entities/BSpline.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

const std::vector<SBSplinePoint> kCorner = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}};

void ExpectCurve(const std::vector<SBSplinePoint>& curve, const std::vector<SBSplinePoint>& expected)
{
    ASSERT_EQ(curve.size(), expected.size());
    for (std::size_t i = 0; i < curve.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(curve[i].x, expected[i].x) << "point " << i;
        EXPECT_DOUBLE_EQ(curve[i].y, expected[i].y) << "point " << i;
    }
}

TEST(BSpline, KnotsAreClampedAtBothEnds)
{
    // There are n + t + 1 knots, and each end value is repeated t times. For example, (4, 3) gives
    // 4 + 3 + 1 = 8 knots, and order 1 repeats nothing.
    EXPECT_EQ(BSplineKnots(2, 3), (std::vector<int>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(BSplineKnots(4, 3), (std::vector<int>{0, 0, 0, 1, 2, 3, 3, 3}));
    EXPECT_EQ(BSplineKnots(2, 1), (std::vector<int>{0, 1, 2, 3}));
}

TEST(BSpline, BlendsOfAClampedCurveSumToOneInsideTheRange)
{
    const std::vector<int> knots = BSplineKnots(4, 3);
    // With 4 and order 3 the parameter runs over [0, 3), and the n + 1 = 5 weights at any point in
    // that range add up to 1.
    for (double v : {0.0, 0.5, 1.25, 2.999})
    {
        double sum = 0.0;
        for (int k = 0; k <= 4; ++k)
            sum += BSplineBlend(k, 3, v, knots);
        EXPECT_NEAR(sum, 1.0, 1e-12) << "v = " << v;
    }
    EXPECT_EQ(BSplineBlend(4, 3, 3.0, knots), 0.0) << "every blend is 0 at the end of the range";
}

TEST(BSpline, CurvesMatchTheWorkedCases)
{
    // With order 3 the three points form a quadratic. Its middle sample is 0.25·(0,0) +
    // 0.5·(100,0) + 0.25·(100,100) = (75, 25).
    ExpectCurve(BSplineCurve(kCorner, 3, 5), {{0, 0}, {43.75, 6.25}, {75, 25}, {93.75, 56.25}, {100, 100}});
    ExpectCurve(BSplineCurve(kCorner, 1, 5), {{0, 0}, {0, 0}, {100, 0}, {100, 100}, {100, 100}});
    // A single sample gives only the end point.
    ExpectCurve(BSplineCurve(kCorner, 3, 1), {{100, 100}});
    ExpectCurve(BSplineCurve(kCorner, 2, 2), {{0, 0}, {100, 100}});
}

TEST(BSpline, OrdersOutsideTheControlPointsAndNoResolutionGiveNoCurve)
{
    // An order above the number of control points, an order of 0, a resolution of 0 or an empty
    // point list each give an empty curve.
    EXPECT_TRUE(BSplineCurve(kCorner, 4, 5).empty());
    EXPECT_TRUE(BSplineCurve(kCorner, 0, 5).empty());
    EXPECT_TRUE(BSplineCurve(kCorner, 3, 0).empty());
    EXPECT_TRUE(BSplineCurve({}, 1, 5).empty());
}

} // namespace
