#pragma once

#include "engine/OAK.h"
#include "platform/GraphicsDevice.h"
#include "tests/support/Colours.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    //! Clears the back buffer, runs draw inside one scene and leaves the frame for Pixel to read.
    void Frame(const std::function<void()>& draw);
    DWORD Pixel(int x, int y) const;
    //! The pixels of a rectangle, row by row.
    std::vector<DWORD> Pixels(int x, int y, int w, int h) const;
    //! A texture of w x h texels from colour(x, y), made with Texture_Create and written through a lock.
    HTEXTURE MakeTexture(int w, int h, const std::function<DWORD(int, int)>& colour);
    //! The texel (x, y) of a texture, read through a lock.
    DWORD Texel(HTEXTURE texture, int x, int y);
    std::string Log() const;

    OAK* oak = nullptr;

private:
    static OAK* s_oak;
    static platform::GraphicsDevice* s_device; //!< owned by the engine
    static bool s_started;
    static std::string s_logPath;
};

using test_support::Near;

} // namespace pixel_test
