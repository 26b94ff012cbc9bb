/*
 * Runs one engine per test suite on a real GL device and gives each test helpers to draw a frame
 * and read back pixels and texels. SetUpTestSuite installs a device factory that keeps a raw
 * pointer to the device it makes. It then creates, configures and starts the engine with a log
 * file named by process id. TearDownTestSuite shuts the engine down, clears the factory and
 * deletes the log. SetUp fails every test when startup failed, and Pixel and Pixels read target 0
 * through the device directly rather than through the engine.
 */
#include "tests/engine/oakPixelTest.h"

#include "platform/gl/GLDevice.h"
#include "tests/support/TestFiles.h"

#include <cstdint>
#include <filesystem>
#include <memory>

#include <unistd.h>

namespace pixel_test
{

OAK* oakPixelTest::s_oak = nullptr;
platform::GraphicsDevice* oakPixelTest::s_device = nullptr;
bool oakPixelTest::s_started = false;
std::string oakPixelTest::s_logPath;

void oakPixelTest::SetUpTestSuite()
{
    // The lambda keeps a raw pointer before handing ownership on, so the read helpers can reach
    // the back buffer later.
    platform::SetGraphicsDeviceFactory(
        []
        {
            auto device = std::make_unique<platform::GLDevice>();
            s_device = device.get();
            return std::unique_ptr<platform::GraphicsDevice>(std::move(device));
        });
    // One suite at a time per process runs the engine.
    s_logPath =
        (std::filesystem::temp_directory_path() / ("oak_pixel_" + std::to_string(::getpid()) + ".log")).string();
    s_oak = oakCreate(OAK_VERSION);
    // The log file is set before System_Initiate, so startup messages land in the file that Log
    // reads.
    s_oak->System_SetState(OAK_LOGFILE, s_logPath.c_str());
    s_oak->System_SetState(OAK_WINDOWED, true);
    s_oak->System_SetState(OAK_USESOUND, false);
    s_oak->System_SetState(OAK_SCREENWIDTH, kWidth);
    s_oak->System_SetState(OAK_SCREENHEIGHT, kHeight);
    s_oak->System_SetState(OAK_TEXTUREFILTER, false);
    // The result is only stored, because suite setup cannot fail a test; SetUp asserts it for each
    // test and prints the engine's error.
    s_started = s_oak->System_Initiate();
}

void oakPixelTest::TearDownTestSuite()
{
    s_oak->System_Shutdown();
    s_oak->Release();
    s_oak = nullptr;
    s_device = nullptr;
    platform::SetGraphicsDeviceFactory(nullptr);
    std::filesystem::remove(s_logPath);
}

void oakPixelTest::SetUp()
{
    ASSERT_TRUE(s_started) << s_oak->System_GetErrorMessage();
    oak = s_oak;
}

void oakPixelTest::Frame(const std::function<void()>& draw)
{
    // An ASSERT in a helper only returns from Frame, so the calling test keeps running after a
    // failed BeginScene.
    ASSERT_TRUE(oak->Gfx_BeginScene());
    oak->Gfx_Clear(kBackground);
    draw();
    oak->Gfx_EndScene();
}

DWORD oakPixelTest::Pixel(int x, int y) const
{
    std::uint32_t argb = 0;
    // argb starts at 0, so a failed read shows as 0 next to the EXPECT failure.
    EXPECT_TRUE(s_device->ReadTarget(0, x, y, 1, 1, &argb, 1));
    return argb;
}

std::vector<DWORD> oakPixelTest::Pixels(int x, int y, int w, int h) const
{
    // The buffer is row-major with w passed as its row length, so pixel (x + i, y + j) lands at
    // index j * w + i.
    std::vector<DWORD> argb(static_cast<std::size_t>(w * h));
    EXPECT_TRUE(s_device->ReadTarget(0, x, y, w, h, argb.data(), w));
    return argb;
}

HTEXTURE oakPixelTest::MakeTexture(int w, int h, const std::function<DWORD(int, int)>& colour)
{
    const HTEXTURE tex = oak->Texture_Create(w, h);
    EXPECT_NE(tex, 0u);
    // The rows are written with the engine's reported width as the pitch, which can differ from
    // the requested w.
    const int pitch = oak->Texture_GetWidth(tex);
    DWORD* texels = oak->Texture_Lock(tex, false);
    EXPECT_NE(texels, nullptr);
    // The handle is still returned on a failed lock, so the caller can free it.
    if (texels == nullptr)
        return tex;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texels[y * pitch + x] = colour(x, y);
    oak->Texture_Unlock(tex);
    return tex;
}

std::string oakPixelTest::Log() const
{
    return test_support::ReadFile(s_logPath);
}

DWORD oakPixelTest::Texel(HTEXTURE texture, int x, int y)
{
    const DWORD* texels = oak->Texture_Lock(texture, true);
    EXPECT_NE(texels, nullptr);
    if (texels == nullptr)
        return 0;
    // This indexes with the same width-as-pitch rule that MakeTexture writes with.
    const DWORD texel = texels[y * oak->Texture_GetWidth(texture, false) + x];
    oak->Texture_Unlock(texture);
    return texel;
}

} // namespace pixel_test
