/*
 * Tests the sprite entity as drawn by the entity manager, through the GameEntityTest fixture. Each
 * case builds a sprite from Lua with Run or directly in C++. It then draws one frame with Step and
 * compares pixels of the render target with the four quadrant colours of quads.bmp. The cases
 * cover scaling and the hot spot, the colour multiplied by a parent's opacity, the texture
 * rectangle round trip, and sprites cut from a texture handle.
 */
#include "game/entities/CSpriteExEntity.h"

#include "tests/game/entities/GameEntityTest.h"
#include "engine/oakSprite.h"

#include <gtest/gtest.h>

namespace
{

using namespace game_entity_test;
using pixel_test::Near;

using SpriteExEntityTest = GameEntityTest;

TEST_F(SpriteExEntityTest, ScriptSpriteDrawsWithTheLargerScaleInBothDirections)
{
    // Two different scales are set; the test expects the larger one, 0.75, to be used both
    // horizontally and vertically.
    Run("T.sprite = CreateSprite()\n"
        "T.sprite:SetSprite('" +
        Path("quads.bmp") +
        "')\n"
        "T.sprite:SetXY(128, 128)\n"
        "T.sprite:SetScaleX(0.5)\n"
        "T.sprite:SetScaleY(0.75)\n");
    Step(0.0f);
    // 64 x 64 texels at scale 0.75 both ways: 48 x 48 pixels around (128, 128).
    EXPECT_EQ(Pixel(106, 106), kRed);
    // A 48 pixel square centred on 128 spans 104 to 151, so (149, 106) is in the top-right
    // quadrant, while 102 lies left of it and 154 lies below it.
    EXPECT_EQ(Pixel(149, 106), kGreen);
    EXPECT_EQ(Pixel(106, 149), kBlue);
    EXPECT_EQ(Pixel(149, 149), kWhite);
    EXPECT_EQ(Pixel(102, 128), kBackground);
    EXPECT_EQ(Pixel(128, 154), kBackground);

    // With the hot spot at (0, 0), the sprite's top-left corner sits on (128, 128), so (129, 129)
    // is inside it and (127, 127) is outside.
    Run("T.sprite:SetHotSpot(0, 0)");
    Step(0.0f);
    EXPECT_EQ(Pixel(129, 129), kRed) << "the hot spot is the top-left corner now";
    EXPECT_EQ(Pixel(127, 127), kBackground);
}

TEST_F(SpriteExEntityTest, ColourAlphaTimesScreenOpacityIsTruncatedAndTheSpriteColourIsPutBack)
{
    Run("T.parent = CreateAutoRegisterEntity()\n"
        "T.sprite = CreateSprite()\n"
        "T.sprite:SetSprite('" +
        Path("quads.bmp") +
        "')\n"
        "T.sprite:AttachTo(T.parent)\n"
        "T.parent:SetXY(64, 64)\n"
        "T.parent:SetOpacity(0.5)\n");
    auto* sprite = Get<CSpriteExEntity*>("sprite");
    struct
    {
        DWORD colour;
        DWORD expected; //!< the white quadrant over black
    } const cases[] = {
        {0xFFFFFFFF, 0xFF7F7F7F}, // alpha 255 x 0.5 = 127.5, truncated
        {0x80FFFFFF, 0xFF404040},
        {0xFF00FF00, 0xFF007F00},
    };
    // In the second case, alpha 0x80 = 128 times 0.5 gives 64, so white over black reads 0x40 per
    // channel. The third case keeps only green, at 0x7F.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.colour);
        sprite->SetColor(c.colour);
        Step(0.0f);
        // A tolerance of 1 per channel allows for rounding in the blend.
        EXPECT_TRUE(Near(Pixel(80, 80), c.expected, 1)) << std::hex << Pixel(80, 80);
        EXPECT_EQ(sprite->GetSprite()->GetColor(), 0xFFFFFFFF) << "the sprite's own colour after drawing";
    }
}

TEST_F(SpriteExEntityTest, TextureRectIsReadAsLeftTopWidthHeightAndRoundTrips)
{
    auto* entity = CreateSprite();
    // Before any sprite exists, setting the rectangle and the hot spot must be accepted without
    // creating one.
    EXPECT_EQ(entity->GetTextureRect().x2, 0.0f) << "no sprite yet: a zero rectangle";
    entity->SetTextureRect(oakRect(1.0f, 2.0f, 3.0f, 4.0f));
    entity->SetHotSpot(1.0f, 1.0f);
    EXPECT_EQ(entity->GetSprite(), nullptr);

    entity->CreateSpriteFromTexture(Path("quads.bmp"));
    // The third and fourth values are a width and a height, not a right and bottom edge. The
    // getter must hand back exactly the same four numbers.
    entity->SetTextureRect(oakRect(16.0f, 32.0f, 64.0f, 48.0f));
    const oakRect rect = entity->GetTextureRect();
    EXPECT_EQ(rect.x1, 16.0f);
    EXPECT_EQ(rect.y1, 32.0f);
    EXPECT_EQ(rect.x2, 64.0f);
    EXPECT_EQ(rect.y2, 48.0f);
    EXPECT_EQ(entity->GetSprite()->GetWidth(), 64.0f) << "the size follows the rectangle";
    // Setting the rectangle that was just read must change nothing, so the getter and the setter
    // share one layout.
    entity->SetTextureRect(rect);
    const oakRect again = entity->GetTextureRect();
    EXPECT_EQ(again.x1, 16.0f);
    EXPECT_EQ(again.y1, 32.0f);
    EXPECT_EQ(again.x2, 64.0f);
    EXPECT_EQ(again.y2, 48.0f);
}

TEST_F(SpriteExEntityTest, SpriteFromATextureHandleIsAnOwnedCopyOverTheRectangle)
{
    auto* entity = CreateSprite();
    const HTEXTURE quads = resources->GetTexture("quads");
    // This cuts 32 x 32 texels starting at (32, 32), which is the white bottom-right quadrant.
    entity->SetSpriteFromTexture(quads, 32.0f, 32.0f, 32.0f, 32.0f);
    entity->SetHotSpot(0.0f, 0.0f);
    entity->SetXY(10.0f, 10.0f);
    Step(0.0f);
    // With the hot spot at (0, 0) and the position at (10, 10), the sprite covers pixels 10 to 41,
    // so 42 is already background.
    EXPECT_EQ(Pixel(12, 12), kWhite);
    EXPECT_EQ(Pixel(41, 41), kWhite);
    EXPECT_EQ(Pixel(42, 42), kBackground);
}

} // namespace
