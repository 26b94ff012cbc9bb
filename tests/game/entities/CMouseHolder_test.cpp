/*
 * Tests the mouse holder singleton on a fake platform. HolderEngine is an engine with a 64 × 64
 * screen whose Update calls the perFrame callback with the frame index. It asks to quit once
 * frames reaches lastFrame. RunFrames sets both fields and then blocks in Run, so every check
 * inside a callback happens during a real engine frame. SetUp installs the fake platform and a
 * null graphics device before it initialises the engine. TearDown releases the script global and
 * then the engine before it uninstalls the platform.
 */
#include "game/entities/CMouseHolder.h"

#include "framework/tarn/CEngine.h"
#include "framework/tarn/CEntityManager.h"
#include "framework/services/ScriptBinding.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/framework/tarn/EngineOwnerTestSupport.h"
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace
{

using Bellwright::CScriptManager;

//! An engine owner on the fake platform that runs perFrame after each frame's entity update.
class HolderEngine : public TarnFramework::CEngine
{
public:
    explicit HolderEngine(const std::string& saveFolder)
    {
        m_saveDataPath = saveFolder;
        m_screenWidth = 64.0f;
        m_screenHeight = 64.0f;
    }

    bool Update(float) override
    {
        perFrame(frames);
        // The quit flag is set on the frame whose count reaches lastFrame, so Run performs exactly
        // that many Update calls when frames starts at 0.
        m_quit = ++frames == lastFrame;
        return false;
    }

    std::function<void(int)> perFrame = [](int) {};
    int frames = 0;
    int lastFrame = 0;
};

class MouseHolderTest : public engine_owner_test::EngineOwnerTest
{
protected:
    void SetUp() override
    {
        EngineOwnerTest::SetUp();
        // The platform and the device factory must be in place before the engine is built and
        // initialised, because Initialize uses them.
        platform::SetPlatform(&fake);
        platform::SetGraphicsDeviceFactory([] { return std::make_unique<engine_test::NullGraphicsDevice>(); });
        engine = std::make_unique<HolderEngine>(save);
        ASSERT_TRUE(engine->Initialize());
        // Frames go on while the window is inactive, so the holder can be moved then.
        engine->GetOAK()->System_SetState(OAK_DONTSUSPEND, true);
    }

    void TearDown() override
    {
        // The global is dropped first, so the script host holds no holder once the engine that
        // owns it is gone.
        CScriptManager::Instance()->RunString("MouseHolder = nil");
        engine.reset();
        // The platform is cleared only after the engine is destroyed, because the engine shuts
        // down through it.
        platform::SetPlatform(nullptr);
        EngineOwnerTest::TearDown();
    }

    void RunFrames(int count, std::function<void(int)> perFrame)
    {
        engine->perFrame = std::move(perFrame);
        engine->lastFrame = count;
        engine->Run();
    }

    testing_support::FakePlatform fake;
    std::unique_ptr<HolderEngine> engine;
};

TEST_F(MouseHolderTest, OneHolderRegisteredOnceAndNeverDrawn)
{
    CMouseHolder* holder = CMouseHolder::Create();
    // A second Create returns the same holder instead of making a new one.
    EXPECT_EQ(CMouseHolder::Create(), holder);
    engine->GetEntityManager()->Update(0.0f);
    const std::vector<TarnFramework::CEntity*>& entities = engine->GetEntityManager()->GetEntities();
    // The holder is registered exactly once, even though Create was called twice.
    EXPECT_EQ(std::count(entities.begin(), entities.end(), holder), 1);
    // It is invisible and never placed in the render list.
    EXPECT_FALSE(holder->IsVisible());
    const std::vector<TarnFramework::CEntity*>& drawn = engine->GetEntityManager()->GetRenderList();
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), holder), drawn.end());
}

TEST_F(MouseHolderTest, FollowsTheMouseWithoutMovingIt)
{
    CMouseHolder* holder = CMouseHolder::Create();
    std::vector<Bellwright::Point> seen;
    // The move is pushed during frame 0, and the assertion below expects it in the position
    // sampled at frame 2.
    RunFrames(3,
              [&](int frame)
              {
                  seen.push_back(holder->GetPosition());
                  if (frame == 0)
                      fake.PushMouseMove(30, 40);
              });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], Bellwright::Point(30.0f, 40.0f));
    // The fake records every mouse move the engine asks for, so an empty list shows the holder
    // only read the position.
    EXPECT_TRUE(fake.mouseMoves.empty()) << "following the mouse must not move it";
}

TEST_F(MouseHolderTest, MovingTheHolderMovesTheMouseOnlyWhileTheWindowIsActive)
{
    // Exposes the holder to Lua so the script can move it.
    CScriptManager::Instance()->SetGlobal("MouseHolder", CMouseHolder::Create());
    std::vector<std::pair<float, float>> engineMouse;
    std::vector<std::pair<int, int>> movesWhenActive;
    std::vector<std::pair<int, int>> movesWhenInactive;
    RunFrames(4,
              [&](int frame)
              {
                  if (frame == 0)
                  {
                      // While the window is active, moving the holder asks the platform for
                      // exactly one mouse move to (20, 25). The window is then made inactive.
                      CScriptManager::Instance()->RunString("MouseHolder:SetXY(20, 25)");
                      movesWhenActive = fake.mouseMoves;
                      fake.PushActivate(false);
                  }
                  if (frame == 1)
                  {
                      fake.mouseMoves.clear();
                      // While the window is inactive, SetX and SetY still change the engine's
                      // mouse for that frame but send no move to the platform.
                      CScriptManager::Instance()->RunString("MouseHolder:SetX(50) MouseHolder:SetY(60)");
                      movesWhenInactive = fake.mouseMoves;
                  }
                  engineMouse.emplace_back(engine->GetMouseX(), engine->GetMouseY());
              });
    ASSERT_EQ(engineMouse.size(), 4u);
    EXPECT_EQ(engineMouse[0], std::make_pair(20.0f, 25.0f)) << "the same frame sees the new position";
    EXPECT_EQ(engineMouse[1], std::make_pair(50.0f, 60.0f));
    EXPECT_EQ(movesWhenActive, (std::vector<std::pair<int, int>>{{20, 25}}));
    EXPECT_TRUE(movesWhenInactive.empty()) << "an inactive window's mouse stays where it is";
    // From frame 2 the engine reads its mouse from the fake again, which never moved it, so the
    // value is (0, 0).
    EXPECT_EQ(engineMouse[2], std::make_pair(0.0f, 0.0f)) << "the next frame reads the engine's mouse again";
}

TEST_F(MouseHolderTest, AHolderAskedForAfterShutdownIsANewOne)
{
    // The holder made before shutdown goes away with the first engine.
    CMouseHolder::Create();
    engine.reset();
    engine = std::make_unique<HolderEngine>(save);
    ASSERT_TRUE(engine->Initialize());
    CMouseHolder* again = CMouseHolder::Create();
    engine->GetEntityManager()->Update(0.0f);
    // The holder created after the new engine starts is the last entity in the new manager's list.
    EXPECT_EQ(engine->GetEntityManager()->GetEntities().back(), again) << "registered with the new manager";
}

} // namespace
