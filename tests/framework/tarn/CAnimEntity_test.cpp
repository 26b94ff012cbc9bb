/*
 * Checks CAnimEntity by reading pixels. A copied animation advances with the entity manager's
 * update while the caller's animation stays on frame 0. A referenced animation is tinted only
 * while it is drawn and outlives the entity. An entity without an animation draws nothing.
 */
#include "framework/tarn/CAnimEntity.h"

#include "tests/framework/tarn/EntityPixelTest.h"
#include "engine/oakAnimation.h"

#include <gtest/gtest.h>

namespace
{

using entity_test::EntityPixelTest;
using pixel_test::Near;
using TarnFramework::CAnimEntity;

class AnimEntityTest : public EntityPixelTest
{
protected:
    void SetUp() override
    {
        EntityPixelTest::SetUp();
        // Two 2 x 2 frames side by side: red, then green.
        texture = MakeTexture(4, 2, [](int x, int) { return x < 2 ? 0xFFFF0000 : 0xFF00FF00; });
    }

    void TearDown() override
    {
        // The manager and its entities are released before the texture they draw from is freed.
        manager.reset();
        oak->Texture_Free(texture);
        EntityPixelTest::TearDown();
    }

    HTEXTURE texture = 0;
};

TEST_F(AnimEntityTest, AdvancesWithTheEntityUpdateAndDrawsTheCurrentFrame)
{
    oakAnimation animation(texture, 2, 1.0f, 0.0f, 0.0f, 2.0f, 2.0f);
    animation.SetHotSpot(1.0f, 1.0f);
    animation.SetMode(oakAnimation::ANIM_LOOP);
    animation.Play();
    auto* e = Add(new CAnimEntity());
    e->SetAnimationCopy(animation);
    e->SetXY(50.0f, 50.0f);
    // The 2 × 2 frame scaled by 4 covers 8 × 8 pixels around its centre hot spot, from 46 to 54,
    // so 47 lies inside and 45 outside.
    e->SetScale(4.0f);
    DrawEntities();
    EXPECT_EQ(Pixel(50, 50), 0xFFFF0000);
    EXPECT_EQ(Pixel(47, 47), 0xFFFF0000);
    EXPECT_EQ(Pixel(45, 50), kBackground);

    manager->Update(1.0f); // the first step after Play only starts the clock
    manager->Update(1.0f);
    DrawEntities();
    EXPECT_EQ(Pixel(50, 50), 0xFF00FF00);
    EXPECT_EQ(animation.GetFrame(), 0) << "the entity advanced its own copy";
}

TEST_F(AnimEntityTest, TintsByColourTimesOpacityAndRestoresTheReferencedAnimation)
{
    oakAnimation animation(texture, 2, 1.0f, 0.0f, 0.0f, 2.0f, 2.0f);
    animation.SetColor(0x80FFFFFF);
    auto* e = Add(new CAnimEntity());
    e->SetAnimationRef(&animation);
    e->SetXY(20.0f, 20.0f);
    // Colour alpha 0x80, about one half, times opacity 0.5 leaves about a quarter, so the red
    // channel is expected near 0x40.
    e->SetOpacity(0.5f);
    DrawEntities();
    EXPECT_TRUE(Near(Pixel(20, 20), 0xFF400000)) << std::hex << Pixel(20, 20);
    EXPECT_EQ(animation.GetColor(), 0x80FFFFFFu);
    e->Destroy();
    // The update after Destroy removes the entity; the referenced animation is still intact
    // afterwards.
    manager->Update(0.0f);
    EXPECT_EQ(animation.GetFrames(), 2) << "a referenced animation stays the caller's";
}

TEST_F(AnimEntityTest, WithoutAnAnimationNothingIsAdvancedOrDrawn)
{
    auto* e = Add(new CAnimEntity());
    EXPECT_EQ(e->GetAnimation(), nullptr);
    manager->Update(0.5f);
    DrawEntities();
    EXPECT_EQ(Pixel(0, 0), kBackground);
    // The animation is created even though its file cannot be loaded, and it is left with texture
    // 0.
    e->CreateAnimation("missing.png", 2, 1.0f, 0.0f, 0.0f, 2.0f, 2.0f);
    ASSERT_NE(e->GetAnimation(), nullptr) << "without a resource manager the animation has no texture";
    EXPECT_EQ(e->GetAnimation()->GetTexture(), 0u);
}

} // namespace
