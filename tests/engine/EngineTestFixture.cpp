/*
 * Routes the engine's callbacks, which are plain function pointers, to std::function hooks kept in
 * one process-wide Hooks value, and sets up and tears down each engine test. SetUp resets the
 * hooks, installs the fake platform and a null graphics device factory, makes a fresh folder for
 * the log, and creates the engine with logging there and sound off. TearDown releases the engine,
 * checks that no reference is left, then undoes each setting. Initiate installs the frame and
 * render hooks, and RunFrames drives System_Start through the frame hook.
 */
#include "tests/engine/EngineTestFixture.h"

#include "platform/Paths.h"
#include "tests/support/TestFiles.h"

#include <chrono>
#include <memory>

namespace engine_test
{

namespace
{

// An empty hook counts as returning false, so an unset std::function is never called.
bool CallHook(const std::function<bool()>& hook)
{
    return hook ? hook() : false;
}

} // namespace

Hooks& CurrentHooks()
{
    // A function-local static built on first use and shared by every test in the process, which is
    // why SetUp and TearDown both reset it.
    static Hooks hooks;
    return hooks;
}

bool FrameHook()
{
    return CallHook(CurrentHooks().frame);
}

bool RenderHook()
{
    return CallHook(CurrentHooks().render);
}

bool FocusLostHook()
{
    return CallHook(CurrentHooks().focusLost);
}

bool FocusGainHook()
{
    return CallHook(CurrentHooks().focusGain);
}

bool ExitHook()
{
    return CallHook(CurrentHooks().exit);
}

bool BeforeToggleHook()
{
    return CallHook(CurrentHooks().beforeToggle);
}

bool AfterToggleHook()
{
    return CallHook(CurrentHooks().afterToggle);
}

void EngineTest::SetUp()
{
    // Clears hooks first so no callback from an earlier test can run in this one.
    CurrentHooks() = Hooks();
    platform::SetPlatform(&fake);
    platform::SetGraphicsDeviceFactory([] { return std::make_unique<NullGraphicsDevice>(); });
    dir = test_support::CurrentTestFolder(
        "oak_engine_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "_");
    // Removes anything already at that path, so the test starts with an empty folder.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    logPath = (dir / "app.log").string();
    oak = oakCreate(OAK_VERSION);
    ASSERT_NE(oak, nullptr);
    // The log path is set before Initiate, so the startup lines reach the file that tests read
    // back.
    oak->System_SetState(OAK_LOGFILE, logPath.c_str());
    oak->System_SetState(OAK_USESOUND, false);
}

void EngineTest::TearDown()
{
    oak->Release();
    // Release comes first; a non-null interface after it means some test still holds the engine.
    ASSERT_EQ(OAK_Impl::Interface(), nullptr) << "a test kept a reference";
    platform::SetGraphicsDeviceFactory(nullptr);
    platform::SetPlatform(nullptr);
    CurrentHooks() = Hooks();
    platform::SetExecutableFolder("");
    std::filesystem::remove_all(dir);
}

void EngineTest::Initiate()
{
    oak->System_SetState(OAK_WINDOWED, true);
    oak->System_SetState(OAK_FRAMEFUNC, &FrameHook);
    oak->System_SetState(OAK_RENDERFUNC, &RenderHook);
    ASSERT_TRUE(oak->System_Initiate()) << oak->System_GetErrorMessage();
}

// For example, frames = 3 calls perFrame(0), (1) and (2), and the hook returns true on its third
// call. count lives on this function's stack and the lambda captures it by reference.
void EngineTest::RunFrames(int frames, const std::function<void(int)>& perFrame)
{
    int count = 0;
    CurrentHooks().frame = [&]
    {
        if (perFrame)
            perFrame(count);
        return ++count >= frames;
    };
    EXPECT_TRUE(oak->System_Start());
}

} // namespace engine_test
