#pragma once

#include "tests/support/InjectingPlatform.h"
#include "framework/services/CResourceManager.h"
#include "engine/OAK.h"
#include "platform/GraphicsDevice.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The engine that the GUI tests of one test program share: the first test that needs it starts it (on the GL
// device, headless, with injected input), and it is shut down after the last test, or earlier by a test that
// runs the whole game and so needs the process's engine for itself (see GameDriver).

namespace testing_support
{

struct SSharedTestEngine
{
    platform::GraphicsDevice* device = nullptr; //!< owned by the engine
    OAK* oak = nullptr;                         //!< the shared reference; null while no engine runs
    std::string logPath;                        //!< the engine's log, removed when the engine is shut down
};

inline SSharedTestEngine& SharedTestEngine()
{
    static SSharedTestEngine engine;
    return engine;
}

//! The platform of the shared engine: SDL's, with the input the tests inject.
inline CInjectingPlatform& SharedTestPlatform()
{
    static CInjectingPlatform platform(platform::GetPlatform());
    return platform;
}

//! Shuts the shared engine down (the fonts and textures cached for it go first); the next test that needs it
//! starts it again. Nothing when it does not run.
inline void ReleaseSharedTestEngine()
{
    SSharedTestEngine& engine = SharedTestEngine();
    if (!engine.oak)
        return;
    Bellwright::CResourceManager::Instance()->ReleaseAll();
    platform::SetPlatform(&SharedTestPlatform());
    engine.oak->System_Shutdown();
    engine.oak->Release();
    engine.oak = nullptr;
    engine.device = nullptr;
    platform::SetPlatform(nullptr);
    platform::SetGraphicsDeviceFactory(nullptr);
    std::error_code ignored;
    std::filesystem::remove(engine.logPath, ignored);
    engine.logPath.clear();
}

class CSharedTestEngineEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { ReleaseSharedTestEngine(); }
};

inline ::testing::Environment* const g_sharedTestEngineEnvironment =
    ::testing::AddGlobalTestEnvironment(new CSharedTestEngineEnvironment);

} // namespace testing_support
