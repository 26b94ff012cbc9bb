/*
 * Tests the path-move effector, which moves its parent entity along control points. It either goes
 * straight between them (smooth type 0) or follows a sampled curve (type 1). Attach adds the
 * points, hangs the effector under a new entity at (-1, -1) and counts end-action calls in ends.
 * It then registers both with a zero update. Straight is Attach for type 0, and RunFrames records
 * x after each update. The cases cover stepping and ending, cyclic paths, acceleration, velocity
 * changes, sampling, path length, and refused settings that the effector logs.
 */
#include "game/entities/PathMoveEffector.h"

#include "tests/framework/tarn/EntityTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using TarnFramework::CEntity;

struct SPoint
{
    float x;
    float y;
};

//! A moved entity and its path-move effector, both with the entity manager.
class PathMoveTest : public entity_test::EntityTest
{
protected:
    PathMoveEffector* Attach(PathMoveEffector* effector, const std::vector<SPoint>& points)
    {
        moved = new CEntity();
        // Starting at (-1, -1) tells an untouched entity apart from one placed at a path that
        // starts at the origin.
        moved->SetXY(-1, -1);
        for (const SPoint& point : points)
            effector->AddPoint(point.x, point.y);
        effector->AttachTo(moved);
        effector->SetEndAction([this] { ++ends; });
        manager->Add(moved);
        manager->Add(effector);
        // After this zero update the current index is still -1; it changes only once moving
        // begins.
        manager->Update(0.0f);
        return effector;
    }

    //! Smooth type 0, no acceleration, degree and resolution unused.
    PathMoveEffector* Straight(const std::vector<SPoint>& points, float velocity, bool cyclic = false)
    {
        // The arguments are smooth type, cyclic, the flag the concatenating case sets, resolution,
        // velocity, acceleration and degree.
        return Attach(new PathMoveEffector(0, cyclic, false, 10, velocity, 0.0f, 3), points);
    }

    //! The entity's x after each of the frames.
    std::vector<float> RunFrames(int frames, float dt)
    {
        std::vector<float> xs;
        for (int i = 0; i < frames; ++i)
        {
            manager->Update(dt);
            xs.push_back(moved->GetX());
        }
        return xs;
    }

    CEntity* moved = nullptr;
    int ends = 0;
};

TEST_F(PathMoveTest, AStraightPathIsFollowedAndEndsWhenTheLastPointIsReachedAgain)
{
    PathMoveEffector* effector = Straight({{0, 0}, {100, 0}}, 50.0f);
    EXPECT_EQ(effector->GetCurrentIndex(), -1);
    // At 50 pixels a second, each 0.5 s step moves 25: x reads 25, 50, 75.
    EXPECT_EQ(RunFrames(3, 0.5f), (std::vector<float>{25, 50, 75}));
    EXPECT_EQ(moved->GetY(), 0.0f);

    // The fourth step reaches (100, 0) by distance and is used up; the entity is not moved onto the point.
    manager->Update(0.5f);
    EXPECT_EQ(moved->GetX(), 75.0f);
    EXPECT_EQ(effector->GetCurrentIndex(), 1);
    EXPECT_EQ(ends, 0);

    // The fifth update puts the entity on the last point, pauses the effector and calls the end
    // action once. Further frames do not call it again.
    manager->Update(0.5f);
    EXPECT_EQ(moved->GetX(), 100.0f);
    EXPECT_TRUE(effector->IsPaused());
    EXPECT_EQ(ends, 1);
    RunFrames(2, 0.5f);
    EXPECT_EQ(ends, 1);

    // Resumed after the end it ends again at once, without a second end action.
    moved->SetX(0.0f);
    effector->Go();
    manager->Update(0.5f);
    EXPECT_EQ(moved->GetX(), 100.0f);
    EXPECT_TRUE(effector->IsPaused());
    EXPECT_EQ(ends, 1);
}

TEST_F(PathMoveTest, AClosedCyclicPathGoesRoundCuttingItsCorners)
{
    // The repeated values are steps used up on reaching a point, as with the fourth step of the
    // straight path. After the closing point, the round starts again and moves right.
    PathMoveEffector* effector = Straight({{0, 0}, {100, 0}, {0, 0}}, 50.0f, true);
    EXPECT_EQ(RunFrames(9, 0.5f), (std::vector<float>{25, 50, 75, 75, 50, 25, 25, 25, 50}));
    EXPECT_FALSE(effector->IsPaused());
    EXPECT_EQ(ends, 0);
}

TEST_F(PathMoveTest, AStepManyRoundsLongEndsOnThePath)
{
    // A step of 1e12 pixels covers the path many times over. The test expects only that the entity
    // ends inside the path's bounding box.
    Straight({{0, 0}, {100, 0}, {100, 50}, {0, 0}}, 1e12f, true);
    manager->Update(1.0f);
    manager->Update(1.0f);
    EXPECT_GE(moved->GetX(), 0.0f);
    EXPECT_LE(moved->GetX(), 100.0f);
    EXPECT_GE(moved->GetY(), 0.0f);
    EXPECT_LE(moved->GetY(), 50.0f);
}

TEST_F(PathMoveTest, AccelerationAndSpreadVelocityChangesAlterTheStep)
{
    PathMoveEffector* effector =
        Attach(new PathMoveEffector(0, false, false, 10, 10.0f, 10.0f, 3), {{0, 0}, {1000, 0}});
    EXPECT_EQ(RunFrames(2, 1.0f), (std::vector<float>{10, 30}));
    EXPECT_EQ(effector->GetVelocity(), 30.0f);

    PathMoveEffector* slowing = Straight({{0, 0}, {1000, 0}}, 60.0f);
    // A change of -30 spread over 3 s takes the velocity from 60 through 50 and 40 to 30, where it
    // stays. A valid change writes no log line.
    slowing->SetVelocityBy(-30.0f, 3.0f);
    std::vector<float> velocities;
    for (int i = 0; i < 4; ++i)
    {
        manager->Update(1.0f);
        velocities.push_back(slowing->GetVelocity());
    }
    EXPECT_EQ(velocities, (std::vector<float>{50, 40, 30, 30}));
    EXPECT_EQ(Log().find("SetVelocityBy"), std::string::npos);

    // Taking 80 from a velocity of 30 would fall below zero, so the effector logs a warning.
    slowing->SetVelocityBy(-80.0f, 2.0f);
    EXPECT_NE(Log().find("PathMoveEffector::SetVelocityBy - target velocity will be less than zero"),
              std::string::npos);
}

TEST_F(PathMoveTest, ASmoothPathFollowsTheSampledBSpline)
{
    PathMoveEffector* effector =
        Attach(new PathMoveEffector(1, false, false, 5, 10.0f, 0.0f, 3), {{0, 0}, {100, 0}, {100, 100}});
    manager->Update(0.0f);
    // Resolution 5 gives five samples, from the first control point to the last. A zero update
    // leaves the entity at x 0.
    const std::vector<oakVector> expected = {{0, 0}, {43.75f, 6.25f}, {75, 25}, {93.75f, 56.25f}, {100, 100}};
    EXPECT_EQ(effector->GetPathPoints(), expected);
    EXPECT_EQ(moved->GetX(), 0.0f);

    // A new control point empties the sampled path; the next update samples it again.
    effector->AddPoint(0, 100);
    EXPECT_TRUE(effector->GetPathPoints().empty());
    manager->Update(0.0f);
    EXPECT_EQ(effector->GetPathPoints().size(), 5u);
    EXPECT_EQ(effector->GetPathPoints().back(), oakVector(0, 100));
}

TEST_F(PathMoveTest, ConcatenatingClosesTheCurveAtTheMidpointOfTheEnds)
{
    PathMoveEffector* effector =
        Attach(new PathMoveEffector(1, true, true, 20, 10.0f, 0.0f, 3), {{0, 0}, {100, 0}, {100, 100}});
    // With concatenation, the 20 samples begin and end at (50, 50), the midpoint of (0, 0) and
    // (100, 100). The stored control points stay as given.
    manager->Update(0.1f);
    ASSERT_EQ(effector->GetPathPoints().size(), 20u);
    EXPECT_EQ(effector->GetPathPoints().front(), oakVector(50, 50));
    EXPECT_EQ(effector->GetPathPoints().back(), oakVector(50, 50));
    const std::vector<oakVector> control = {{0, 0}, {100, 0}, {100, 100}};
    EXPECT_EQ(effector->GetControlPoints(), control);
    EXPECT_FALSE(effector->IsPaused()) << "the closed curve is a valid cyclic path";
}

TEST_F(PathMoveTest, PathLengthSumsTheStretchesOfThePathMovedAlong)
{
    // Worked example: 50 for the 30-40 leg plus 40 back down gives 90. A single point has no
    // stretches, so its length is 0.
    EXPECT_FLOAT_EQ(Straight({{0, 0}, {30, 40}, {30, 0}}, 1.0f)->GetPathLength(), 90.0f);
    EXPECT_EQ(Straight({{5, 5}}, 1.0f)->GetPathLength(), 0.0f);
    PathMoveEffector* smooth = Attach(new PathMoveEffector(1, false, false, 3, 1.0f, 0.0f, 1), {{0, 0}, {0, 10}});
    EXPECT_FLOAT_EQ(smooth->GetPathLength(), 10.0f) << "sampled first: (0, 0), (0, 10), (0, 10)";
}

//! count points going right, up and down by turns.
std::vector<SPoint> Zigzag(int count)
{
    // x grows by 10 for each point while y switches between 0 and 10.
    std::vector<SPoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back({static_cast<float>(10 * i), static_cast<float>(10 * (i % 2))});
    return points;
}

TEST_F(PathMoveTest, ACurveJustWithinTheSamplingCostIsSampled)
{
    // The cost is 20 points x 10 x 10000 = 2000000. That is not more than the 2000000 limit, so
    // the curve is sampled and the entity moves.
    PathMoveEffector* effector = Attach(new PathMoveEffector(1, false, false, 10000, 50.0f, 0.0f, 10), Zigzag(20));
    manager->Update(0.5f);
    EXPECT_FALSE(effector->IsPaused());
    EXPECT_GT(moved->GetX(), 0.0f);
}

TEST_F(PathMoveTest, PathsThatCannotBeMovedAlongAreRefusedWithALogLine)
{
    struct SCase
    {
        const char* what;
        int smoothType;
        bool cyclic;
        int resolution;
        int degree;
        std::vector<SPoint> points;
        const char* logged;
    };
    const std::vector<SCase> cases = {
        {"unknown smooth type", 2, false, 5, 3, {{0, 0}, {10, 0}, {10, 10}}, "unknown smooth type 2"},
        {"resolution 0", 1, false, 0, 3, {{0, 0}, {10, 0}, {10, 10}}, "resolution 0 is not between 1"},
        {"huge resolution", 1, false, 2000000000, 3, {{0, 0}, {10, 0}, {10, 10}}, "resolution 2000000000"},
        {"degree above the points", 1, false, 5, 4, {{0, 0}, {10, 0}, {10, 10}}, "polynomial degree 4"},
        {"degree 0", 1, false, 5, 0, {{0, 0}, {10, 0}, {10, 10}}, "polynomial degree 0"},
        {"open cyclic path", 0, true, 5, 3, {{0, 0}, {100, 0}}, "must end where it begins"},
        {"open cyclic curve", 1, true, 5, 3, {{0, 0}, {10, 0}, {10, 10}}, "must end where it begins"},
        {"zero-length cyclic path", 0, true, 5, 3, {{5, 5}, {5, 5}}, "must have a length"},
        // Sampling this would take minutes.
        {"costly curve", 1, false, 100000, 300, Zigzag(300),
         "points x order x resolution (300 x 300 x 100000 = 9000000000) is more than 2000000"},
        {"costly curve by its resolution alone", 1, false, 100000, 3, Zigzag(7),
         "points x order x resolution (7 x 3 x 100000 = 2100000) is more than 2000000"},
    };
    for (const SCase& c : cases)
    {
        // Each case makes a fresh entity and effector, and moved points to the newest one.
        PathMoveEffector* effector =
            Attach(new PathMoveEffector(c.smoothType, c.cyclic, false, c.resolution, 50.0f, 0.0f, c.degree), c.points);
        // The first update refuses the path: the effector pauses and logs. x stays at or below 0,
        // either still at -1 or placed at a curve start of 0.
        manager->Update(0.5f);
        EXPECT_TRUE(effector->IsPaused()) << c.what;
        EXPECT_NE(Log().find(c.logged), std::string::npos) << c.what;
        // Nothing moves along the path (sampling a curve places the entity at its start).
        EXPECT_LE(moved->GetX(), 0.0f) << c.what;
        const float x = moved->GetX();
        // A second update must not move the entity either.
        manager->Update(0.5f);
        EXPECT_EQ(moved->GetX(), x) << c.what;
    }
}

TEST_F(PathMoveTest, WithoutPointsOrParentNothingMoves)
{
    // With no points nothing moves and x stays -1. Unlike a refused path, the effector is not
    // paused.
    PathMoveEffector* empty = Straight({}, 50.0f);
    manager->Update(0.5f);
    EXPECT_EQ(moved->GetX(), -1.0f);
    EXPECT_FALSE(empty->IsPaused());

    // An effector registered without a parent never starts along its path, so its index stays -1.
    auto* orphan = new PathMoveEffector(0, false, false, 10, 50.0f, 0.0f, 3);
    orphan->AddPoint(0, 0);
    orphan->AddPoint(10, 0);
    manager->Add(orphan);
    manager->Update(0.0f);
    manager->Update(0.5f);
    EXPECT_EQ(orphan->GetCurrentIndex(), -1);
}

} // namespace
