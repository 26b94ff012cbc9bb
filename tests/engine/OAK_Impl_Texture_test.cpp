/*
 * Checks the engine's texture code by drawing and reading back pixels. Fixture images are encoded
 * in each format, loaded from memory or from a temporary file, drawn 1:1 by Blit inside Frame, and
 * compared texel by texel. TexturePixelTest resets clipping and the view transform before each
 * test. Blit derives texture coordinates from the padded surface size, so each texel drawn lands
 * on exactly one pixel. Further tests cover failed loads, locked regions, render targets with a
 * depth buffer and back-buffer snapshots, and a last fixture loads textures before the device is
 * started.
 */
#include "tests/engine/EngineTestFixture.h"
#include "tests/engine/oakPixelTest.h"
#include "tests/platform/ImageFixtures.h"

#include "platform/image/Image.h"
#include "tests/support/TestFiles.h"

// Textures loaded from every image format, locks, render targets and snapshots, on the real GL device.

namespace
{

using namespace image_fixtures;

class TexturePixelTest : public pixel_test::oakPixelTest
{
protected:
    // The engine is shared by the suite: every test starts without clipping or view transform.
    void SetUp() override
    {
        oakPixelTest::SetUp();
        oak->Gfx_SetClipping();
        oak->Gfx_SetTransform();
    }

    //! Draws the texture's top-left w x h texels 1:1 at (x, y).
    void Blit(HTEXTURE tex, float x, float y, float w, float h, float z = 0.5f, int blend = BLEND_DEFAULT)
    {
        // Without the second argument these return the padded surface size (4 x 8 for the 3 x 5
        // image tested below), so tx = xs[i] / tw maps pixel offsets to texels one for one; e.g. w
        // = 4 on a 4-wide surface gives tx = 1 at the right edge.
        const float tw = static_cast<float>(oak->Texture_GetWidth(tex));
        const float th = static_cast<float>(oak->Texture_GetHeight(tex));
        oakQuad quad;
        const float xs[4] = {0, w, w, 0};
        const float ys[4] = {0, 0, h, h};
        for (int i = 0; i < 4; ++i)
        {
            quad.v[i].x = x + xs[i];
            quad.v[i].y = y + ys[i];
            quad.v[i].z = z;
            quad.v[i].col = 0xFFFFFFFF;
            quad.v[i].tx = xs[i] / tw;
            quad.v[i].ty = ys[i] / th;
        }
        quad.tex = tex;
        quad.blend = blend;
        oak->Gfx_RenderQuad(&quad);
    }

    std::string TempPath(const std::string& name) const
    {
        return test_support::CurrentTestFolder("oak_tex_").string() + "_" + name;
    }
};

// Every decoded case shares one 2 x 2 sample whose red, green and blue texels must match exactly.
// The fourth texel is only compared within a tolerance of 1, and bmp expects full white there
// where the other formats expect mid grey over the black background.
TEST_F(TexturePixelTest, EveryImageFormatLoadsFromMemoryAndDraws)
{
    const platform::Image sample = Sample();
    const struct
    {
        const char* name;
        Bytes data;
        DWORD bottomRight; //!< texel (1, 1) over the black background
    } cases[] = {
        {"png", Png(sample), 0xFF808080},
        {"bmp", platform::EncodeBmp(sample), 0xFFFFFFFF},
        {"tga", Tga(sample, true), 0xFF808080},
        {"dds", DdsArgb(sample), 0xFF808080},
    };
    for (const auto& c : cases)
    {
        const HTEXTURE tex =
            oak->Texture_Load(reinterpret_cast<const char*>(c.data.data()), static_cast<DWORD>(c.data.size()));
        ASSERT_NE(tex, 0u) << c.name << ": " << Log();
        // A 2 x 2 blit at (10, 10) puts texel (i, j) on pixel (10 + i, 10 + j), which the four
        // checks below read.
        Frame([&] { Blit(tex, 10, 10, 2, 2); });
        EXPECT_EQ(Pixel(10, 10), 0xFFFF0000u) << c.name;
        EXPECT_EQ(Pixel(11, 10), 0xFF00FF00u) << c.name;
        EXPECT_EQ(Pixel(10, 11), 0xFF0000FFu) << c.name;
        EXPECT_TRUE(pixel_test::Near(Pixel(11, 11), c.bottomRight, 1)) << c.name << std::hex << " " << Pixel(11, 11);
        oak->Texture_Free(tex);
    }
    // The colour passed to the fixture reappears as 0xFF2080C0; JPEG is lossy, so only the centre
    // pixel of the 8 x 8 draw is checked, with a tolerance of 3.
    const Bytes jpeg = Jpeg(0x20, 0x80, 0xC0);
    const HTEXTURE tex = oak->Texture_Load(reinterpret_cast<const char*>(jpeg.data()), static_cast<DWORD>(jpeg.size()));
    Frame([&] { Blit(tex, 10, 10, 8, 8); });
    EXPECT_TRUE(pixel_test::Near(Pixel(14, 14), 0xFF2080C0, 3)) << std::hex << Pixel(14, 14);
    // The 4 x 4 draw covers one DXT1 block; pixels (12, 10) and (12, 12) sample column 2 in its
    // rows 0 and 2.
    const Bytes dxt = Dxt1();
    const HTEXTURE dxtTex =
        oak->Texture_Load(reinterpret_cast<const char*>(dxt.data()), static_cast<DWORD>(dxt.size()));
    Frame([&] { Blit(dxtTex, 10, 10, 4, 4); });
    EXPECT_EQ(Pixel(12, 10), 0xFFFF0000u);
    EXPECT_EQ(Pixel(12, 12), 0xFF0000FFu);
}

// A 3 x 5 image is stored on a 4 x 8 surface, the next powers of two; the true argument asks for
// the image size, the default for the surface size.
TEST_F(TexturePixelTest, LoadedImagesGetPowerOfTwoSurfacesAndKeepTheirSize)
{
    platform::Image image;
    image.width = 3;
    image.height = 5;
    image.pixels.assign(15, 0xFF00FF00);
    const Bytes png = Png(image);
    const std::string path = TempPath("odd.png");
    test_support::WriteFile(path, std::string(png.begin(), png.end()));
    const HTEXTURE tex = oak->Texture_Load(path.c_str());
    std::filesystem::remove(path);
    ASSERT_NE(tex, 0u) << Log();
    EXPECT_EQ(oak->Texture_GetWidth(tex, true), 3);
    EXPECT_EQ(oak->Texture_GetHeight(tex, true), 5);
    EXPECT_EQ(oak->Texture_GetWidth(tex), 4);
    EXPECT_EQ(oak->Texture_GetHeight(tex), 8);
    // The padding is transparent.
    Frame([&] { Blit(tex, 0, 0, 4, 8); });
    EXPECT_EQ(Pixel(2, 4), 0xFF00FF00u);
    EXPECT_EQ(Pixel(3, 4), kBackground);
    EXPECT_EQ(Pixel(2, 5), kBackground);
}

// A PNG cut in half and 40 bytes of 0x33 both yield handle 0 with the same generic error message,
// while the log keeps the decoder's own reason for each.
TEST_F(TexturePixelTest, BrokenImagesFailWithALogLineAndNoTexture)
{
    const platform::Image sample = Sample();
    const Bytes png = Png(sample);
    const Bytes cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    const Bytes junk(40, 0x33);
    for (const Bytes* data : {&cut, &junk})
    {
        EXPECT_EQ(oak->Texture_Load(reinterpret_cast<const char*>(data->data()), static_cast<DWORD>(data->size())), 0u);
        EXPECT_STREQ(oak->System_GetErrorMessage(), "Can't create texture");
    }
    EXPECT_NE(Log().find("Failed to decode PNG image"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Failed to decode image: unknown format"), std::string::npos);
    EXPECT_EQ(oak->Texture_Load(TempPath("missing.png").c_str()), 0u);
}

TEST_F(TexturePixelTest, LockedRegionsWriteWithTheSurfacePitch)
{
    const HTEXTURE tex = MakeTexture(8, 4, [](int, int) { return 0xFF000080u; });
    const int pitch = oak->Texture_GetWidth(tex);
    // The region starts at texel (2, 1) and spans 3 x 2, with the surface width (8 here) as pitch:
    // region[y * pitch + x] is texel (2 + x, 1 + y), so rows advance by 8, not by 3.
    DWORD* region = oak->Texture_Lock(tex, false, 2, 1, 3, 2);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region[0], 0xFF000080u); // the lock reads the current texels
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            region[y * pitch + x] = 0xFFFFFF00;
    oak->Texture_Unlock(tex);
    // A read-only lock changes nothing.
    DWORD* all = oak->Texture_Lock(tex, true);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all[1 * pitch + 2], 0xFFFFFF00u);
    // This write goes through a read-only lock, so the draw below still finds the old colour at
    // (0, 0).
    all[0] = 0xFFFFFFFF;
    oak->Texture_Unlock(tex);
    Frame([&] { Blit(tex, 0, 0, 8, 4); });
    EXPECT_EQ(Pixel(0, 0), 0xFF000080u);
    // The written region covers x 2 to 4 and y 1 to 2; (5, 2) and (2, 3) lie just past its right
    // and bottom edges.
    EXPECT_EQ(Pixel(2, 1), 0xFFFFFF00u);
    EXPECT_EQ(Pixel(4, 2), 0xFFFFFF00u);
    EXPECT_EQ(Pixel(5, 2), 0xFF000080u);
    EXPECT_EQ(Pixel(2, 3), 0xFF000080u);
    oak->Texture_Free(tex);
}

TEST_F(TexturePixelTest, RenderTargetWithDepthDrawsAndIsShownOnTheScreen)
{
    const HTARGET target = oak->Target_Create(32, 32, true);
    ASSERT_NE(target, 0u);
    const HTEXTURE texture = oak->Target_GetTexture(target);
    EXPECT_EQ(oak->Texture_GetWidth(texture), 32);
    ASSERT_TRUE(oak->Gfx_BeginScene(target));
    oak->Gfx_Clear(0xFF000000);
    // The nearer green quad wins although the red one comes later; depth writes need BLEND_ZWRITE.
    oakQuad quad;
    for (int pass = 0; pass < 2; ++pass)
    {
        const float z = pass == 0 ? 0.2f : 0.7f;
        const DWORD color = pass == 0 ? 0xFF00FF00 : 0xFFFF0000;
        const float xs[4] = {0, 32, 32, 0};
        const float ys[4] = {0, 0, 32, 32};
        for (int i = 0; i < 4; ++i)
        {
            quad.v[i].x = xs[i];
            quad.v[i].y = ys[i];
            quad.v[i].z = z;
            quad.v[i].col = color;
        }
        quad.tex = 0;
        quad.blend = BLEND_DEFAULT_Z;
        oak->Gfx_RenderQuad(&quad);
    }
    oak->Gfx_EndScene();
    // The target's texture is drawn at (100, 100); (110, 110) falls inside it and (99, 99) just
    // outside.
    Frame([&] { Blit(texture, 100, 100, 32, 32); });
    EXPECT_EQ(Pixel(110, 110), 0xFF00FF00u);
    EXPECT_EQ(Pixel(99, 99), kBackground);
    oak->Target_Free(target);
}

TEST_F(TexturePixelTest, SnapshotSavesTheBackBufferAsBmp)
{
    Frame(
        [&]
        {
            oakQuad quad;
            const float xs[4] = {0, 10, 10, 0};
            const float ys[4] = {0, 0, 10, 10};
            for (int i = 0; i < 4; ++i)
            {
                quad.v[i].x = xs[i];
                quad.v[i].y = ys[i];
                quad.v[i].col = 0xFF3366CC;
            }
            quad.blend = BLEND_DEFAULT;
            oak->Gfx_RenderQuad(&quad);
        });
    const std::string path = TempPath("shot.bmp");
    oak->System_Snapshot(path.c_str());
    const std::string file = test_support::ReadFile(path);
    std::filesystem::remove(path);
    platform::Image image;
    std::string error;
    ASSERT_TRUE(platform::DecodeImage(file.data(), file.size(), image, error)) << error;
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight);
    // Pixels are row-major, so (5, 5) is index 5 * kWidth + 5, inside the 10 x 10 quad, and (20,
    // 20) lies outside it.
    EXPECT_EQ(image.pixels[5 * kWidth + 5], 0xFF3366CCu);
    EXPECT_EQ(image.pixels[20 * kWidth + 20], kBackground);
}

using TextureBeforeStartTest = engine_test::EngineTest;

// Uses the plain engine fixture, so no graphics device exists yet. A missing file fails while
// reading, with the path in both the error message and the log. A present PNG is read but fails at
// texture creation.
TEST_F(TextureBeforeStartTest, LoadingBeforeTheDeviceExistsStillReadsTheFile)
{
    const std::string missing = Path("missing.png");
    EXPECT_EQ(oak->Texture_Load(missing.c_str()), 0u);
    EXPECT_EQ(oak->System_GetErrorMessage(), "Can't load resource: " + missing);
    EXPECT_NE(engine_test::ReadFile(logPath).find("Can't load resource: " + missing), std::string::npos);

    const Bytes png = Png(Sample());
    engine_test::WriteFile(Path("present.png"), std::string(png.begin(), png.end()));
    EXPECT_EQ(oak->Texture_Load(Path("present.png").c_str()), 0u);
    EXPECT_STREQ(oak->System_GetErrorMessage(), "Can't create texture");
}

} // namespace
