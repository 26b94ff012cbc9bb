/*
 * Tests the texture effector, which the tests expect to shift its parent animation's texture
 * rectangle left by speed times dt on each update. MakeScrolling builds an animation showing
 * "Quads" and a playing effector from Lua, then takes a zero step so the manager takes in both.
 * TextureRect reads the animation's rectangle back as four floats so it can be compared whole. The
 * cases cover scrolling direction, stacking of two effectors, pausing through a stopped ancestor,
 * and effectors that have no usable parent.
 */
#include "game/entities/CTextureEffector.h"

#include "game/entities/CAnimExEntity.h"
#include "tests/game/entities/GameEntityTest.h"
#include "engine/oakAnimation.h"

#include <gtest/gtest.h>

namespace
{

using namespace game_entity_test;

class TextureEffectorTest : public GameEntityTest
{
protected:
    //! "T.a" showing "Quads" at (128, 128) and "T.t", a texture effector attached to it, both registered.
    void MakeScrolling(float speed)
    {
        Run("T.a = CreateAnimationEntity() T.a:SetAnimRef('Quads') T.a:SetPosXY(128, 128)\n"
            "T.t = CreateTextureEffector() T.t:AttachToAnimation(T.a) T.t:SetSpeed(" +
            std::to_string(speed) + ") T.t:Play()\n");
        // The zero step registers both new entities before any time passes.
        Step(0.0f);
    }

    //! The animation's texture rectangle: left, top, width, height.
    std::vector<float> TextureRect()
    {
        std::vector<float> rect(4);
        Get<CAnimExEntity*>("a")->GetAnimation()->GetTextureRect(&rect[0], &rect[1], &rect[2], &rect[3]);
        return rect;
    }
};

TEST_F(TextureEffectorTest, ScriptEffectorScrollsItsAnimationsTexture)
{
    MakeScrolling(32.0f);
    Step(0.0f);
    EXPECT_EQ(Pixel(128, 128), kRed);
    // At 32 pixels a second, 0.5 s moves the left edge by 16. After one second it is at 32, where
    // the green quadrant begins.
    Step(0.5f);
    EXPECT_EQ(TextureRect(), (std::vector<float>{16.0f, 0.0f, 32.0f, 32.0f}));
    Step(0.5f);
    EXPECT_EQ(TextureRect(), (std::vector<float>{32.0f, 0.0f, 32.0f, 32.0f}));
    EXPECT_EQ(Pixel(128, 128), kGreen) << "the frame now shows the texture's top-right quadrant";
    Run("T.speed = T.t:GetSpeed()");
    EXPECT_EQ(Get<float>("speed"), 32.0f);
}

TEST_F(TextureEffectorTest, NegativeSpeedsScrollLeftAndTwoEffectorsAddUp)
{
    MakeScrolling(-30.0f);
    Step(1.0f);
    // A speed of -30 over one second gives a left edge of -30.
    EXPECT_EQ(TextureRect(), (std::vector<float>{-30.0f, 0.0f, 32.0f, 32.0f}));
    Run("T.u = CreateTextureEffector() T.u:AttachToAnimation(T.a) T.u:SetSpeed(-30) T.u:Play()");
    // The zero step registers the second effector, so both scroll during the next second: -30 + 2
    // x -30 = -90.
    Step(0.0f);
    Step(1.0f);
    EXPECT_EQ(TextureRect(), (std::vector<float>{-90.0f, 0.0f, 32.0f, 32.0f}));
}

TEST_F(TextureEffectorTest, StoppingTheEffectorDoesNotStopItButAStoppedAncestorPausesIt)
{
    MakeScrolling(10.0f);
    // Stop on the effector itself does not report it as paused, and the rectangle keeps moving: 10
    // after one second.
    Run("T.t:Stop() T.paused = T.t:IsPaused()");
    EXPECT_FALSE(Get<bool>("paused"));
    Step(1.0f);
    EXPECT_EQ(TextureRect()[0], 10.0f);
    Run("T.a:Stop()");
    Step(1.0f);
    EXPECT_EQ(TextureRect()[0], 10.0f) << "paused under a stopped ancestor";
    // Go on the ancestor resumes the scroll, and a hidden effector still moves the rectangle, from
    // 10 to 20.
    Run("T.a:Go() T.t:Hide()");
    Step(1.0f);
    EXPECT_EQ(TextureRect()[0], 20.0f) << "hiding does not matter";
}

TEST_F(TextureEffectorTest, EffectorWithoutAUsableParentDoesNothing)
{
    // The effector steps first with no parent, then under an animation with no reference, then
    // under a sprite. Run requires every chunk to pass without script errors, and only the sprite
    // case is expected in the log.
    Run("T.t = CreateTextureEffector() T.t:SetName('scroller') T.t:SetSpeed(10) T.t:Play()\n"
        "T.bare = CreateAnimationEntity()\n"
        "T.sprite = CreateSprite() T.sprite:SetName('logo')\n");
    Step(1.0f);
    Run("T.t:AttachToAnimation(T.bare)");
    Step(1.0f);
    Run("T.t:AttachTo(T.sprite)");
    Step(1.0f);
    EXPECT_TRUE(Logged("Texture effector \"scroller\" is attached to \"logo\", which is no animation entity"));

    Run("T.a = CreateAnimationEntity() T.a:SetAnimRef('Quads')\n"
        "T.idle = CreateTextureEffector() T.idle:AttachToAnimation(T.a)\n");
    // The zero step registers the idle effector. Since Play is never called on it, the left edge
    // stays at 0.
    Step(0.0f);
    Step(1.0f);
    EXPECT_EQ(TextureRect()[0], 0.0f) << "not played";
}

} // namespace
