/*
 * Tests animation effectors made from Lua and attached to sprites in a small scene. MakeScene
 * registers a parent entity and a child sprite that is cut down to one 32 × 32 quadrant. Each test
 * attaches an effector by object or by dotted full name, sets keys and steps frames. It then reads
 * the child's position or the drawn pixels.
 */
#include "game/entities/CAutoRegisterAnimationEffector.h"

#include "tests/game/entities/GameEntityTest.h"
#include "game/entities/CSpriteExEntity.h"

#include <gtest/gtest.h>

namespace
{

using namespace game_entity_test;
using TarnFramework::CEntity;

class AutoRegAnimationEffectorTest : public GameEntityTest
{
protected:
    //! "T.scene" at (0, 100) holding "T.star", the white quadrant (hot spot top left) at local (40, 0); registered.
    void MakeScene()
    {
        Run("T.scene = CreateAutoRegisterEntity() T.scene:SetName('scene') T.scene:SetXY(0, 100)\n"
            "T.star = CreateSprite() T.star:SetName('star') T.star:SetSprite('" +
            Path("quads.bmp") + "')\n");
        auto* star = Get<CSpriteExEntity*>("star");
        // This keeps the 32 × 32 quadrant at (32, 32) in quads.bmp, and the hot spot at (0, 0)
        // makes the child's position its top-left corner.
        star->SetTextureRect(oakRect(32.0f, 32.0f, 32.0f, 32.0f));
        star->SetHotSpot(0.0f, 0.0f);
        // The position is set after attaching, so (40, 0) is relative to the scene, which puts the
        // child on the screen at (40, 100).
        Run("T.star:AttachTo(T.scene) T.star:SetXY(40, 0)");
        Step(0.0f);
    }
};

TEST_F(AutoRegAnimationEffectorTest, ScriptEffectorAttachedByFullNameMovesItsEntity)
{
    MakeScene();
    // Channel 1 keys X from 40 at time 0 to 140 at time 1, so two half-second steps after joining
    // bring the child to x 140.
    Run("T.e = CreateAnimationEffector()\n"
        "T.e:AttachTo('scene.star')\n"
        "T.e:SetKey(1, 0, 40)\n"
        "T.e:SetKey(1, 1, 140)\n"
        "T.e:Play()\n");
    EXPECT_EQ(Get<CAutoRegisterAnimationEffector*>("e")->GetParent(), Get<CEntity*>("star"));
    Step(0.0f); // joins the entity manager
    Step(0.5f);
    Step(0.5f);
    EXPECT_EQ(Get<CEntity*>("star")->GetX(), 140.0f);
    // At screen (140, 100), the pixel (141, 101) falls inside the drawn quadrant, and the old spot
    // at x 60 is clear.
    EXPECT_EQ(Pixel(141, 101), kWhite);
    EXPECT_EQ(Pixel(60, 101), kBackground);
}

TEST_F(AutoRegAnimationEffectorTest, AttachingToANameNoEntityHasIsLoggedAndIgnored)
{
    MakeScene();
    Run("T.e = CreateAnimationEffector()\n"
        "T.e:AttachTo(T.scene)\n"
        "T.e:AttachTo('')\n"
        "T.e:AttachTo('scene.nobody')\n"
        "T.e:AttachTo('star')\n"); // a child is found by its full name only
    // The first attach succeeds, and each of the three failed ones leaves the parent unchanged.
    EXPECT_EQ(Get<CAutoRegisterAnimationEffector*>("e")->GetParent(), Get<CEntity*>("scene"));
    const std::string log = GameLog();
    std::size_t warnings = 0;
    for (std::size_t at = log.find("Attaching to a NULL object"); at != std::string::npos;
         at = log.find("Attaching to a NULL object", at + 1))
        ++warnings;
    // One warning each for the empty name, the unknown child and the bare child name.
    EXPECT_EQ(warnings, 3u);
}

TEST_F(AutoRegAnimationEffectorTest, InheritedEffectorMethodsApplyAndDestroyingTheParentEndsIt)
{
    MakeScene();
    // PlayAt(1) delays the start by about one second. At 0.9 s the Y channel is still at its first
    // key, and by 2.1 s it has reached 50.
    Run("T.e = AutoRegAnimationEffector()\n"
        "T.e:AttachTo(T.star)\n"
        "T.e:SetKey(2, 0, 0)\n"
        "T.e:SetKey(2, 1, 50)\n"
        "T.e:PlayAt(1)\n");
    Step(0.0f); // joins the entity manager
    Step(0.5f);
    Step(0.4f);
    EXPECT_EQ(Get<CEntity*>("star")->GetY(), 0.0f) << "the start is still delayed";
    Step(0.2f);
    Step(1.0f);
    EXPECT_EQ(Get<CEntity*>("star")->GetY(), 50.0f);

    const int live = TarnFramework::CCountBase::s_liveCount;
    Run("T.scene:Destroy()");
    Step(0.0f);
    // Destroying the parent ends its child and the effector attached to that child, which is three
    // counted objects.
    EXPECT_EQ(TarnFramework::CCountBase::s_liveCount, live - 3) << "scene, star and the effector";
    // Clearing the script references here keeps dangling handles from reaching the next test.
    Run("T.e = nil T.star = nil T.scene = nil collectgarbage()");
}

} // namespace
