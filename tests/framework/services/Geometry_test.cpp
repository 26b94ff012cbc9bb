/*
 * Checks the geometry helpers against hand-computed results. It covers rectangle containment and
 * zero tests, union and intersection where the zero rectangle counts as no rectangle, transforms
 * that compose in the order they were applied, rotation about a centre, and line counting. Each
 * test builds its own values, and the tests share no state.
 */
#include "framework/services/Geometry.h"

#include "framework/services/TextLines.h"
#include "engine/OAK.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace Bellwright;

TEST(GeometryTest, RectanglesContainTheirEdges)
{
    // The arguments are x, y, width and height, so the right edge is 10 + 20 = 30. Both edges
    // count as inside, so (10,10) and (30,30) pass and 30.001 fails. A NaN coordinate fails
    // because every comparison with NaN is false.
    const Rect r(10.0f, 10.0f, 20.0f, 20.0f);
    EXPECT_TRUE(r.Contains(10.0f, 10.0f));
    EXPECT_TRUE(r.Contains(Point(30.0f, 30.0f)));
    EXPECT_FALSE(r.Contains(30.001f, 20.0f));
    EXPECT_FALSE(r.Contains(NAN, 20.0f));
    EXPECT_EQ(r.GetMaxX(), 30.0f);
    EXPECT_TRUE(Rect().IsZero());
    EXPECT_TRUE(r.IsNotZero());
    EXPECT_TRUE(Point().IsZero());
    // Points holding NaN compare unequal even to an identical point, so point equality follows
    // float comparison rather than comparing bits.
    EXPECT_NE(Point(NAN, 0.0f), Point(NAN, 0.0f));
}

// One table row: the two inputs, the expected union and intersection, and whether the two
// intersect.
struct SRectCase
{
    Rect a, b, unionAB, intersection;
    bool intersects;
};

TEST(GeometryTest, UnionAndIntersectionTreatZeroAsNoRectangle)
{
    const Rect r(0.0f, 0.0f, 10.0f, 10.0f);
    // In the first two rows the zero rectangle is ignored, so union and intersection both give r.
    // Rectangles that only touch at x = 10 still intersect, with a zero-width result. In the last
    // row, spans 0..10 and 5..15 meet in 5..10, so the result is (5,5,5,5), and their union spans
    // 0..15.
    const SRectCase cases[] = {
        {r, Rect::Zero, r, r, true},
        {Rect::Zero, r, r, r, true},
        {Rect::Zero, Rect::Zero, Rect::Zero, Rect::Zero, false},
        {r, Rect(20.0f, 20.0f, 5.0f, 5.0f), Rect(0.0f, 0.0f, 25.0f, 25.0f), Rect::Zero, false},
        {r, Rect(10.0f, 0.0f, 5.0f, 5.0f), Rect(0.0f, 0.0f, 15.0f, 10.0f), Rect(10.0f, 0.0f, 0.0f, 5.0f), true},
        {r, Rect(5.0f, 5.0f, 10.0f, 10.0f), Rect(0.0f, 0.0f, 15.0f, 15.0f), Rect(5.0f, 5.0f, 5.0f, 5.0f), true},
    };
    for (const SRectCase& c : cases)
    {
        EXPECT_EQ(Rect::Union(c.a, c.b), c.unionAB);
        EXPECT_EQ(Rect::Intersection(c.a, c.b), c.intersection);
        EXPECT_EQ(Rect::Intersects(c.a, c.b), c.intersects);
    }
}

TEST(GeometryTest, TransformsApplyTheFirstThenTheSecond)
{
    AffineTransform rotate;
    TransformRotate(rotate, 3.14159265f / 2.0f);
    // A quarter turn takes (1,0) to (0,1), within float rounding.
    const Point turned = TransformPoint(Point(1.0f, 0.0f), rotate);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);

    AffineTransform move;
    TransformTranslate(move, 5.0f, 7.0f);
    EXPECT_EQ(TransformPoint(Point(1.0f, 1.0f), move), Point(6.0f, 8.0f));

    // Calls act in order: scaling (1,0) gives (2,0), and moving it then gives (3,0). In the
    // reverse order below, (1,0) moves to (2,0) and then scales to (4,0).
    AffineTransform scaleThenMove;
    TransformScale(scaleThenMove, 2.0f, 2.0f);
    TransformTranslate(scaleThenMove, 1.0f, 0.0f);
    EXPECT_EQ(TransformPoint(Point(1.0f, 0.0f), scaleThenMove), Point(3.0f, 0.0f));
    AffineTransform moveThenScale;
    TransformTranslate(moveThenScale, 1.0f, 0.0f);
    TransformScale(moveThenScale, 2.0f, 2.0f);
    EXPECT_EQ(TransformPoint(Point(1.0f, 0.0f), moveThenScale), Point(4.0f, 0.0f));

    oakQuad quad;
    quad.v[2].x = 1.0f;
    quad.v[2].col = 0x12345678;
    // Only positions are transformed. v[2].x goes from 1 to 2·1+1 = 3, v[0].x from 0 to 1, and the
    // vertex colour passes through unchanged.
    TransformQuad(scaleThenMove, quad);
    EXPECT_EQ(quad.v[0].x, 1.0f);
    EXPECT_EQ(quad.v[2].x, 3.0f);
    EXPECT_EQ(quad.v[2].col, 0x12345678u);

    // The matrix is reset in place, so earlier scale and move calls no longer apply.
    TransformIdentity(scaleThenMove);
    EXPECT_EQ(TransformPoint(Point(4.0f, 5.0f), scaleThenMove), Point(4.0f, 5.0f));
}

TEST(GeometryTest, RotatePointAroundACentre)
{
    Point p(20.0f, 10.0f);
    // (20,10) lies 10 units along x from the centre (10,10). A quarter turn puts it 10 units along
    // y, at (10,20). The wider tolerance allows for the larger coordinates.
    RotatePointAround(p, Point(10.0f, 10.0f), 3.14159265f / 2.0f);
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 20.0f, 1e-5f);
}

TEST(GeometryTest, CountLinesCountsTheLineAfterAFinalLineFeed)
{
    // Empty text still counts as one line, and a trailing line feed starts a further empty line,
    // so "one\n" counts as 2.
    EXPECT_EQ(CountLines(""), 1u);
    EXPECT_EQ(CountLines("one"), 1u);
    EXPECT_EQ(CountLines("one\ntwo"), 2u);
    EXPECT_EQ(CountLines("one\n"), 2u);
}

} // namespace
