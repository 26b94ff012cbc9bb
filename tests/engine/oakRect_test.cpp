/*
 * Checks that oakRect grows from a cleared state, that its point test keeps half-open edges, and
 * that its overlap test is strict in both argument orders.
 */
#include "engine/oakRect.h"

#include <gtest/gtest.h>

namespace
{
TEST(oakRect, EncapsulateGrowsFromTheFirstPoint)
{
    oakRect r;
    // A default rect is clean, so the first Encapsulate sets both corners to the point instead of
    // growing from zero.
    EXPECT_TRUE(r.bClean);
    r.Encapsulate(3.0f, 4.0f);
    EXPECT_FALSE(r.bClean);
    EXPECT_EQ(r.x1, 3.0f);
    EXPECT_EQ(r.y1, 4.0f);
    EXPECT_EQ(r.x2, 3.0f);
    EXPECT_EQ(r.y2, 4.0f);
    // One point gives zero width, and because the right and bottom edges are excluded, TestPoint
    // rejects even that point.
    EXPECT_FALSE(r.TestPoint(3.0f, 4.0f));

    r.Encapsulate(-1.0f, 10.0f);
    r.Encapsulate(5.0f, 2.0f);
    EXPECT_EQ(r.x1, -1.0f);
    EXPECT_EQ(r.y1, 2.0f);
    EXPECT_EQ(r.x2, 5.0f);
    EXPECT_EQ(r.y2, 10.0f);

    // Clear makes the next point the first again, so the old corners (-1, 2) to (5, 10) are
    // dropped.
    r.Clear();
    r.Encapsulate(7.0f, 7.0f);
    EXPECT_EQ(r.x1, 7.0f);
    EXPECT_EQ(r.x2, 7.0f);
}

TEST(oakRect, TestPointExcludesRightAndBottomEdges)
{
    const oakRect r(0.0f, 0.0f, 10.0f, 5.0f);
    const struct
    {
        float x, y;
        bool inside;
    } cases[] = {{0.0f, 0.0f, true},  {9.99f, 4.99f, true},  {10.0f, 2.0f, false},
                 {5.0f, 5.0f, false}, {-0.01f, 2.0f, false}, {5.0f, -0.01f, false}};
    for (const auto& c : cases)
        EXPECT_EQ(r.TestPoint(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

TEST(oakRect, IntersectIsStrict)
{
    const oakRect a(0.0f, 0.0f, 10.0f, 10.0f);
    const struct
    {
        oakRect other;
        bool intersects;
    } cases[] = {
        {oakRect(10.0f, 0.0f, 20.0f, 10.0f), false},  {oakRect(0.0f, 10.0f, 10.0f, 20.0f), false},
        {oakRect(9.5f, 9.5f, 20.0f, 20.0f), true},    {oakRect(2.0f, 2.0f, 3.0f, 3.0f), true},
        {oakRect(-5.0f, -5.0f, -1.0f, 20.0f), false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(a.Intersect(&c.other), c.intersects) << c.other.x1 << ", " << c.other.y1;
        // Both orders are checked, and rectangles that only share the edge at 10 do not count as
        // intersecting.
        EXPECT_EQ(c.other.Intersect(&a), c.intersects);
    }
}
} // namespace
