/*
 * Checks the entity geometry helpers: pixel hit tests at texture, sprite and entity level, the
 * mapping from screen to sprite-local coordinates, and position keys built along a spline. The
 * hit-test fixture loads a 4 x 4 texture with one transparent column and wraps it in a sprite
 * whose hot spot is at the centre. A texel hits even when its alpha is only 1. The spline tests
 * use the entity fixture instead, whose game log records refused step counts.
 */
#include "framework/tarn/EntityGeometry.h"

#include "framework/tarn/CAnimationEffector.h"
#include "framework/tarn/CEntity.h"
#include "framework/services/PixelTest.h"
#include "tests/framework/tarn/EntityPixelTest.h"
#include "tests/framework/tarn/EntityTestFixture.h"
#include "engine/oakAnimation.h"
#include "engine/oakSprite.h"
#include "engine/oakVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include "tests/support/TestPaths.h"

namespace
{

using Bellwright::Point;
using entity_test::EntityPixelTest;
using entity_test::EntityTest;
using TarnFramework::CAnimationEffector;
using TarnFramework::CEntity;

std::string TarnFixture(const std::string& name)
{
    return TestFixture("framework/tarn", name);
}

// hittest.png: 4 x 4 white texels, column 0 fully transparent, texel (3, 3) with alpha 1.
class HitTest : public EntityPixelTest
{
protected:
    void SetUp() override
    {
        EntityPixelTest::SetUp();
        texture = oak->Texture_Load(TarnFixture("hittest.png").c_str());
        ASSERT_NE(texture, 0u);
        sprite = std::make_unique<oakSprite>(texture, 0.0f, 0.0f, 4.0f, 4.0f);
        sprite->SetHotSpot(2.0f, 2.0f);
    }

    void TearDown() override
    {
        sprite.reset();
        oak->Texture_Free(texture);
        EntityPixelTest::TearDown();
    }

    HTEXTURE texture = 0;
    std::unique_ptr<oakSprite> sprite;
};

struct SPointCase
{
    float x, y;
    bool hit;
};

TEST_F(HitTest, TexturePixelReadsTheTexelAlpha)
{
    // Coordinates are texel positions. (0.9, 2) still falls in transparent column 0, and (3.9,
    // 3.9) falls in texel (3, 3), whose alpha of 1 counts as a hit. Points at -1, 4, NaN or 1e30
    // fall outside.
    const SPointCase cases[] = {
        {0.0f, 0.0f, false},  {1.0f, 0.0f, true},  {3.9f, 3.9f, true}, {0.9f, 2.0f, false},
        {-1.0f, 0.0f, false}, {4.0f, 0.0f, false}, {NAN, 1.0f, false}, {1e30f, 1.0f, false},
    };
    for (const SPointCase& c : cases)
        EXPECT_EQ(Bellwright::TestTexturePixel(Point(c.x, c.y), *sprite), c.hit) << c.x << ", " << c.y;
    EXPECT_NE(oak->Texture_Lock(texture), nullptr) << "every test unlocked the texture";
    oak->Texture_Unlock(texture);
}

TEST_F(HitTest, SpritePixelIsRelativeToTheHotSpotAndBoundedByTheFrame)
{
    // Coordinates are measured from the hot spot (2, 2). So (-1, -2) is texel (1, 0) and (1.5,
    // 1.5) is (3.5, 3.5), while (2, 0) reaches x 4 and (0, -2.5) reaches y -0.5, both past the
    // frame.
    const SPointCase cases[] = {
        {-2.0f, -2.0f, false}, {-1.0f, -2.0f, true}, {1.5f, 1.5f, true}, {2.0f, 0.0f, false}, {0.0f, -2.5f, false},
    };
    for (const SPointCase& c : cases)
        EXPECT_EQ(Bellwright::TestSpritePixel(*sprite, c.x, c.y), c.hit) << c.x << ", " << c.y;
}

TEST_F(HitTest, EntityPixelFollowsTheEntityRotationAndScale)
{
    CEntity parent, entity;
    parent.SetXY(60.0f, 40.0f);
    parent.SetScale(2.0f);
    entity.AttachTo(&parent);
    entity.SetXY(20.0f, 30.0f); // screen (100, 100)
    entity.SetScale(5.0f);      // screen scale 10
    entity.SetAngle(3.14159265f / 2.0f);

    // Sprite pixel (lx, ly) lies at screen (100, 100) + R(pi/2) * ((lx, ly) - hot spot) * 10.
    const auto screen = [](float lx, float ly)
    {
        oakVector d((lx - 2.0f) * 10.0f, (ly - 2.0f) * 10.0f);
        d.Rotate(3.14159265f / 2.0f);
        return Point(100.0f + d.x, 100.0f + d.y);
    };
    // The cases are sprite-local points: x 0.5 is in the transparent column, while x 4.5 and y
    // -0.5 are off the sprite.
    const SPointCase cases[] = {
        {0.5f, 2.5f, false}, {1.5f, 2.5f, true}, {3.5f, 3.5f, true}, {4.5f, 2.5f, false}, {2.5f, -0.5f, false},
    };
    for (const SPointCase& c : cases)
    {
        const Point p = screen(c.x, c.y);
        // Mapping the screen point back must recover the sprite-local point, which checks that
        // rotation, scale and hot-spot offset are all undone.
        const Point local = TarnFramework::ScreenToEntityLocal(entity, p, *sprite);
        EXPECT_NEAR(local.x, c.x, 1e-3f);
        EXPECT_NEAR(local.y, c.y, 1e-3f);
        EXPECT_EQ(TarnFramework::TestEntityPixel(entity, *sprite, p), c.hit) << c.x << ", " << c.y;
    }
    // With a zero screen scale on one axis, nothing is hit, even at a point that hit before.
    entity.SetScaleY(0.0f);
    EXPECT_FALSE(TarnFramework::TestEntityPixel(entity, *sprite, screen(1.5f, 2.5f)));
}

TEST_F(HitTest, EntityPixelTestsTheCurrentFrameOfAnAnimation)
{
    // twoframes.png: two 2 x 2 frames, the first opaque, the second transparent.
    const HTEXTURE frames = oak->Texture_Load(TarnFixture("twoframes.png").c_str());
    ASSERT_NE(frames, 0u);
    {
        oakAnimation animation(frames, 2, 1.0f, 0.0f, 0.0f, 2.0f, 2.0f);
        CEntity entity;
        entity.SetXY(10.0f, 10.0f);
        EXPECT_TRUE(TarnFramework::TestEntityPixel(entity, animation, Point(11.0f, 11.0f)));
        // The same screen point hits on frame 0 and misses on frame 1, so the test follows the
        // animation's current frame.
        animation.SetFrame(1);
        EXPECT_FALSE(TarnFramework::TestEntityPixel(entity, animation, Point(11.0f, 11.0f)));
        EXPECT_FALSE(TarnFramework::TestEntityPixel(entity, animation, Point(12.5f, 11.0f)));
    }
    oak->Texture_Free(frames);
}

TEST_F(EntityTest, SplineKeysRunFromTheStartToTheEndPoint)
{
    CEntity target;
    CAnimationEffector effector;
    effector.AttachTo(&target);
    const oakVector p0(0.0f, 0.0f), p1(0.0f, 100.0f), p3(100.0f, 100.0f), p2(100.0f, 0.0f);
    // Four steps over a duration of 2 from time 1 give keys every 0.5 from 1 to 3. Channel 1 holds
    // x and channel 2 holds y.
    TarnFramework::MakePositionKeysBySpline(&effector, p0, p1, p3, p2, 4, 2.0f, 1.0f);
    for (float time : {1.0f, 1.5f, 2.0f, 2.5f, 3.0f})
    {
        ASSERT_NE(effector.FindKey(1, time), nullptr) << time;
        ASSERT_NE(effector.FindKey(2, time), nullptr) << time;
    }
    EXPECT_EQ(effector.FindKey(1, 1.0f)->m_value, 0.0f);
    EXPECT_EQ(effector.FindKey(2, 1.0f)->m_value, 0.0f);
    EXPECT_FLOAT_EQ(effector.FindKey(1, 3.0f)->m_value, 100.0f);
    EXPECT_FLOAT_EQ(effector.FindKey(2, 3.0f)->m_value, 100.0f);
    // Halfway along this symmetric curve: (50, 50).
    EXPECT_FLOAT_EQ(effector.FindKey(1, 2.0f)->m_value, 50.0f);
    EXPECT_FLOAT_EQ(effector.FindKey(2, 2.0f)->m_value, 50.0f);
    // The animation time becomes the start plus the duration: 1 + 2 = 3.
    EXPECT_EQ(effector.GetAnimationTime(), 3.0f);
}

TEST_F(EntityTest, ZeroSplineStepsSetOnlyTheStartKeys)
{
    CAnimationEffector effector;
    const oakVector p0(10.0f, 20.0f), p1(0.0f, 100.0f), p3(100.0f, 100.0f), p2(100.0f, 0.0f);
    // With zero steps, only keys at start time 1 are set, at p0, and the animation time stays 1.
    // Zero is also accepted without a log entry.
    TarnFramework::MakePositionKeysBySpline(&effector, p0, p1, p3, p2, 0, 2.0f, 1.0f);
    ASSERT_NE(effector.FindKey(1, 1.0f), nullptr);
    ASSERT_NE(effector.FindKey(2, 1.0f), nullptr);
    EXPECT_EQ(effector.FindKey(1, 1.0f)->m_value, 10.0f);
    EXPECT_EQ(effector.FindKey(2, 1.0f)->m_value, 20.0f);
    EXPECT_EQ(effector.FindKey(1, 3.0f), nullptr);
    EXPECT_EQ(effector.GetAnimationTime(), 1.0f);
    EXPECT_EQ(Log().find("Failed to make spline keys"), std::string::npos);
}

TEST_F(EntityTest, SplineStepCountsThatCannotBeMeantAreRefused)
{
    CAnimationEffector effector;
    const oakVector p;
    // Both -1 and one past the maximum are refused; the log gives the accepted range as 0 to 1000.
    for (int steps : {-1, TarnFramework::kMaxSplineSteps + 1})
        TarnFramework::MakePositionKeysBySpline(&effector, p, p, p, p, steps, 1.0f, 0.0f);
    // A null effector is refused with a log entry of its own.
    TarnFramework::MakePositionKeysBySpline(nullptr, p, p, p, p, 4, 1.0f, 0.0f);
    // None of the refused calls made a key.
    EXPECT_EQ(effector.FindKey(1, 0.0f), nullptr);
    const std::string log = Log();
    EXPECT_NE(log.find("Failed to make spline keys: step count -1 is not between 0 and 1000"), std::string::npos);
    EXPECT_NE(log.find("Failed to make spline keys: no effector"), std::string::npos);
}

} // namespace
