/*
 * Unit tests of CGameObject on the GameEntityTest fixture, each building its objects from the 64 x
 * 64 quads picture through Quads and checking them through the manager and the drawn pixels. They
 * cover when an animation starts playing, how FindGameObjectAt picks one object from a list, how
 * drawing applies the object's opacity, and how a particle effect follows an odd-sized sprite and
 * is destroyed on reset. Quads runs one zero-time manager update, so the new object is joined
 * before the test queries it.
 */
#include "src/Screens/Level/PlayField/CGameObject.h"

#include "tests/game/entities/GameEntityTest.h"

#include "game/entities/CAutoRegisterEntity.h"
#include "game/entities/CParticleSystemEntity.h"

#include "framework/bellwright/CAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{

using namespace game_entity_test;

class GameObjectTest : public GameEntityTest
{
protected:
    //! An object showing the 64 x 64 quads picture (hot spot at its centre) at (x, y), joined to the manager.
    CGameObject* Quads(const std::string& name, float x, float y, float z = 0.0f)
    {
        auto* object = new CGameObject(name, Bellwright::CreateAnimationByTextureName(Path("quads.bmp")), x, y, z, 0.0f,
                                       1.0f, 1.0f);
        manager->Update(0.0f);
        return object;
    }

    CGameObject* Find(float x, float y, const std::list<CGameObject*>& objects, std::set<std::string> excluded = {})
    {
        // The excluded set is taken by value so a test can pass a brace list; the default empty
        // set excludes no name.
        return FindGameObjectAt(oakVector(x, y), objects, excluded);
    }
};

TEST_F(GameObjectTest, AnimationsStartOnlyWhenTheyMove)
{
    const auto animation = [this](float fps)
    {
        auto* result = Bellwright::CreateAnimationByTextureName(Path("quads.bmp"));
        result->SetSpeed(fps);
        result->Stop();
        return result;
    };
    // Both animations are stopped before the objects are built, so whichever one is playing
    // afterwards was started by the constructor, and only the one with a nonzero speed is.
    CGameObject still("still", animation(0.0f), 0, 0, 0, 0, 1, 1);
    CGameObject moving("moving", animation(4.0f), 0, 0, 0, 0, 1, 1);
    EXPECT_FALSE(still.GetAnimation()->IsPlaying());
    EXPECT_TRUE(moving.GetAnimation()->IsPlaying());
}

TEST_F(GameObjectTest, HitsFollowDepthThenOrderOpacityVisibilityAndExcludedNames)
{
    CGameObject* low = Quads("low", 100, 100, 1.0f);
    CGameObject* high = Quads("high", 110, 100, 2.0f);
    CGameObject* twin = Quads("twin", 110, 100, 2.0f);
    const std::list<CGameObject*> all{low, high, twin};
    // At x = 105 all three pictures cover the point: low spans 68..132 and high and twin span
    // 78..142, so depth decides first and list order breaks the tie between high and twin.
    EXPECT_EQ(Find(105, 100, all), high) << "greater z, then the earlier one";
    EXPECT_EQ(Find(105, 100, all, {"high"}), twin);
    // x = 72 lies inside low's 68..132 but left of the 78 where high's and twin's pictures begin.
    EXPECT_EQ(Find(72, 100, all), low) << "only the low one reaches here";
    high->SetOpacity(0.0f);
    twin->SetVisible(false);
    // A zero-opacity object and an invisible one are both passed over, leaving low even though its
    // z is smaller.
    EXPECT_EQ(Find(105, 100, all), low);
    EXPECT_EQ(Find(300, 300, all), nullptr);
}

TEST_F(GameObjectTest, APointOutsideTheCircleIsNeverHitEvenOnAnOpaqueTexel)
{
    CGameObject* object = Quads("far", 100, 100);
    // The sprite drawn far from its hot spot: its texels lie 160 pixels away, its diagonal is 90.5.
    object->GetAnimation()->SetHotSpot(-128.0f, 32.0f);
    EXPECT_EQ(Find(260, 100, {object}), nullptr);
    // With the hot spot back at the picture's centre, the object's own position lies on its texels
    // and inside its circle again.
    object->GetAnimation()->SetHotSpot(32.0f, 32.0f);
    EXPECT_EQ(Find(100, 100, {object}), object);
}

TEST_F(GameObjectTest, DrawsItsAnimationWithTheScreenOpacityAndRestoresTheColour)
{
    CGameObject* object = Quads("quads", 64, 64);
    object->SetOpacity(0.5f);
    Step(0.0f);
    EXPECT_EQ(object->GetAnimation()->GetColor(), 0xFFFFFFFFu) << "the colour is put back after drawing";
    // The object at (64, 64) spans 32..96, so (48, 48) lies in the red top-left quadrant; the red
    // channel is bits 16 to 23, and half of 0xFF is about 0x80.
    EXPECT_NEAR(static_cast<int>((Pixel(48, 48) >> 16) & 0xFF), 0x80, 2) << "red at half opacity over black";
    // (80, 80) lies in the bottom-right quadrant, read through its lowest byte.
    EXPECT_NEAR(static_cast<int>(Pixel(80, 80) & 0xFF), 0x80, 2) << "white at half opacity";
}

TEST_F(GameObjectTest, FollowingEffectsStayOnTheSpriteOfAnOddSizedObject)
{
    CAutoRegisterEntity* parent = new CAutoRegisterEntity();
    CGameObject* object = Quads("odd", 200, 100);
    object->AttachTo(parent);
    // 3 x 5 texels with the hot spot at the centre, between texels.
    object->GetAnimation()->oakSprite::SetTextureRect(0, 0, 3, 5, true);
    object->GetAnimation()->SetHotSpot(1.5f, 2.5f);
    // At scale 2 each texel covers 2 screen pixels, which is why the offsets below are halved.
    object->SetScale(2.0f);
    object->AddParticleSystem(Path("rising.psi"), "Spark", true);
    CParticleSystemEntity* effect = object->GetParticleSystem();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetParent(), parent) << "a sibling of the object";
    manager->Update(0.0f);
    std::set<float> xs;
    std::set<float> ys;
    // 400 updates of 10 ms give the effect time to land on every texel the sprite covers.
    for (int frame = 0; frame < 400; ++frame)
    {
        manager->Update(0.01f);
        xs.insert((effect->GetScrX() - 200.0f) / 2.0f);
        ys.insert((effect->GetScrY() - 100.0f) / 2.0f);
        // On every frame the effect sits 0.1 in front of the object's screen depth.
        EXPECT_NEAR(effect->GetZ(), object->GetScrZ() + 0.1f, 1e-6f);
    }
    EXPECT_EQ(xs, (std::set<float>{-2.0f, -1.0f, 0.0f, 1.0f})) << "whole texels from floor(-1.5) to floor(1.5)";
    // Height 5 with the hot spot at 2.5 spans -2.5 to 2.5, and the floors of that range are -3
    // through 2.
    EXPECT_EQ(ys, (std::set<float>{-3.0f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f}));
}

TEST_F(GameObjectTest, ResettingTheEffectDestroysItAndASecondEffectLeavesTheFirstRunning)
{
    CGameObject* object = Quads("lamp", 50, 50);
    object->AddParticleSystem(Path("rising.psi"), "Spark", false);
    CParticleSystemEntity* first = object->GetParticleSystem();
    // Even a sprite name that does not exist yields a new effect entity, distinct from the first.
    object->AddParticleSystem(Path("rising.psi"), "NoSuchSprite", false);
    CParticleSystemEntity* second = object->GetParticleSystem();
    EXPECT_NE(first, second);
    manager->Update(0.1f);
    EXPECT_TRUE(first->IsAlive());
    // Only the effect the object currently holds, the second, is destroyed.
    object->ResetParticleSystem();
    EXPECT_FALSE(object->HasParticleSystem());
    EXPECT_FALSE(second->IsAlive());
    EXPECT_TRUE(first->IsAlive()) << "no longer reachable through the object, still in the scene";
    object->ResetParticleSystem(); // nothing left to reset
    // The maximum opacity is clamped into 0..1: 1.5 becomes 1 and -1 becomes 0.
    object->SetMaxOpacity(1.5f);
    EXPECT_EQ(object->GetMaxOpacity(), 1.0f);
    object->SetMaxOpacity(-1.0f);
    EXPECT_EQ(object->GetMaxOpacity(), 0.0f);
}

} // namespace
