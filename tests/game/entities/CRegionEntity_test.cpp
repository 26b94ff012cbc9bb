/*
 * Tests the point-in-region check of the region entity. Corners are added in order, probes are
 * truncated toward zero to whole pixels, and points on the boundary count as inside. Fewer than
 * two corners hold nothing, and two or more collinear corners hold their whole infinite line. A
 * concave outline keeps its notch outside. Very large or NaN coordinates still get an answer. The
 * region ignores the entity's own position, and only the factory-made region joins the entity
 * manager.
 */
#include "game/entities/CRegionEntity.h"

#include "framework/services/ScriptBinding.h"
#include "tests/framework/tarn/EntityTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

using entity_test::EntityTest;

struct SCorner
{
    float x;
    float y;
};

// Adds the corners in order, so the outline follows the list.
void AddCorners(CRegionEntity& region, const std::vector<SCorner>& corners)
{
    for (const SCorner& corner : corners)
        region.AddPoint(corner.x, corner.y);
}

struct SProbe
{
    float x;
    float y;
    bool inside;
};

void ExpectProbes(const CRegionEntity& region, const std::vector<SProbe>& probes)
{
    for (const SProbe& probe : probes)
        EXPECT_EQ(region.Intersect(probe.x, probe.y), probe.inside) << "(" << probe.x << ", " << probe.y << ")";
}

TEST(CRegionEntity, ASquareHoldsItsInsideAndBoundaryAtWholePixels)
{
    CRegionEntity square;
    AddCorners(square, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // Probes are truncated toward zero. For example, 100.9 becomes 100, which is on the edge, and
    // -0.5 becomes 0, which is also on the edge.
    ExpectProbes(square, {{50, 50, true},
                          {100, 50, true},
                          {0, 0, true},
                          {150, 50, false},
                          {50, -1, false},
                          {100.9f, 50, true}, // truncated to 100
                          {101, 50, false},
                          {-0.5f, 50, true}, // truncated toward zero, to 0
                          {-1, 50, false}});
}

TEST(CRegionEntity, FewerThanTwoCornersHoldNothingAndTwoCornersHoldTheirLine)
{
    CRegionEntity region;
    EXPECT_FALSE(region.Intersect(0, 0));
    region.AddPoint(10, 10);
    EXPECT_FALSE(region.Intersect(10, 10));

    // Two corners hold the line through them. From (10, 10) with slope 1/2, x 50 gives y 30 and x
    // -10 gives y 0.
    region.AddPoint(30, 20);
    ExpectProbes(region, {{10, 10, true},
                          {20, 15, true},
                          {50, 30, true},
                          {-10, 0, true}, // beyond the corners too
                          {20, 16, false},
                          {30, 21, false}});
}

TEST(CRegionEntity, TheStoredPointsEndWithExactlyOneCopyOfTheFirstCorner)
{
    CRegionEntity region;
    region.AddPoint(1, 2);
    ASSERT_EQ(region.GetPointCount(), 1);
    // The stored points are the corners plus a closing copy of the first. After (1, 2) and (20,
    // 2), they are (1, 2), (20, 2), (1, 2), so the count is corners + 1.
    for (int corners = 2; corners <= 6; ++corners)
    {
        region.AddPoint(static_cast<float>(corners * 10), static_cast<float>(corners));
        ASSERT_EQ(region.GetPointCount(), corners + 1);
        EXPECT_EQ(region.GetPoint(corners), oakVector(1, 2));
        EXPECT_EQ(region.GetPoint(corners - 1),
                  oakVector(static_cast<float>(corners * 10), static_cast<float>(corners)));
    }
    EXPECT_EQ(region.GetPointX(0), 1.0f);
    EXPECT_EQ(region.GetPointY(0), 2.0f);
    // Indexes outside the stored points give -1 for one coordinate and (-1000, -1000) for a whole
    // point.
    EXPECT_EQ(region.GetPointX(-1), -1.0f);
    EXPECT_EQ(region.GetPointY(7), -1.0f);
    EXPECT_EQ(region.GetPoint(7), oakVector(-1000, -1000));
}

TEST(CRegionEntity, AConcavePolygonLeavesOutItsNotch)
{
    // A U open at the top: two arms over a base, the notch between the arms is outside. The corner fans alone
    // would take in a triangle at the bottom of the notch.
    CRegionEntity u;
    AddCorners(u, {{0, 0}, {30, 0}, {30, 70}, {70, 70}, {70, 0}, {100, 0}, {100, 100}, {0, 100}});
    // (31, 69) is just inside the notch's corner, and (50, 70) is on the notch floor, which is an
    // edge and so counts as inside.
    ExpectProbes(u, {{15, 30, true},
                     {85, 30, true},
                     {50, 85, true},
                     {30, 40, true}, // inner edge of an arm
                     {50, 70, true}, // floor of the notch
                     {50, 30, false},
                     {50, 1, false},
                     {31, 69, false},
                     {50, 60, false},
                     {45, 55, false},
                     {150, 50, false},
                     {50, 101, false}});
}

TEST(CRegionEntity, DegenerateCornersKeepTheRegionToItsOutlineOrLine)
{
    // A repeated corner and three corners on one line.
    CRegionEntity square;
    // Adding the same corner twice does not change the square.
    AddCorners(square, {{0, 0}, {100, 0}, {100, 0}, {100, 100}, {0, 100}});
    ExpectProbes(square, {{50, 50, true}, {100, 0, true}, {200, 0, false}, {150, 50, false}});

    CRegionEntity line;
    // Three collinear corners hold the whole line, past both ends.
    AddCorners(line, {{0, 0}, {50, 0}, {100, 0}});
    ExpectProbes(line, {{25, 0, true}, {100, 0, true}, {-40, 0, true}, {50, 1, false}});

    // Corners that all coincide make triangles that contain every position.
    CRegionEntity spot;
    AddCorners(spot, {{5, 5}, {5.5f, 5}, {5, 5}});
    ExpectProbes(spot, {{5, 5, true}, {6, 5, true}, {100, -100, true}});
}

TEST(CRegionEntity, HugeOrInvalidCoordinatesGiveAnAnswer)
{
    CRegionEntity square;
    AddCorners(square, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A probe truncated far out, or at negative infinity, is outside the square.
    EXPECT_FALSE(square.Intersect(1e30f, 50));
    EXPECT_FALSE(square.Intersect(-std::numeric_limits<float>::infinity(), 50));
    EXPECT_TRUE(square.Intersect(nan, 50)) << "a NaN counts as 0, on the boundary";

    CRegionEntity huge;
    // These corners are beyond the 32-bit int range: 3e9 is larger than 2,147,483,647.
    AddCorners(huge, {{-3e9f, -3e9f}, {3e9f, -3e9f}, {3e9f, 3e9f}, {-3e9f, 3e9f}});
    EXPECT_TRUE(huge.Intersect(0, 0));
}

TEST_F(EntityTest, TheEntitysOwnPositionDoesNotMoveTheRegion)
{
    CRegionEntity* region = CreateRegionEntity();
    AddCorners(*region, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // Moving the entity does not move the corners, so the probes still use the coordinates the
    // corners were given.
    region->SetXY(500, 500);
    EXPECT_TRUE(region->Intersect(50, 50));
    EXPECT_FALSE(region->Intersect(550, 550));
}

TEST_F(EntityTest, ScriptsMakeRegionsThroughTheFactoryOrTheClass)
{
    Bellwright::CScriptManager* scripts = Bellwright::CScriptManager::Instance();
    // The factory region and the class-made region are each checked. Two corners in Lua also give
    // a line, so (2, 0) lies on the one from (0, 0) to (4, 0).
    scripts->RunString("zone = CreateRegionEntity()\n"
                       "zone:SetName('zone')\n"
                       "zone:AddPoint(0, 0) zone:AddPoint(10, 0) zone:AddPoint(10, 10)\n"
                       "inside = zone:Intersect(8, 2)\n"
                       "outside = zone:Intersect(2, 8)\n"
                       "own = CRegionEntity()\n"
                       "own:SetName('own')\n"
                       "own:AddPoint(0, 0) own:AddPoint(4, 0)\n"
                       "online = own:Intersect(2, 0)\n");
    lua_State* L = scripts->GetState();
    EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(L)["inside"]));
    EXPECT_FALSE(luabind::object_cast<bool>(luabind::globals(L)["outside"]));
    EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(L)["online"]));
    manager->Update(0.0f);
    EXPECT_NE(dynamic_cast<CRegionEntity*>(manager->FindEntity("zone")), nullptr);
    EXPECT_EQ(manager->FindEntity("own"), nullptr) << "a region made by the class belongs to the script";
    // Dropping both globals lets the class-made region be collected, while the factory region
    // stays with the manager.
    scripts->RunString("zone = nil own = nil collectgarbage()");
}

} // namespace
