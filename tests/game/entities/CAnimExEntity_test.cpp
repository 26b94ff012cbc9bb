/*
 * Tests the script-made animation entity by drawing it through the game-entity fixture. Run
 * executes Lua, Step updates and draws one frame, and Pixel reads back the result. Each control
 * the script calls is checked by its effect on the drawn pixels or on the entity's animation
 * object. When the animation name is unknown, every control must do nothing and leave the shared
 * resource as it was.
 */
#include "game/entities/CAnimExEntity.h"

#include "tests/game/entities/GameEntityTest.h"
#include "engine/oakAnimation.h"

#include <gtest/gtest.h>

namespace
{

using namespace game_entity_test;
using pixel_test::Near;

using AnimExEntityTest = GameEntityTest;

TEST_F(AnimExEntityTest, ScriptAnimationEntityDrawsItsNamedAnimationWithTheScriptsControls)
{
    Run("T.a = CreateAnimationEntity()\n"
        "T.a:SetAnimRef('Quads')\n"
        "T.a:SetPosXY(128, 128)\n"
        "T.a:SetScaleXY(2, 3)\n"
        "T.a:SetPosZ(1)\n");
    Step(0.0f);
    // Frame 0 (red, 32 x 32, hot spot at its centre) drawn 64 wide and 96 tall around (128, 128).
    EXPECT_EQ(Pixel(97, 81), kRed);
    // Scaled 2 by 3, the 32 × 32 frame spans x 96 to 160 and y 80 to 176. The probes at 94, 162,
    // 78 and 178 lie just outside that box.
    EXPECT_EQ(Pixel(158, 174), kRed);
    EXPECT_EQ(Pixel(94, 128), kBackground);
    EXPECT_EQ(Pixel(162, 128), kBackground);
    EXPECT_EQ(Pixel(128, 78), kBackground);
    EXPECT_EQ(Pixel(128, 178), kBackground);

    Run("T.a:SetFrame(1) T.a:SetColor('0x80FFFFFF')");
    Step(0.0f);
    // Frame 1 is drawn with half alpha, and the colour is compared within a tolerance of 1.
    EXPECT_TRUE(Near(Pixel(128, 128), 0xFF008000, 1)) << std::hex << Pixel(128, 128);
    // The entity's colour is applied only while it draws. Afterwards the animation holds opaque
    // white again, not the 0x80FFFFFF the script set.
    EXPECT_EQ(Get<CAnimExEntity*>("a")->GetAnimation()->GetColor(), 0xFFFFFFFF) << "the colour it had is put back";

    Run("T.a:SetColor('0xFFFFFFFF') T.a:SetBlendMode(3)"); // colour added to the texels: white
    Step(0.0f);
    EXPECT_EQ(Pixel(128, 128), kWhite);

    // With scale 1 and the hot spot at the top left, the 32 × 32 frame now runs right and down
    // from (128, 128).
    Run("T.a:SetBlendMode(2) T.a:SetScaleXY(1, 1) T.a:SetHotSpot(0, 0)");
    Step(0.0f);
    EXPECT_EQ(Pixel(129, 129), kGreen) << "the hot spot is the top-left corner now";
    EXPECT_EQ(Pixel(127, 127), kBackground);

    Run("T.a:SetMode(4) T.a:Play() T.frame = T.a:GetAnimation():GetFrame()");
    EXPECT_EQ(Get<int>("frame"), 0) << "Play starts from the first frame";
    Step(0.0f); // the first update after Play starts the frame clock
    // A 1.1 s update takes mode 4 on to the second frame.
    Step(1.1f);
    Run("T.frame = T.a:GetAnimation():GetFrame()");
    EXPECT_EQ(Get<int>("frame"), 1) << "the entity manager's update advances the animation";
    Run("T.a:SetFlip(true, false, false)");
    // flipY starts true, so reading false afterwards shows that GetFlip wrote both outputs.
    bool flipX = false, flipY = true;
    Get<CAnimExEntity*>("a")->GetAnimation()->GetFlip(&flipX, &flipY);
    EXPECT_TRUE(flipX);
    EXPECT_FALSE(flipY);
}

TEST_F(AnimExEntityTest, AnUnknownAnimationNameIsLoggedAndLeavesTheEntityWithoutAnimation)
{
    // The failed SetAnimRef drops the good animation that was set before it, and the name in the
    // log message is the entity's own name.
    Run("T.a = CreateAnimationEntity()\n"
        "T.a:SetName('hero')\n"
        "T.a:SetAnimRef('Quads')\n"
        "T.a:SetPosXY(64, 64)\n"
        "T.a:SetAnimRef('Missing')\n"
        "T.none = T.a:GetAnimation() == nil\n"
        // every animation control is ignored without an animation
        "T.a:Play() T.a:SetFrame(1) T.a:SetFlip(true, true, true) T.a:SetColor('0xFF00FF00')\n"
        "T.a:SetBlendMode(1) T.a:SetMode(4) T.a:SetHotSpot(1, 1)\n");
    EXPECT_TRUE(Get<bool>("none"));
    EXPECT_TRUE(Logged("Failed to find animation \"Missing\" for entity \"hero\""));
    Step(0.5f);
    EXPECT_EQ(Pixel(64, 64), kBackground) << "nothing to draw";
    // Controls called on an entity with no animation must not reach the shared "Quads" resource.
    EXPECT_EQ(resources->GetAnimation("Quads")->GetColor(), 0xFFFFFFFF) << "the shared animation is untouched";
}

} // namespace
