#pragma once

#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"

#include "engine/OAK.h"
#include "platform/GraphicsDevice.h"
#include "platform/Platform.h"
#include "tests/support/InjectingPlatform.h"
#include "framework/services/CResourceManager.h"
#include "tests/support/Colours.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// GUI tests run the real engine on the OpenGL device, headless, with input injected: the platform below
// forwards the window, context and clock to SDL and hands the engine the messages a test queues. Each call of
// Frame runs one pass of the engine's loop: the queued messages of one batch, the frame (the entity manager's
// update) and the drawing, which Pixel then reads back.

namespace gui_test
{

using testing_support::ButtonDown;
using testing_support::ButtonUp;
using testing_support::CInjectingPlatform;
using testing_support::KeyDown;
using testing_support::KeyUp;
using testing_support::MouseMove;

//! The engine (one per process, on the GL device), a fresh entity manager per test, the game log in a
//! temporary file.
class GuiTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    static constexpr DWORD kBackground = 0xFF000000;

    void SetUp() override;
    void TearDown() override;

    //! Queues a batch for the next pass of the engine's loop.
    void Inject(std::vector<platform::Message> batch) { Platform().Queue(std::move(batch)); }
    //! One pass: the next queued batch (if any), the entity manager's update and the drawing.
    void Frame();
    //! A press and release of the left button at (x, y) over three frames (move, down, up).
    void Click(float x, float y);
    //! Types the text, one character per frame.
    void Type(const std::string& text);

    DWORD Pixel(int x, int y) const;
    //! The number of pixels in the rectangle that differ from the background.
    int LitPixels(int x, int y, int w, int h) const;
    std::string Log() const;

    static CInjectingPlatform& Platform();
    static platform::GraphicsDevice* Device();

    OAK* oak = nullptr;
    std::unique_ptr<TarnFramework::CEntityManager> manager;
    //! Runs inside the frame after the entity manager's update.
    std::function<void()> afterUpdate;
    //! Runs inside the drawing after the entities.
    std::function<void()> afterRender;

private:
    static bool FrameFunction();
    static bool RenderFunction();

    std::filesystem::path m_logPath;
    bool m_frameDone = false;
    static inline GuiTest* s_current = nullptr;
};

using test_support::Near;

//! Writes an uncompressed 32-bit TGA image of width x height texels, all of colour (ARGB).
void WriteSolidTga(const std::string& path, int width, int height, DWORD colour);

} // namespace gui_test
