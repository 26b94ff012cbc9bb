/*
 * Pixel tests of oakSprite on the shared engine. Most tests draw a sprite of a 32 x 32 texture
 * with four coloured quadrants in one frame. They then check the colour at the middle of each
 * quadrant of the square where the sprite should land. Placement, flip and rotation show up as the
 * quadrant colours moving, and pixels just outside the square must stay the black background.
 * Further tests cover corner colours, untextured sprites, swapping textures, the bounding box, the
 * second texture and copying.
 */
#include "engine/oakSprite.h"

#include "tests/engine/oakPixelTest.h"

namespace
{
using pixel_test::Near;

const DWORD kRed = 0xFFFF0000;
const DWORD kGreen = 0xFF00FF00;
const DWORD kBlue = 0xFF0000FF;
const DWORD kWhite = 0xFFFFFFFF;
const DWORD kBlack = 0xFF000000;

// Texture quadrants: red top-left, green top-right, blue bottom-right, white bottom-left.
DWORD Quadrant(int x, int y)
{
    // 16 is half of the 32-texel texture, so each quadrant is 16 x 16.
    if (y < 16)
        return x < 16 ? kRed : kGreen;
    return x < 16 ? kWhite : kBlue;
}

class oakSpriteTest : public pixel_test::oakPixelTest
{
protected:
    void SetUp() override
    {
        oakPixelTest::SetUp();
        tex = MakeTexture(32, 32, Quadrant);
    }
    void TearDown() override
    {
        // The engine lives across tests, so each test frees the texture it made.
        oak->Texture_Free(tex);
        oakPixelTest::TearDown();
    }

    //! The colours at the centres of the four quadrants of the square (left, top, size).
    void ExpectQuadrants(float left, float top, float size, DWORD tl, DWORD tr, DWORD br, DWORD bl)
    {
        // A quarter and three quarters of the size land in the middle of each quadrant, away from
        // the edges; for size 32 the offsets are 8 and 24.
        const int a = static_cast<int>(size / 4);
        const int b = static_cast<int>(size * 3 / 4);
        const int x = static_cast<int>(left);
        const int y = static_cast<int>(top);
        EXPECT_EQ(Pixel(x + a, y + a), tl);
        EXPECT_EQ(Pixel(x + b, y + a), tr);
        EXPECT_EQ(Pixel(x + b, y + b), br);
        EXPECT_EQ(Pixel(x + a, y + b), bl);
    }

    HTEXTURE tex = 0;
};

TEST_F(oakSpriteTest, RenderPlacesTheHotSpotOnThePosition)
{
    oakSprite sprite(tex, 0, 0, 32, 32);
    sprite.SetHotSpot(16, 8);
    // Hotspot (16, 8) placed at (100, 50) puts the top-left at (84, 42).
    Frame([&] { sprite.Render(100, 50); });
    // Covers (84, 42) to (116, 74).
    ExpectQuadrants(84, 42, 32, kRed, kGreen, kBlue, kWhite);
    EXPECT_EQ(Pixel(84, 42), kRed);
    // The right edge at 84 + 32 = 116 is exclusive, so the last covered pixel is (115, 73).
    EXPECT_EQ(Pixel(115, 73), kBlue);
    EXPECT_EQ(Pixel(83, 50), kBlack);
    EXPECT_EQ(Pixel(116, 50), kBlack);
    EXPECT_EQ(Pixel(100, 41), kBlack);
    EXPECT_EQ(Pixel(100, 74), kBlack);
}

TEST_F(oakSpriteTest, TextureRectangleCutsOutPartOfTheTexture)
{
    oakSprite sprite(tex, 16, 0, 16, 32);
    Frame([&] { sprite.Render(10, 10); });
    EXPECT_EQ(Pixel(14, 14), kGreen);
    EXPECT_EQ(Pixel(14, 34), kBlue);
    EXPECT_EQ(Pixel(26, 20), kBlack);
}

TEST_F(oakSpriteTest, RenderExScalesAndTurnsAboutTheHotSpot)
{
    oakSprite sprite(tex, 0, 0, 32, 32);
    sprite.SetHotSpot(16, 16);
    // Scale 2 about hotspot (16, 16) gives a 64-pixel square whose top-left is at 128 - 32 = 96.
    Frame([&] { sprite.RenderEx(128, 128, 0.0f, 2.0f); });
    ExpectQuadrants(96, 96, 64, kRed, kGreen, kBlue, kWhite);
    EXPECT_EQ(Pixel(94, 128), kBlack);

    // A quarter turn clockwise on screen moves the red quadrant to the top right.
    Frame([&] { sprite.RenderEx(128, 128, 1.5707964f, 1.0f); });
    // The 32-pixel square stays at 112 to 144, and white moves from the bottom-left to the
    // top-left.
    ExpectQuadrants(112, 112, 32, kWhite, kRed, kGreen, kBlue);

    // The fifth argument is a vertical scale of 0.5 beside a horizontal scale of 2, so the sprite
    // spans x 96 to 160 and y 120 to 136, and (128, 118) lies above it.
    Frame([&] { sprite.RenderEx(128, 128, 0.0f, 2.0f, 0.5f); });
    EXPECT_EQ(Pixel(100, 124), kRed);
    EXPECT_EQ(Pixel(156, 132), kBlue);
    EXPECT_EQ(Pixel(128, 118), kBlack);
}

TEST_F(oakSpriteTest, RenderStretchAndRender4VPlaceTheCorners)
{
    oakSprite sprite(tex, 0, 0, 32, 32);
    sprite.SetHotSpot(16, 16); // ignored by both
    // The corners (10, 20) and (74, 52) are placed directly, giving a 64 x 32 rectangle.
    Frame([&] { sprite.RenderStretch(10, 20, 74, 52); });
    EXPECT_EQ(Pixel(20, 25), kRed);
    EXPECT_EQ(Pixel(70, 25), kGreen);
    EXPECT_EQ(Pixel(70, 48), kBlue);
    EXPECT_EQ(Pixel(20, 48), kWhite);
    EXPECT_EQ(Pixel(76, 30), kBlack);

    // Corners given in vertex order but mirrored on screen: the texture follows them.
    Frame([&] { sprite.Render4V(200, 100, 136, 100, 136, 164, 200, 164); });
    ExpectQuadrants(136, 100, 64, kGreen, kRed, kWhite, kBlue);
}

TEST_F(oakSpriteTest, ZeroSizedStretchIsRefused)
{
    oakSprite sprite(tex, 0, 0, 32, 32);
    // The second texture is set as well, so the refusal is checked with it in use.
    sprite.SetSecondTexture(tex, 0, 0, 32, 32);
    Frame(
        [&]
        {
            // The first call has zero width and the second zero height; neither draws.
            sprite.RenderStretch(10, 10, 10, 40);
            sprite.RenderStretch(10, 10, 40, 10);
        });
    EXPECT_EQ(Pixel(10, 10), kBlack);
    EXPECT_EQ(Pixel(20, 20), kBlack);
}

TEST_F(oakSpriteTest, FlipMirrorsTheTextureAndOptionallyTheHotSpot)
{
    oakSprite sprite(tex, 0, 0, 32, 32);
    // The third argument is false, so the hotspot is not mirrored.
    sprite.SetFlip(true, false, false);
    Frame([&] { sprite.Render(10, 10); });
    ExpectQuadrants(10, 10, 32, kGreen, kRed, kWhite, kBlue);

    sprite.SetFlip(false, true, false);
    Frame([&] { sprite.Render(10, 10); });
    ExpectQuadrants(10, 10, 32, kWhite, kBlue, kGreen, kRed);

    // A new texture rectangle keeps the mirroring.
    sprite.SetTextureRect(0, 0, 32, 32);
    Frame([&] { sprite.Render(10, 10); });
    ExpectQuadrants(10, 10, 32, kWhite, kBlue, kGreen, kRed);

    oakSprite hot(tex, 0, 0, 32, 32);
    hot.SetHotSpot(4, 0);
    hot.SetFlip(true, false, true);
    float x, y;
    hot.GetHotSpot(&x, &y);
    EXPECT_EQ(x, 4.0f); // the flags in force at the call were not mirrored yet
    hot.SetFlip(false, false, false);
    hot.GetHotSpot(&x, &y);
    // At this second call the hotspot is mirrored across the 32-texel width: 32 - 4 = 28.
    EXPECT_EQ(x, 28.0f);
    bool fx, fy;
    hot.GetFlip(&fx, &fy);
    EXPECT_FALSE(fx);
    EXPECT_FALSE(fy);
}

TEST_F(oakSpriteTest, CornerColoursMultiplyTheTexture)
{
    const HTEXTURE white = MakeTexture(32, 32, [](int, int) { return kWhite; });
    oakSprite sprite(white, 0, 0, 32, 32);
    sprite.SetColor(kRed, 0);
    sprite.SetColor(kGreen, 1);
    sprite.SetColor(kBlue, 2);
    sprite.SetColor(kWhite, 3);
    // Indices outside 0 to 3 change nothing.
    sprite.SetColor(0x12345678, 4);  // refused
    sprite.SetColor(0x12345678, -2); // refused
    EXPECT_EQ(sprite.GetColor(0), kRed);
    EXPECT_EQ(sprite.GetColor(2), kBlue);
    // -1 returns the colour of corner 0, while 4 returns 0.
    EXPECT_EQ(sprite.GetColor(-1), kRed);
    EXPECT_EQ(sprite.GetColor(4), 0u);
    Frame([&] { sprite.RenderStretch(0, 0, 200, 200); });
    // Colours are interpolated across the quad, so pixels one in from a corner get a tolerance of
    // 6.
    EXPECT_TRUE(Near(Pixel(1, 1), kRed, 6)) << std::hex << Pixel(1, 1);
    EXPECT_TRUE(Near(Pixel(198, 1), kGreen, 6)) << std::hex << Pixel(198, 1);
    EXPECT_TRUE(Near(Pixel(198, 198), kBlue, 6)) << std::hex << Pixel(198, 198);
    EXPECT_TRUE(Near(Pixel(1, 198), kWhite, 6)) << std::hex << Pixel(1, 198);

    // All four corners get alpha 0x80, so white at half alpha over the black background gives grey
    // near 0x80.
    sprite.SetColor(0x80FFFFFF);
    Frame([&] { sprite.Render(10, 10); });
    EXPECT_TRUE(Near(Pixel(20, 20), 0xFF808080, 2)) << std::hex << Pixel(20, 20);
    oak->Texture_Free(white);
}

TEST_F(oakSpriteTest, UntexturedSpriteUsesPixelsAsCoordinates)
{
    // With no texture the rectangle stays in pixels: tx is 3 and vertex 2's ty is 4 + 20 = 24.
    oakSprite sprite(0, 3, 4, 10, 20);
    EXPECT_EQ(sprite.quad.v[0].tx, 3.0f);
    EXPECT_EQ(sprite.quad.v[2].ty, 24.0f);
    sprite.SetColor(kBlue);
    Frame([&] { sprite.Render(50, 60); });
    EXPECT_EQ(Pixel(55, 70), kBlue);
    // The sprite is 10 wide and covers x 50 to 59, so 61 is outside.
    EXPECT_EQ(Pixel(61, 70), kBlack);
}

TEST_F(oakSpriteTest, SetTextureKeepsThePixelRectangle)
{
    const HTEXTURE big = MakeTexture(64, 64, [](int x, int y) { return Quadrant(x % 32, y % 32); });
    oakSprite sprite(tex, 16, 0, 16, 16);
    // The pixel rectangle 16 to 32 is re-expressed over the new width 64.
    sprite.SetTexture(big);
    EXPECT_FLOAT_EQ(sprite.quad.v[0].tx, 16.0f / 64);
    EXPECT_FLOAT_EQ(sprite.quad.v[2].tx, 32.0f / 64);
    Frame([&] { sprite.Render(0, 0); });
    EXPECT_EQ(Pixel(8, 8), kGreen);

    const HTEXTURE same = MakeTexture(64, 64, [](int, int) { return kBlue; });
    const oakQuad before = sprite.quad;
    // A texture of the same size leaves the coordinates unchanged.
    sprite.SetTexture(same);
    EXPECT_EQ(sprite.quad.v[1].tx, before.v[1].tx);
    EXPECT_EQ(sprite.GetTexture(), same);
    oak->Texture_Free(big);
    oak->Texture_Free(same);
}

TEST_F(oakSpriteTest, BoundingBoxFollowsRenderExButKeepsAZeroVerticalScale)
{
    oakSprite sprite(tex, 0, 0, 32, 16);
    sprite.SetHotSpot(16, 8);
    oakRect rect;
    // Hotspot (16, 8) at scales 2 and 1 gives x 100 - 32 = 68 to 132 and y 50 - 8 = 42 to 58.
    sprite.GetBoundingBoxEx(100, 50, 0.0f, 2.0f, 1.0f, &rect);
    EXPECT_FLOAT_EQ(rect.x1, 68.0f);
    EXPECT_FLOAT_EQ(rect.y1, 42.0f);
    EXPECT_FLOAT_EQ(rect.x2, 132.0f);
    EXPECT_FLOAT_EQ(rect.y2, 58.0f);

    // A vertical scale of 0 flattens the box onto y 50.
    sprite.GetBoundingBoxEx(100, 50, 0.0f, 1.0f, 0.0f, &rect);
    EXPECT_FLOAT_EQ(rect.y1, 50.0f);
    EXPECT_FLOAT_EQ(rect.y2, 50.0f);

    // A quarter turn swaps the extents: the 16-pixel height now spans x -8 to 8 and the 32-pixel
    // width spans y -16 to 16.
    sprite.GetBoundingBoxEx(0, 0, 1.5707964f, 1.0f, 1.0f, &rect);
    EXPECT_NEAR(rect.x1, -8.0f, 1e-4f);
    EXPECT_NEAR(rect.x2, 8.0f, 1e-4f);
    EXPECT_NEAR(rect.y1, -16.0f, 1e-4f);
    EXPECT_NEAR(rect.y2, 16.0f, 1e-4f);
}

TEST_F(oakSpriteTest, SecondTextureModulatesThroughItsOwnCoordinates)
{
    // The mask is opaque on its left half and transparent on its right half.
    const HTEXTURE mask = MakeTexture(32, 32, [](int x, int) { return x < 16 ? kWhite : 0x00FFFFFFu; });
    const HTEXTURE white = MakeTexture(32, 32, [](int, int) { return kWhite; });
    oakSprite sprite(white, 0, 0, 32, 32);
    sprite.SetSecondTexture(mask, 0, 0, 32, 32);
    // tx2 of vertex 2 is 1 because the second rectangle covers the whole 32-wide mask.
    EXPECT_FLOAT_EQ(sprite.quad.v[2].tx2, 1.0f);
    EXPECT_EQ(sprite.quad.tex2Mode, 2);
    Frame([&] { sprite.Render(10, 10); });
    EXPECT_EQ(Pixel(14, 20), kWhite);
    // Screen x 14 maps to mask x 4, which is opaque, and x 38 maps to mask x 28, which is
    // transparent and so shows black.
    EXPECT_EQ(Pixel(38, 20), kBlack);

    sprite.SetSecondTexturePos(8, 0);
    float x, y;
    sprite.GetSecondTexturePos(&x, &y);
    EXPECT_EQ(x, 8.0f);
    // This is called outside a scene; only the quad fields are checked, and an offset of 8 texels
    // over 32 becomes 0.25.
    sprite.Render(10, 10);
    EXPECT_FLOAT_EQ(sprite.quad.tex2OffsetX, 8.0f / 32);
    oak->Texture_Free(mask);
    oak->Texture_Free(white);
}

TEST_F(oakSpriteTest, CopiesDrawLikeTheOriginal)
{
    oakSprite sprite(tex, 0, 0, 32, 32);
    sprite.SetFlip(true, false);
    // The copy and the assigned sprite keep both the texture and the x flip.
    const oakSprite copy(sprite);
    oakSprite assigned(0, 0, 0, 1, 1);
    assigned = copy;
    Frame([&] { assigned.Render(10, 10); });
    ExpectQuadrants(10, 10, 32, kGreen, kRed, kWhite, kBlue);
}
} // namespace
