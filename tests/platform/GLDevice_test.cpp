/*
 * Tests GLDevice on the shared GL test context. Each test makes a 64-by-64 device with a screen
 * projection, draws quads in pixel coordinates and reads the result back. Reads go through
 * ReadTarget, which gives the top row first, or straight from the window's framebuffer, which
 * gives the bottom row first. The BackBuffer-parameterised tests run the same checks offscreen and
 * in the window, so both must read alike.
 */
#include "platform/gl/GLDevice.h"

#include "tests/platform/GLTestContext.h"
#include "tests/platform/GLTestDrawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace
{

//! The shared test window's size, so the back buffer can be the window's own framebuffer.
constexpr int kSize = 64;

using testing_support::ScreenProjection;

class GLDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testing_support::GLTestContext::Shared().Ok()) << testing_support::GLTestContext::Shared().Error();
        ASSERT_TRUE(device.Create(kSize, kSize, true, 4000)) << device.LastError();
        device.SetProjection(ScreenProjection(kSize, kSize));
    }

    //! The window's pixels as stored, bottom row first.
    static std::vector<std::uint32_t> ReadWindow(int width = kSize, int height = kSize)
    {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // GL_BGRA with GL_UNSIGNED_INT_8_8_8_8_REV packs each pixel as 0xAARRGGBB in one word, the
        // layout the expected colours use.
        glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        return pixels;
    }

    void Quad(float x0, float y0, float x1, float y1, std::uint32_t color, float z = 0.5f, float uvMax = 1.0f)
    {
        testing_support::DrawQuad(device, x0, y0, x1, y1, color, z, uvMax);
    }

    std::vector<std::uint32_t> Read(TargetId target = 0, int size = kSize)
    {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size, 0xDEADBEEF);
        EXPECT_TRUE(device.ReadTarget(target, 0, 0, size, size, pixels.data(), size)) << device.LastError();
        return pixels;
    }

    static std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y, int size = kSize)
    {
        // Row-major: with size 64, pixel (5, 4) is element 4 * 64 + 5 = 261.
        return pixels[static_cast<std::size_t>(y) * size + x];
    }

    GLDevice device;
};

//! Where the back buffer lives: a framebuffer object shown letterboxed, or the window's own framebuffer when the
//! window has the back buffer's size. Everything drawn into the back buffer reads the same in both.
enum class BackBuffer
{
    Offscreen,
    Window,
};

class GLBackBufferTest : public GLDeviceTest, public ::testing::WithParamInterface<BackBuffer>
{
protected:
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        // A 64-by-64 window matches the back buffer, so drawing goes into the window itself, while
        // a 128-by-64 window forces the letterboxed offscreen framebuffer.
        if (GetParam() == BackBuffer::Window)
            device.SetWindowSize(kSize, kSize);
        else
            device.SetWindowSize(2 * kSize, kSize);
    }
};

INSTANTIATE_TEST_SUITE_P(BothPlaces, GLBackBufferTest, ::testing::Values(BackBuffer::Offscreen, BackBuffer::Window),
                         [](const ::testing::TestParamInfo<BackBuffer>& place)
                         { return place.param == BackBuffer::Window ? "Window" : "Offscreen"; });

TEST_P(GLBackBufferTest, QuadCoversExactlyItsPixelsWithTopRowFirst)
{
    device.Clear(0xFF000000, true);
    // Corners (2, 3) and (6, 5) cover columns 2 to 5 and rows 3 to 4. The checks probe the pixels
    // at both ends inside and one just outside on each side.
    Quad(2, 3, 6, 5, 0xFFFF0000);
    const auto pixels = Read();
    EXPECT_EQ(At(pixels, 2, 3), 0xFFFF0000u);
    EXPECT_EQ(At(pixels, 5, 4), 0xFFFF0000u);
    EXPECT_EQ(At(pixels, 1, 3), 0xFF000000u);
    EXPECT_EQ(At(pixels, 6, 3), 0xFF000000u);
    EXPECT_EQ(At(pixels, 2, 2), 0xFF000000u);
    EXPECT_EQ(At(pixels, 2, 5), 0xFF000000u);
}

TEST_P(GLBackBufferTest, TextureWrittenWithPitchIsSampledAndReadBack)
{
    const TextureId texture = device.CreateTexture(2, 2, false);
    ASSERT_NE(texture, 0u);
    // Pitch 3: the third word of each row is padding.
    const std::uint32_t texels[6] = {0xFFFF0000, 0xFF00FF00, 0x12345678, 0xFF0000FF, 0xFFFFFFFF, 0x12345678};
    // Pitch counts words per source row: with pitch 3 the second row starts at texels[3], so the
    // padding words must never reach the texture.
    ASSERT_TRUE(device.WriteTexture(texture, 0, 0, 2, 2, texels, 3));
    std::uint32_t back[4] = {};
    ASSERT_TRUE(device.ReadTexture(texture, 0, 0, 2, 2, back, 2));
    EXPECT_EQ(back[0], 0xFFFF0000u);
    EXPECT_EQ(back[1], 0xFF00FF00u);
    EXPECT_EQ(back[2], 0xFF0000FFu);
    EXPECT_EQ(back[3], 0xFFFFFFFFu);

    // Unfiltered, each texel covers a 2-by-2 block of the 4-by-4 quad, so the corner pixels show
    // the texels unmixed.
    device.SetTextureFilter(false);
    device.SetTexture(0, texture);
    device.Clear(0xFF000000, true);
    Quad(0, 0, 4, 4, 0xFFFFFFFF);
    const auto pixels = Read();
    EXPECT_EQ(At(pixels, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(pixels, 3, 0), 0xFF00FF00u);
    EXPECT_EQ(At(pixels, 0, 3), 0xFF0000FFu);
    EXPECT_EQ(At(pixels, 3, 3), 0xFFFFFFFFu);
}

TEST_F(GLDeviceTest, TextureMadeFromAnImageHoldsItInTheCornerAndZerosElsewhere)
{
    const std::uint32_t image[6] = {0xFFFF0000, 0xFF00FF00, 0x80123456, 0xFF0000FF, 0xFFFFFFFF, 0x01020304};
    struct
    {
        int width, height;
        bool mipmaps;
    } const cases[] = {{4, 4, false}, {4, 2, true}, {3, 2, false}, {3, 2, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + (c.mipmaps ? " mipmapped" : ""));
        // The 3-by-2 image, with pitch 3, lands in the top-left corner. Every texel beyond column
        // 2 or row 1 must read as zero, with or without mipmaps.
        const TextureId texture = device.CreateTextureFrom(c.width, c.height, c.mipmaps, image, 3, 2);
        ASSERT_NE(texture, 0u);
        std::vector<std::uint32_t> back(static_cast<std::size_t>(c.width) * c.height, 0xDEADBEEF);
        ASSERT_TRUE(device.ReadTexture(texture, 0, 0, c.width, c.height, back.data(), c.width));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(back[static_cast<std::size_t>(y) * c.width + x], x < 3 && y < 2 ? image[y * 3 + x] : 0u)
                    << x << ", " << y;
        device.DeleteTexture(texture);
    }
    // An image larger than the texture, or none, makes nothing.
    EXPECT_EQ(device.CreateTextureFrom(2, 2, false, image, 3, 2), 0u);
    EXPECT_EQ(device.CreateTextureFrom(4, 4, false, nullptr, 3, 2), 0u);
}

TEST_F(GLDeviceTest, RectanglesOutsideATextureAreRefused)
{
    const TextureId texture = device.CreateTexture(4, 4, false);
    std::uint32_t pixels[32] = {};
    // x 2 plus width 3 reaches column 4 of a 4-wide texture, one past its last column.
    EXPECT_FALSE(device.WriteTexture(texture, 2, 2, 3, 1, pixels, 3));
    EXPECT_FALSE(device.ReadTexture(texture, -1, 0, 2, 2, pixels, 2));
    EXPECT_FALSE(device.ReadTexture(texture + 100, 0, 0, 1, 1, pixels, 1));
    EXPECT_EQ(device.CreateTexture(0, 4, false), 0u);
}

TEST_P(GLBackBufferTest, ColorOpAddAndStageOneModulate)
{
    const TextureId grey = device.CreateTexture(1, 1, false);
    const TextureId half = device.CreateTexture(1, 1, false);
    const std::uint32_t greyTexel = 0xFF404040;
    const std::uint32_t halfTexel = 0x80FFFFFF;
    device.WriteTexture(grey, 0, 0, 1, 1, &greyTexel, 1);
    device.WriteTexture(half, 0, 0, 1, 1, &halfTexel, 1);
    device.Clear(0xFF000000, true);
    device.SetTexture(0, grey);
    // With Add the texel is added to the vertex colour: 0x404040 + 0x102030 gives 0x506070.
    device.SetColorOp(ColorOp::Add);
    Quad(0, 0, 4, 4, 0xFF102030);
    device.SetColorOp(ColorOp::Modulate);
    device.SetBlendFactors(BlendFactor::One, BlendFactor::Zero);
    // White times the grey stage-0 texel gives 0x404040. The stage-1 texel's white colour leaves
    // that unchanged, so only its 0x80 alpha differs, and One, Zero writes it without blending.
    device.SetTexture(1, half);
    Quad(4, 0, 8, 4, 0xFFFFFFFF);
    const auto pixels = Read();
    EXPECT_EQ(At(pixels, 1, 1), 0xFF506070u);
    EXPECT_EQ(At(pixels, 5, 1), 0xFF404040u); // no destination alpha: it reads as opaque
}

TEST_F(GLDeviceTest, TransparentPixelsAreDroppedWhereBlendingWouldShowThem)
{
    device.SetDepthTest(true);
    device.Clear(0xFF000000, true);
    // Written depth would hide the green quad behind.
    Quad(0, 0, 4, 4, 0x00FF0000, 0.2f);
    // The green quad at 0.7 must still show at (1, 1), proving the transparent quad at 0.2 wrote
    // no depth.
    Quad(0, 0, 4, 4, 0xFF00FF00, 0.7f);
    // Factors that ignore alpha would add the colour.
    device.SetBlendFactors(BlendFactor::One, BlendFactor::One);
    Quad(4, 0, 8, 4, 0x000000FF);
    const auto pixels = Read();
    EXPECT_EQ(At(pixels, 1, 1), 0xFF00FF00u);
    EXPECT_EQ(At(pixels, 5, 1), 0xFF000000u);
}

TEST_F(GLDeviceTest, TargetWithDepthKeepsTheNearerQuadAndSurvivesRecreation)
{
    const TargetId target = device.CreateTarget(8, 8, true);
    ASSERT_NE(target, 0u);
    const TextureId texture = device.TargetTexture(target);
    ASSERT_TRUE(device.SetRenderTarget(target));
    device.SetProjection(ScreenProjection(8, 8));
    // The target has depth, so the test is on: the red quad at 0.7 lies behind the green one drawn
    // first at 0.2 and loses.
    device.SetDepthTest(device.TargetHasDepth(target));
    device.Clear(0xFF000000, true);
    Quad(0, 0, 8, 8, 0xFF00FF00, 0.2f);
    Quad(0, 0, 8, 8, 0xFFFF0000, 0.7f);
    EXPECT_EQ(At(Read(target, 8), 4, 4, 8), 0xFF00FF00u);

    // Recreation keeps the texture id but not the pixels, so the centre then reads black instead
    // of green.
    ASSERT_TRUE(device.RecreateTarget(target));
    EXPECT_EQ(device.TargetTexture(target), texture);
    EXPECT_EQ(At(Read(target, 8), 4, 4, 8), 0xFF000000u);
    device.DeleteTarget(target);
    device.DeleteTarget(target);
    EXPECT_EQ(device.TargetTexture(target), 0u);
}

TEST_P(GLBackBufferTest, ViewportLimitsDrawingAndClearTakesTheWholeTarget)
{
    device.SetViewport(4, 4, 4, 4);
    // The projection maps x 4 to 8, and y 4 to 8 after the flip, onto the 4-by-4 viewport at (4,
    // 4). The 16-by-16 quad therefore fills only pixels 4 to 7.
    device.SetProjection(Matrix::Scaling(1, -1, 1) * Matrix::Translation(-0.5f, 0.5f, 0) *
                         Matrix::OrthoOffCenter(4, 8, -8, -4, 0, 1));
    device.Clear(0xFF000000, true);
    Quad(0, 0, 16, 16, 0xFFFFFFFF);
    const auto pixels = Read();
    EXPECT_EQ(At(pixels, 0, 0), 0xFF000000u);
    EXPECT_EQ(At(pixels, 4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(At(pixels, 7, 7), 0xFFFFFFFFu);
    EXPECT_EQ(At(pixels, 8, 8), 0xFF000000u);
}

TEST_P(GLBackBufferTest, DrawBeyondTheBufferIsRefused)
{
    device.Clear(0xFF000000, true);
    Quad(0, 0, 4, 4, 0xFFFFFFFF);
    device.Clear(0xFF000000, true);
    // If the 4000 given to Create is the vertex capacity, 1001 quads need 4004 vertices and 2001
    // lines need 4002, each just beyond it. The white quad's vertices are still there, so a draw
    // that went ahead would repaint (1, 1).
    device.Draw(Primitive::Quads, 1001);
    device.Draw(Primitive::Lines, 2001);
    EXPECT_EQ(At(Read(), 1, 1), 0xFF000000u);
}

TEST_F(GLDeviceTest, PresentLetterboxesTheBackBuffer)
{
    device.Clear(0xFFFFFFFF, true);
    // A 64-by-64 picture in a 64-by-32 window scales to 32 by 32, centred between bars 16 pixels
    // wide. So x 2 and x 61 fall in the bars and x 32 in the picture.
    device.SetWindowSize(64, 32);
    device.Present();
    std::vector<std::uint32_t> window(64 * 32);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, 64, 32, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, window.data());
    EXPECT_EQ(window[16 * 64 + 32], 0xFFFFFFFFu); // centre
    EXPECT_EQ(window[16 * 64 + 2], 0xFF000000u);  // left bar
    EXPECT_EQ(window[16 * 64 + 61], 0xFF000000u); // right bar
}

TEST_F(GLDeviceTest, WindowOfTheBackBuffersSizeIsDrawnIntoAndThePictureMovesAlong)
{
    device.SetWindowSize(2 * kSize, kSize);
    device.Clear(0xFF000000, true);
    Quad(2, 3, 6, 5, 0xFFFF0000);

    // The red quad drawn offscreen moves into the window, and the green quad is then drawn there
    // directly.
    device.SetWindowSize(kSize, kSize); // the window now shows the back buffer unscaled
    Quad(10, 20, 12, 21, 0xFF00FF00);
    device.Present();
    const auto window = ReadWindow();
    // Window rows come bottom first, so back-buffer row 3 is window row 64 - 1 - 3 = 60.
    EXPECT_EQ(At(window, 2, kSize - 1 - 3), 0xFFFF0000u);
    EXPECT_EQ(At(window, 10, kSize - 1 - 20), 0xFF00FF00u);
    EXPECT_EQ(At(window, 2, kSize - 1 - 2), 0xFF000000u);
    const auto shown = Read();
    EXPECT_EQ(At(shown, 5, 4), 0xFFFF0000u);
    EXPECT_EQ(At(shown, 11, 20), 0xFF00FF00u);
    EXPECT_EQ(At(shown, 11, 21), 0xFF000000u);

    device.SetWindowSize(kSize, kSize / 2); // scaled again: the picture goes back offscreen, starting black
    device.Clear(0xFFFFFFFF, true);
    Quad(0, 0, 2, 2, 0xFF0000FF);
    const auto offscreen = Read();
    EXPECT_EQ(At(offscreen, 1, 1), 0xFF0000FFu);
    EXPECT_EQ(At(offscreen, 2, 2), 0xFFFFFFFFu);
}

TEST_F(GLDeviceTest, ResetKeepsTexturesAndResizesTheBackBuffer)
{
    const TextureId texture = device.CreateTexture(1, 1, false);
    const std::uint32_t texel = 0xFF123456;
    device.WriteTexture(texture, 0, 0, 1, 1, &texel, 1);
    // After the reset to 8 by 8, a 9-by-9 read is beyond the back buffer and refused, while 8 by 8
    // succeeds.
    ASSERT_TRUE(device.Reset(8, 8, false));
    EXPECT_FALSE(device.TargetHasDepth(0));
    std::uint32_t back = 0;
    ASSERT_TRUE(device.ReadTexture(texture, 0, 0, 1, 1, &back, 1));
    EXPECT_EQ(back, texel);
    std::uint32_t pixels[64];
    EXPECT_TRUE(device.ReadTarget(0, 0, 0, 8, 8, pixels, 8));
    EXPECT_FALSE(device.ReadTarget(0, 0, 0, 9, 9, pixels, 9));
}

} // namespace
