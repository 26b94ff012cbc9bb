#include "tests/engine/oakPixelTest.h"

#include "platform/Platform.h"

// Blend modes, vertex colours, the second texture, clipping and the view transform, drawn by the real GL device
// and read back.

namespace
{

using pixel_test::Near;

class GfxPixelTest : public pixel_test::oakPixelTest
{
protected:
    // The engine is shared by the suite: every test starts without clipping or view transform.
    void SetUp() override
    {
        oakPixelTest::SetUp();
        oak->Gfx_SetClipping();
        oak->Gfx_SetTransform();
    }

    //! An axis-aligned quad over [x0, x1) x [y0, y1) with texture coordinates 0..1.
    static oakQuad Quad(float x0, float y0, float x1, float y1, DWORD color, HTEXTURE tex = 0,
                        int blend = BLEND_DEFAULT, float z = 0.5f)
    {
        oakQuad quad;
        const float xs[4] = {x0, x1, x1, x0};
        const float ys[4] = {y0, y0, y1, y1};
        for (int i = 0; i < 4; ++i)
        {
            quad.v[i].x = xs[i];
            quad.v[i].y = ys[i];
            quad.v[i].z = z;
            quad.v[i].col = color;
            quad.v[i].tx = quad.v[i].tx2 = (i == 1 || i == 2) ? 1.0f : 0.0f;
            quad.v[i].ty = quad.v[i].ty2 = i >= 2 ? 1.0f : 0.0f;
        }
        quad.tex = tex;
        quad.blend = blend;
        return quad;
    }

    void Draw(const oakQuad& quad) { oak->Gfx_RenderQuad(&quad); }
};

TEST_F(GfxPixelTest, BlendModesCombineTextureVertexColourAndBackground)
{
    // Texture texel (a=0x80, 0x40, 0x40, 0x40), vertex colour (a=0xFF, 0x20, 0x40, 0x80), background grey 0x60.
    const HTEXTURE tex = MakeTexture(4, 4, [](int, int) { return 0x80404040u; });
    const struct
    {
        int blend;
        DWORD expected;
    } cases[] = {
        // multiply: (0x08, 0x10, 0x20) at half alpha over 0x60
        {BLEND_COLORMUL | BLEND_ALPHABLEND, 0xFF343840},
        // add: (0x60, 0x80, 0xC0) at half alpha over 0x60
        {BLEND_COLORADD | BLEND_ALPHABLEND, 0xFF607090},
        // multiply, additive alpha: 0x60 + half of (0x08, 0x10, 0x20)
        {BLEND_COLORMUL | BLEND_ALPHAADD, 0xFF646870},
        // add, additive alpha: 0x60 + half of (0x60, 0x80, 0xC0)
        {BLEND_COLORADD | BLEND_ALPHAADD, 0xFF90A0C0},
        // Custom modes keep the colour op of the mode before (add here). One x source + zero x destination:
        {BLEND_CUSTOM | 0x20 | 0x4000, 0xFF6080C0},
        // destination colour x source + zero
        {BLEND_CUSTOM | 0x1000 | 0x4000, 0xFF243048},
        // back to a standard mode: no custom factor stays behind
        {BLEND_COLORMUL | BLEND_ALPHABLEND, 0xFF343840},
    };
    for (const auto& c : cases)
    {
        Frame(
            [&]
            {
                oak->Gfx_Clear(0xFF606060);
                Draw(Quad(10, 10, 30, 30, 0xFF204080, tex, c.blend));
            });
        EXPECT_TRUE(Near(Pixel(20, 20), c.expected, 2)) << std::hex << c.blend << ": " << Pixel(20, 20);
        EXPECT_EQ(Pixel(40, 40), 0xFF606060u);
    }
    oak->Texture_Free(tex);
}

TEST_F(GfxPixelTest, VertexColoursInterpolateAndTransparentPixelsAreDropped)
{
    Frame(
        [&]
        {
            oakQuad quad = Quad(0, 0, 100, 100, 0xFFFF0000);
            quad.v[1].col = quad.v[2].col = 0xFF0000FF;
            Draw(quad);
            Draw(Quad(0, 0, 50, 50, 0x00FFFFFF, 0, BLEND_COLORMUL | BLEND_ALPHAADD));
        });
    EXPECT_TRUE(Near(Pixel(0, 50), 0xFFFE0000, 3)) << std::hex << Pixel(0, 50);
    EXPECT_TRUE(Near(Pixel(99, 50), 0xFF0000FE, 3)) << std::hex << Pixel(99, 50);
    EXPECT_TRUE(Near(Pixel(50, 10), 0xFF800080, 3)) << std::hex << Pixel(50, 10);
}

TEST_F(GfxPixelTest, SecondTextureModulatesTheFirst)
{
    const HTEXTURE tex = MakeTexture(4, 4, [](int, int) { return 0xFFFFFFFFu; });
    // Left half of the mask opaque red, right half transparent.
    const HTEXTURE mask = MakeTexture(4, 4, [](int x, int) { return x < 2 ? 0xFFFF0000u : 0x00000000u; });
    Frame(
        [&]
        {
            oakQuad quad = Quad(0, 0, 40, 40, 0xFFFFFFFF, tex);
            quad.tex2 = mask;
            Draw(quad);
        });
    EXPECT_EQ(Pixel(10, 20), 0xFFFF0000u);
    EXPECT_EQ(Pixel(30, 20), kBackground);
    oak->Texture_Free(tex);
    oak->Texture_Free(mask);
}

TEST_F(GfxPixelTest, FramesReadBackInFullScreenAndWindowed)
{
    // Headless, the window keeps the size it was made with when full screen is asked for, as under a window
    // manager that does not honour the request: in both modes the window shows the frame unscaled.
    for (const bool windowed : {false, true})
    {
        oak->System_SetState(OAK_WINDOWED, windowed);
        int width = 0, height = 0;
        platform::GetPlatform().DrawableSize(width, height);
        EXPECT_TRUE(width == kWidth && height == kHeight) << width << " x " << height;
        const oakQuad quad = Quad(10, 20, 30, 25, 0xFF3366CC);
        Frame([&] { Draw(quad); });
        EXPECT_EQ(Pixel(10, 20), 0xFF3366CCu) << "windowed " << windowed;
        EXPECT_EQ(Pixel(29, 24), 0xFF3366CCu) << "windowed " << windowed;
        EXPECT_EQ(Pixel(30, 24), kBackground) << "windowed " << windowed;
        EXPECT_EQ(Pixel(29, 25), kBackground) << "windowed " << windowed;
    }
}

TEST_F(GfxPixelTest, ClippingKeepsDrawingInsideTheRectangle)
{
    const struct
    {
        int x, y, w, h;
        bool inside, outside;
    } cases[] = {
        {20, 20, 20, 20, true, false},    // (30, 30) inside, (10, 10) outside
        {0, 0, 0, 0, true, true},         // no clipping
        {300, 300, 10, 10, false, false}, // wholly outside: nothing at all
    };
    for (const auto& c : cases)
    {
        Frame(
            [&]
            {
                oak->Gfx_SetClipping(c.x, c.y, c.w, c.h);
                Draw(Quad(0, 0, 100, 100, 0xFF00FF00));
                oak->Gfx_SetClipping();
            });
        EXPECT_EQ(Pixel(30, 30) == 0xFF00FF00u, c.inside) << c.x;
        EXPECT_EQ(Pixel(10, 10) == 0xFF00FF00u, c.outside) << c.x;
    }
    // Drawing in the clipped area keeps screen coordinates.
    Frame(
        [&]
        {
            oak->Gfx_SetClipping(20, 20, 20, 20);
            Draw(Quad(25, 25, 27, 27, 0xFFFFFFFF));
        });
    EXPECT_EQ(Pixel(25, 25), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(27, 27), kBackground);
}

TEST_F(GfxPixelTest, TransformMovesScalesAndTurnsTheScene)
{
    Frame(
        [&]
        {
            // Scale 2 about (10, 10), then move by (50, 0): the quad (10..20) lands on (60..80).
            oak->Gfx_SetTransform(10, 10, 50, 0, 0, 2, 2);
            Draw(Quad(10, 10, 20, 20, 0xFFFF0000));
            oak->Gfx_SetTransform();
            // A quarter turn about (150, 150): the bar right of the centre ends up above it.
            oak->Gfx_SetTransform(150, 150, 0, 0, 1.5707964f, 1, 1);
            Draw(Quad(150, 148, 180, 152, 0xFF0000FF));
            oak->Gfx_SetTransform();
        });
    EXPECT_EQ(Pixel(61, 11), 0xFFFF0000u);
    EXPECT_EQ(Pixel(79, 29), 0xFFFF0000u);
    EXPECT_EQ(Pixel(15, 15), kBackground);
    EXPECT_EQ(Pixel(150, 130), 0xFF0000FFu);
    EXPECT_EQ(Pixel(170, 150), kBackground);
}

TEST_F(GfxPixelTest, LinesAndTriplesDraw)
{
    Frame(
        [&]
        {
            oak->Gfx_RenderLine(10, 5, 50, 5, 0xFFFFFF00);
            oakTriple triple{};
            const float pts[3][2] = {{10, 20}, {50, 20}, {10, 60}};
            for (int i = 0; i < 3; ++i)
            {
                triple.v[i].x = pts[i][0];
                triple.v[i].y = pts[i][1];
                triple.v[i].z = 0.5f;
                triple.v[i].col = 0xFF00FFFF;
            }
            triple.blend = BLEND_DEFAULT;
            oak->Gfx_RenderTriple(&triple);
        });
    // The line runs along the edge between two pixel rows and may take either.
    EXPECT_TRUE(Pixel(30, 4) == 0xFFFFFF00u || Pixel(30, 5) == 0xFFFFFF00u);
    EXPECT_EQ(Pixel(15, 25), 0xFF00FFFFu);
    EXPECT_EQ(Pixel(45, 55), kBackground);
}

} // namespace
