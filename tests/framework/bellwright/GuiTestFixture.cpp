/*
 * Provides the GUI test fixture over an engine, device and platform that all tests in the process
 * share. SetUp creates the engine once, then points its frame and render callbacks at static
 * functions that reach the running test through s_current. Frame runs one engine start, in which
 * the frame callback updates the entity manager once and the render callback clears and draws.
 * Click and Type inject events and run a frame for each. Pixel and LitPixels read the render
 * target back, and Log reads this test's log file.
 */
#include "tests/framework/bellwright/GuiTestFixture.h"

#include "platform/gl/GLDevice.h"
#include "tests/support/SharedTestEngine.h"
#include "tests/support/TestFiles.h"

#include <fstream>

#include <unistd.h>

namespace gui_test
{

using testing_support::SharedTestEngine;

void WriteSolidTga(const std::string& path, int width, int height, DWORD colour)
{
    // After the fixed header bytes, width and height are each written low byte first, followed by
    // the pixel depth and descriptor.
    std::vector<unsigned char> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    bytes.push_back(static_cast<unsigned char>(width & 0xFF));
    bytes.push_back(static_cast<unsigned char>(width >> 8));
    bytes.push_back(static_cast<unsigned char>(height & 0xFF));
    bytes.push_back(static_cast<unsigned char>(height >> 8));
    bytes.push_back(32);
    bytes.push_back(0x28); // 8 alpha bits, first row at the top
    // Each pixel is written blue, green, red, alpha.
    for (int i = 0; i < width * height; ++i)
    {
        bytes.push_back(static_cast<unsigned char>(GETB(colour)));
        bytes.push_back(static_cast<unsigned char>(GETG(colour)));
        bytes.push_back(static_cast<unsigned char>(GETR(colour)));
        bytes.push_back(static_cast<unsigned char>(GETA(colour)));
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

CInjectingPlatform& GuiTest::Platform()
{
    return testing_support::SharedTestPlatform();
}

platform::GraphicsDevice* GuiTest::Device()
{
    return SharedTestEngine().device;
}

void GuiTest::SetUp()
{
    // Each test logs to its own HTML file, which TearDown deletes.
    m_logPath = test_support::CurrentTestFolder("oak_gui_").string() + ".html";
    CGameLog::Instance()->SetMachineDescriber([] { return SMachineDescription(); });
    CGameLog::Instance()->SetFileName(m_logPath.string());
    CGameLog::Instance()->Start();

    platform::SetPlatform(&Platform());
    testing_support::SSharedTestEngine& engine = SharedTestEngine();
    // The engine is created once per process and kept for later tests. Only the callbacks and the
    // manager are set per test.
    if (!engine.oak)
    {
        platform::SetGraphicsDeviceFactory(
            [&engine]
            {
                auto device = std::make_unique<platform::GLDevice>();
                // Records the device the factory creates, so Device, Pixel and LitPixels can read
                // from it.
                engine.device = device.get();
                return std::unique_ptr<platform::GraphicsDevice>(std::move(device));
            });
        engine.oak = oakCreate(OAK_VERSION);
        engine.logPath =
            (std::filesystem::temp_directory_path() / ("oak_gui_engine_" + std::to_string(::getpid()) + ".log"))
                .string();
        engine.oak->System_SetState(OAK_LOGFILE, engine.logPath.c_str());
        engine.oak->System_SetState(OAK_WINDOWED, true);
        engine.oak->System_SetState(OAK_USESOUND, false);
        engine.oak->System_SetState(OAK_SCREENWIDTH, kWidth);
        engine.oak->System_SetState(OAK_SCREENHEIGHT, kHeight);
        engine.oak->System_SetState(OAK_TEXTUREFILTER, false);
        engine.oak->System_SetState(OAK_DONTSUSPEND, true);
        ASSERT_TRUE(engine.oak->System_Initiate()) << engine.oak->System_GetErrorMessage();
    }
    oak = engine.oak;
    oak->System_SetState(OAK_FRAMEFUNC, &GuiTest::FrameFunction);
    oak->System_SetState(OAK_RENDERFUNC, &GuiTest::RenderFunction);
    manager = std::make_unique<TarnFramework::CEntityManager>();
    TarnFramework::EngineServices()->entityManager = manager.get();
    // The static callbacks find this test through s_current.
    s_current = this;
    // Start from a released mouse at the origin.
    Inject({MouseMove(0, 0)});
    Frame();
}

void GuiTest::TearDown()
{
    // The manager is destroyed before the service pointer and s_current are cleared.
    manager.reset();
    TarnFramework::EngineServices()->entityManager = nullptr;
    s_current = nullptr;
    platform::SetPlatform(nullptr);
    CGameLog::Instance()->SetFileName("");
    std::filesystem::remove(m_logPath);
}

bool GuiTest::FrameFunction()
{
    GuiTest* test = s_current;
    // The first call in a Frame updates and returns false. Later calls in the same Frame, or calls
    // with no test, return true without updating, so each Frame runs the update once.
    if (test == nullptr || test->m_frameDone)
        return true;
    test->m_frameDone = true;
    test->manager->Update(test->oak->Timer_GetDelta());
    if (test->afterUpdate)
        test->afterUpdate();
    return false;
}

bool GuiTest::RenderFunction()
{
    GuiTest* test = s_current;
    if (test == nullptr)
        return false;
    test->oak->Gfx_BeginScene();
    // Clearing with kBackground is what LitPixels compares against.
    test->oak->Gfx_Clear(kBackground);
    test->manager->Render();
    if (test->afterRender)
        test->afterRender();
    test->oak->Gfx_EndScene();
    return false;
}

void GuiTest::Frame()
{
    m_frameDone = false;
    // Re-installs the shared platform before each engine start.
    platform::SetPlatform(&Platform());
    oak->System_Start();
}

void GuiTest::Click(float x, float y)
{
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    Inject({MouseMove(ix, iy)});
    Frame();
    Inject({ButtonDown(1, ix, iy)});
    Frame();
    Inject({ButtonUp(1, ix, iy)});
    Frame();
}

void GuiTest::Type(const std::string& text)
{
    for (const char c : text)
    {
        // Letters, digits and the blank on their own keys; punctuation on one key that means nothing else.
        int key = 0xDE;
        if (c >= 'a' && c <= 'z')
            key = c - 'a' + 'A';
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ')
            key = c;
        // Each character is a key-down and key-up pair, handled in one frame.
        Inject({KeyDown(key, static_cast<unsigned char>(c)), KeyUp(key)});
        Frame();
    }
}

DWORD GuiTest::Pixel(int x, int y) const
{
    std::uint32_t argb = 0;
    EXPECT_TRUE(SharedTestEngine().device->ReadTarget(0, x, y, 1, 1, &argb, 1));
    return argb;
}

int GuiTest::LitPixels(int x, int y, int w, int h) const
{
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(w * h));
    EXPECT_TRUE(SharedTestEngine().device->ReadTarget(0, x, y, w, h, argb.data(), w));
    int lit = 0;
    for (const std::uint32_t pixel : argb)
    {
        // Counts pixels whose RGB differs from the background and ignores alpha.
        if ((pixel & 0x00FFFFFF) != (kBackground & 0x00FFFFFF))
            ++lit;
    }
    return lit;
}

std::string GuiTest::Log() const
{
    return test_support::ReadFile(m_logPath);
}

} // namespace gui_test
