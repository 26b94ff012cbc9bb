#pragma once

#include "engine/OAK.h"
#include "platform/GraphicsDevice.h"
#include "platform/gl/GLDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "tests/support/TestPaths.h"

// Pixel tests of the engine's drawing helpers on the real OpenGL device, headless: each test draws one frame
// into the back buffer and reads pixels back. Texture filtering is off, so texels land on pixels exactly.

namespace pixel_test
{

//! A fixture file beside the tests.
inline std::string Fixture(const std::string& name)
{
    return TestFixture("engine", name);
}

class oakPixelTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 256;
    static constexpr DWORD kBackground = 0xFF000000;

    // One engine serves every test of a suite: starting the window and the GL context is the slow part.
    static void SetUpTestSuite()
    {
        platform::SetGraphicsDeviceFactory(
            []
            {
                auto device = std::make_unique<platform::GLDevice>();
                s_device = device.get();
                return std::unique_ptr<platform::GraphicsDevice>(std::move(device));
            });
        s_logPath =
            (std::filesystem::temp_directory_path() /
             ("oak_pixel_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".log"))
                .string();
        s_oak = oakCreate(OAK_VERSION);
        s_oak->System_SetState(OAK_LOGFILE, s_logPath.c_str());
        s_oak->System_SetState(OAK_WINDOWED, true);
        s_oak->System_SetState(OAK_USESOUND, false);
        s_oak->System_SetState(OAK_SCREENWIDTH, kWidth);
        s_oak->System_SetState(OAK_SCREENHEIGHT, kHeight);
        s_oak->System_SetState(OAK_TEXTUREFILTER, false);
        s_started = s_oak->System_Initiate();
    }

    static void TearDownTestSuite()
    {
        s_oak->System_Shutdown();
        s_oak->Release();
        s_oak = nullptr;
        s_device = nullptr;
        platform::SetGraphicsDeviceFactory(nullptr);
        std::filesystem::remove(s_logPath);
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_started) << s_oak->System_GetErrorMessage();
        oak = s_oak;
    }

    //! Clears the back buffer, runs draw inside one scene and leaves the frame for Pixel to read.
    void Frame(const std::function<void()>& draw)
    {
        ASSERT_TRUE(oak->Gfx_BeginScene());
        oak->Gfx_Clear(kBackground);
        draw();
        oak->Gfx_EndScene();
    }

    DWORD Pixel(int x, int y) const
    {
        std::uint32_t argb = 0;
        EXPECT_TRUE(s_device->ReadTarget(0, x, y, 1, 1, &argb, 1));
        return argb;
    }

    //! The pixels of a rectangle, row by row.
    std::vector<DWORD> Pixels(int x, int y, int w, int h) const
    {
        std::vector<DWORD> argb(static_cast<std::size_t>(w * h));
        EXPECT_TRUE(s_device->ReadTarget(0, x, y, w, h, argb.data(), w));
        return argb;
    }

    //! A texture of w x h texels from colour(x, y), made with Texture_Create and written through a lock.
    HTEXTURE MakeTexture(int w, int h, const std::function<DWORD(int, int)>& colour)
    {
        const HTEXTURE tex = oak->Texture_Create(w, h);
        EXPECT_NE(tex, 0u);
        const int pitch = oak->Texture_GetWidth(tex);
        DWORD* texels = oak->Texture_Lock(tex, false);
        EXPECT_NE(texels, nullptr);
        if (texels == nullptr)
            return tex;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                texels[y * pitch + x] = colour(x, y);
        oak->Texture_Unlock(tex);
        return tex;
    }

    std::string Log() const
    {
        std::ifstream in(s_logPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    OAK* oak = nullptr;

private:
    static inline OAK* s_oak = nullptr;
    static inline platform::GraphicsDevice* s_device = nullptr; //!< owned by the engine
    static inline bool s_started = false;
    static inline std::string s_logPath;
};

//! True when both colours match within tol per channel.
inline bool Near(DWORD a, DWORD b, int tol = 2)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (ca - cb > tol || cb - ca > tol)
            return false;
    }
    return true;
}

} // namespace pixel_test
