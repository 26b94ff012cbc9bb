/*
 * Tests the engine owner's start-up and shutdown through TestEngine, a subclass that sets the
 * fields an application fills in and counts its Update calls. Each test builds an engine and calls
 * Initialize. It then checks the OAK states, the audio volumes and the EngineServices pointers,
 * destroys the engine, and compares the app log and game log lines and their order. The tests
 * expect the ini file to be read from the save folder, and to be copied there from the work folder
 * when the save folder has none. A second fixture installs a FakePlatform and a graphics device
 * factory around each test, so window creation, the sound backend, message boxes and the mouse
 * position are under the test's control.
 */
#include "framework/tarn/CEngine.h"

#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/CEntity.h"
#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "engine/oakResourceManager.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/framework/tarn/EngineOwnerTestSupport.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/RecordingGraphicsDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using TarnFramework::CEngine;
using namespace engine_owner_test;

namespace
{

//! An engine owner as the application fills it in; quits after quitAfter updates when that is not 0.
class TestEngine : public CEngine
{
public:
    // Sets the fields Initialize reads: the save folder, the title and version that appear in the
    // production name log line, a 64x64 screen, and the resource script. With the default empty
    // script no resource manager is made, as the first test checks.
    TestEngine(const std::string& saveFolder, const std::string& script = "")
    {
        m_saveDataPath = saveFolder;
        m_title = "Test Game";
        m_version = "1.2";
        m_screenWidth = 64.0f;
        m_screenHeight = 64.0f;
        m_resourceScript = script;
    }

    // perUpdate runs before the count goes up, so the first call receives index 0. With quitAfter
    // 6, the sixth call (index 5) is the one that sets m_quit.
    bool Update(float /*dt*/) override
    {
        if (perUpdate)
            perUpdate(updates);
        ++updates;
        if (quitAfter > 0 && updates >= quitAfter)
            m_quit = true;
        return false;
    }

    void SetScreenSize(float width, float height)
    {
        m_screenWidth = width;
        m_screenHeight = height;
    }
    void SetDrawCursorSprite(bool draw) { m_drawCursorSprite = draw; }
    void SetClearColor(DWORD color) { m_clearColor = color; }

    // Number of Update calls so far, which is also the index the next perUpdate call receives.
    int updates = 0;
    int quitAfter = 0;
    // Lets a test change engine, OAK or fake platform state at a chosen frame from inside the
    // running loop.
    std::function<void(int)> perUpdate; //!< called with the update's index
};

// Prefixes used to pick the engine's lifecycle lines out of the app log, so the first test can
// compare them as a complete, ordered list.
const std::vector<std::string> kEngineLogPrefixes = {"Production name: ", "----HINT: ", "-WARNING: ", "ERORR: "};

using CEngineTest = EngineOwnerTest;

// An ini with Windowed, SoundVolume and MusicVolume is read into OAK and the audio manager. The
// engine also hides the mouse, turns off OAK's own sound, sets 300 fps and registers CEngine's
// static frame and exit callbacks.
TEST_F(CEngineTest, StartsAndStopsInOrderWithBothLogs)
{
    // Nothing is in the save folder yet, so the engine is expected to copy this file there; the
    // check comes after Initialize.
    WriteFile(work + "app.ini", "[SYSTEM]\nWindowed=1\nSoundVolume=0.5\nMusicVolume=0.25\n");
    auto engine = std::make_unique<TestEngine>(save);
    // The constructor registers the singleton before Initialize has run.
    EXPECT_EQ(CEngine::GetInstance(), engine.get());
    ASSERT_TRUE(engine->Initialize());
    ASSERT_NE(m_device, nullptr);
    EXPECT_NE(GameLog().find("Video: " + m_device->Info().renderer + ", D3D Driver: " + m_device->Info().vendor),
              std::string::npos)
        << "the start block names the device made after it";

    EXPECT_EQ(ReadFile(save + "app.ini"), ReadFile(work + "app.ini"));
    OAK* oak = engine->GetOAK();
    EXPECT_TRUE(oak->System_GetState(OAK_WINDOWED));
    EXPECT_TRUE(oak->System_GetState(OAK_HIDEMOUSE));
    EXPECT_FALSE(oak->System_GetState(OAK_USESOUND));
    EXPECT_EQ(oak->System_GetState(OAK_FPS), 300);
    EXPECT_EQ(oak->System_GetState(OAK_FRAMEFUNC), &CEngine::FrameCallback);
    EXPECT_EQ(oak->System_GetState(OAK_EXITFUNC), &CEngine::ExitCallback);
    EXPECT_FLOAT_EQ(engine->GetAudioManager()->GetSoundVolume(), 0.5f);
    EXPECT_FLOAT_EQ(engine->GetAudioManager()->GetMusicVolume(), 0.25f);
    // No resource script was given, so there is no resource manager.
    EXPECT_EQ(engine->GetResourceManager(), nullptr);
    EXPECT_EQ(TarnFramework::EngineServices()->entityManager, engine->GetEntityManager());
    EXPECT_EQ(TarnFramework::EngineServices()->audioManager, engine->GetAudioManager());
    EXPECT_NE(engine->GetEntityManager(), nullptr);

    // Destroying the owner clears the singleton and both shared service pointers.
    engine.reset();
    EXPECT_EQ(CEngine::GetInstance(), nullptr);
    EXPECT_EQ(TarnFramework::EngineServices()->entityManager, nullptr);
    EXPECT_EQ(TarnFramework::EngineServices()->audioManager, nullptr);
    // Teardown runs in reverse of creation: entity manager, then audio manager, then OAK. The
    // number in parentheses is how many entities were still alive, as the later entity-count test
    // shows.
    EXPECT_EQ(LinesStartingWith(AppLog(), kEngineLogPrefixes),
              (std::vector<std::string>{"Production name: Test Game ( version: 1.2 )", "----HINT: OAK is created.",
                                        "----HINT: AudioManager is created.", "----HINT: Audio device is created.",
                                        "-WARNING: Resource file is not used.", "----HINT: EntityManager is created.",
                                        "----HINT: EntityManager is destroyed (0).",
                                        "----HINT: AudioManager is destroyed (0).", "----HINT: OAK is destroyed."}));
    // The game log words the same events differently ("destroyed: 0"), so each entry is located by
    // position. Every entry must be found, and the positions must rise strictly.
    const std::vector<long> order = Positions(
        GameLog(), {"Production name: Test Game ( version: 1.2 )", "OAK is created.", "AudioManager is created.",
                    "Audio device is created.", "Resource file is not used.", "EntityManager is created.",
                    "EntityManager is destroyed: 0", "AudioManager is destroyed: 0", "OAK is destroyed."});
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        EXPECT_GE(order[i], 0) << "game log entry " << i << " missing";
        if (i > 0)
        {
            EXPECT_GT(order[i], order[i - 1]) << "game log entry " << i << " out of order";
        }
    }
}

// An existing save-folder ini wins over the work-folder one. Windowed=0 turns windowed mode off,
// SysCursor=1 keeps the mouse shown, and the missing MusicVolume falls back to 0.8.
TEST_F(CEngineTest, KeepsTheSaveFolderCopyOfTheIniFile)
{
    WriteFile(work + "app.ini", "[SYSTEM]\nWindowed=1\nSysCursor=1\n");
    WriteFile(save + "app.ini", "[SYSTEM]\nWindowed=0\nSysCursor=1\nSoundVolume=0.3\n");
    const std::string before = ReadFile(save + "app.ini");
    {
        TestEngine engine(save);
        ASSERT_TRUE(engine.Initialize());
        EXPECT_FALSE(engine.GetOAK()->System_GetState(OAK_WINDOWED));
        EXPECT_FALSE(engine.GetOAK()->System_GetState(OAK_HIDEMOUSE));
        EXPECT_FLOAT_EQ(engine.GetAudioManager()->GetSoundVolume(), 0.3f);
        EXPECT_FLOAT_EQ(engine.GetAudioManager()->GetMusicVolume(), 0.8f);
    }
    // Running the engine leaves the save-folder copy exactly as it was.
    EXPECT_EQ(ReadFile(save + "app.ini"), before);
}

// A missing ini and one with broken section headers both give the same defaults: not windowed,
// mouse hidden, sound 1.0, music 0.8.
TEST_F(CEngineTest, MissingOrDamagedIniFileGivesTheDefaults)
{
    for (const char* ini : {"", "\x01\x02[SYS\nWindowed\n=\n[SYSTEM\n"})
    {
        // Each pass starts with no save-folder copy, so the engine reads whatever is in the work
        // folder.
        std::filesystem::remove(save + "app.ini");
        // The empty entry writes no file, so that pass covers a missing ini.
        if (*ini)
            WriteFile(work + "app.ini", ini);
        TestEngine engine(save);
        ASSERT_TRUE(engine.Initialize());
        EXPECT_FALSE(engine.GetOAK()->System_GetState(OAK_WINDOWED));
        EXPECT_TRUE(engine.GetOAK()->System_GetState(OAK_HIDEMOUSE));
        EXPECT_FLOAT_EQ(engine.GetAudioManager()->GetSoundVolume(), 1.0f);
        EXPECT_FLOAT_EQ(engine.GetAudioManager()->GetMusicVolume(), 0.8f);
    }
}

// The script's only texture points at a file that does not exist. The engine still starts, warns
// that the Init group was not loaded, and frees the resource manager before OAK.
TEST_F(CEngineTest, ShutdownFreesTheResourcesBeforeTheEngine)
{
    WriteFile(work + "main.res", "Texture missing { filename = \"" + work + "none.png\" resgroup = 1 }\n");
    {
        TestEngine engine(save, work + "main.res");
        ASSERT_TRUE(engine.Initialize());
        // While the engine runs, the resource manager is published through EngineServices.
        EXPECT_EQ(TarnFramework::EngineServices()->resourceManager, engine.GetResourceManager());
    }
    EXPECT_EQ(TarnFramework::EngineServices()->resourceManager, nullptr);
    EXPECT_EQ(
        LinesStartingWith(AppLog(), {"-WARNING: Init", "----HINT: ResourceManager", "----HINT: OAK is destroyed"}),
        (std::vector<std::string>{"----HINT: ResourceManager is created. Resource file: " + work + "main.res",
                                  "-WARNING: Init resource group is NOT loaded.",
                                  "----HINT: ResourceManager is destroyed.", "----HINT: OAK is destroyed."}));
    EXPECT_NE(GameLog().find("Init resource group is NOT loaded."), std::string::npos);
}

// One entity is added to the manager and another is created outside it and kept alive past
// shutdown; the expected shutdown count is 1.
TEST_F(CEngineTest, EntitiesStillAliveAreCountedAtShutdown)
{
    std::unique_ptr<TarnFramework::CEntity> kept;
    {
        TestEngine engine(save);
        ASSERT_TRUE(engine.Initialize());
        engine.GetEntityManager()->Add(new TarnFramework::CEntity());
        // Owned outside the engine's scope, so this entity still exists when the engine is
        // destroyed.
        kept = std::make_unique<TarnFramework::CEntity>();
    }
    EXPECT_NE(AppLog().find("----HINT: EntityManager is destroyed (1)."), std::string::npos);
    EXPECT_NE(GameLog().find("EntityManager is destroyed: 1"), std::string::npos);
}

//! Start-up paths that need a platform the test controls.
class CEngineOnFakePlatformTest : public EngineOwnerTest
{
protected:
    // Every engine built in these tests gets the fake platform and a NullGraphicsDevice, unless a
    // test installs its own factory.
    void SetUp() override
    {
        EngineOwnerTest::SetUp();
        platform::SetPlatform(&fake);
        platform::SetGraphicsDeviceFactory([] { return std::make_unique<engine_test::NullGraphicsDevice>(); });
    }
    void TearDown() override
    {
        // The platform is unset before the fake that it points to is destroyed along with the
        // fixture.
        platform::SetPlatform(nullptr);
        EngineOwnerTest::TearDown();
    }

    testing_support::FakePlatform fake;
};

// With no audio backend, the audio manager has no device and reports 1.0, ignoring the ini's 0.5.
// A single message box about the missing sound card is shown.
TEST_F(CEngineOnFakePlatformTest, WithoutASoundCardWarnsOnceAndRunsSilent)
{
    platform::audio::SetAudioBackend(platform::audio::AudioBackend::None);
    WriteFile(work + "app.ini", "[SYSTEM]\nSoundVolume=0.5\n");
    {
        TestEngine engine(save);
        ASSERT_TRUE(engine.Initialize());
        EXPECT_FALSE(engine.GetAudioManager()->HasDevice());
        EXPECT_FLOAT_EQ(engine.GetAudioManager()->GetSoundVolume(), 1.0f);
    }
    ASSERT_EQ(fake.messageBoxes.size(), 1u);
    EXPECT_NE(fake.messageBoxes[0].find("Sound Card not detected. The game will continue without audio."),
              std::string::npos);
    EXPECT_EQ(fake.messageBoxLooks, std::vector<std::string>{"no icon alone"}) << "shown before there is a window";
    const std::string log = AppLog();
    // The NOT-created warning directly follows the creation hint, and the success line never
    // appears.
    EXPECT_NE(log.find("----HINT: AudioManager is created.\n-WARNING: Audio device is NOT created.\n"),
              std::string::npos);
    EXPECT_EQ(log.find("Audio device is created."), std::string::npos);
    EXPECT_NE(GameLog().find("Audio device is NOT created."), std::string::npos);
}

// Window creation fails, so Initialize returns false and no entity manager is made. Destroying the
// engine still logs the teardown hints for both managers and OAK.
TEST_F(CEngineOnFakePlatformTest, EngineThatCannotStartFailsAndStillShutsDown)
{
    fake.failCreateWindow = true;
    {
        TestEngine engine(save);
        EXPECT_FALSE(engine.Initialize());
        EXPECT_EQ(engine.GetEntityManager(), nullptr);
    }
    EXPECT_EQ(LinesStartingWith(AppLog(), {"ERORR: ", "----HINT: "}),
              (std::vector<std::string>{"ERORR: Error OAK creating.", "----HINT: EntityManager is destroyed (0).",
                                        "----HINT: AudioManager is destroyed (0).", "----HINT: OAK is destroyed."}));
    EXPECT_NE(GameLog().find("Error OAK creating."), std::string::npos);
}

// Runs six frames while toggling OAK_HIDEMOUSE, SetDrawCursorSprite and the fake's mouseInside,
// then reads the recorded draws to tell which frames drew the cursor sprite.
TEST_F(CEngineOnFakePlatformTest, RunsFramesUntilQuitAndDrawsTheCursorSpriteOnlyWhenItShould)
{
    auto recording = std::make_unique<testing_support::RecordingGraphicsDevice>();
    testing_support::RecordingGraphicsDevice* device = recording.get();
    // The factory hands over the recording device on its single call. The raw pointer device is
    // kept so its draws can still be read after Run.
    platform::SetGraphicsDeviceFactory([&recording]
                                       { return std::unique_ptr<platform::GraphicsDevice>(std::move(recording)); });
    WriteFile(work + "cursor.bmp", SolidBmp(8, 8, 0xFF0000));
    // The script defines a texture and a sprite named Cursor in group 1, both loaded with the Init
    // group because cursor.bmp exists.
    WriteFile(work + "main.res", "Texture cursorTex { filename = \"" + work +
                                     "cursor.bmp\" resgroup = 1 }\n"
                                     "Sprite Cursor { texture = cursorTex rect = 0, 0, 8, 8 resgroup = 1 }\n");
    TestEngine engine(save, work + "main.res");
    ASSERT_TRUE(engine.Initialize());
    OAK* oak = engine.GetOAK();

    // Textured draws of each frame: the cursor sprite is the only textured thing drawn.
    std::vector<std::size_t> frameStarts;
    // frameStarts[k] is the number of recorded draws when update k begins, so each frame's draws
    // lie between two entries.
    engine.perUpdate = [&](int frame)
    {
        frameStarts.push_back(device->draws.size());
        // Showing the system mouse already drops the sprite from this frame's own draw, so entry 1
        // is false.
        if (frame == 1)
            oak->System_SetState(OAK_HIDEMOUSE, false);
        // The engine looks at the mouse before each frame: a change made in a frame counts from the next one.
        if (frame == 2)
        {
            // The sprite is switched off here, so frame 2 draws none, whatever the mouse state.
            oak->System_SetState(OAK_HIDEMOUSE, true);
            engine.SetDrawCursorSprite(false);
            fake.mouseInside = false;
        }
        if (frame == 3)
        {
            // The sprite is back on, but frame 3 still saw the mouse outside from before this
            // update, so the sprite only returns in frame 4.
            engine.SetDrawCursorSprite(true);
            fake.mouseInside = true;
        }
    };
    // The update with index 5 sets m_quit.
    engine.quitAfter = 6;
    engine.Run();
    EXPECT_EQ(engine.updates, 6);
    // The closing bound gives the last frame its own interval.
    frameStarts.push_back(device->draws.size());

    std::vector<bool> cursorDrawn;
    for (std::size_t frame = 0; frame + 1 < frameStarts.size(); ++frame)
    {
        bool textured = false;
        // Any draw with a bound texture in this frame's range counts as the cursor sprite.
        for (std::size_t i = frameStarts[frame]; i < frameStarts[frame + 1]; ++i)
            textured = textured || device->draws[i].texture0 != 0;
        cursorDrawn.push_back(textured);
    }
    // Frame 5 quits: its frame function ends the loop before it is drawn.
    EXPECT_EQ(cursorDrawn, (std::vector<bool>{true, false, false, false, true, false}));
    EXPECT_TRUE(engine.OnFrame()) << "the frame function keeps answering quit";
    // Unlike the shutdown test, the Init group loads here because its texture file exists.
    EXPECT_NE(AppLog().find("----HINT: Init resource group is loaded."), std::string::npos);
}

// 1023.9 reaches OAK and the window description as 1023, so the fraction is dropped rather than
// rounded.
TEST_F(CEngineOnFakePlatformTest, ScreenSizeIsTruncatedForTheEngine)
{
    TestEngine engine(save);
    engine.SetScreenSize(1023.9f, 768.0f);
    ASSERT_TRUE(engine.Initialize());
    EXPECT_EQ(engine.GetOAK()->System_GetState(OAK_SCREENWIDTH), 1023);
    EXPECT_EQ(engine.GetOAK()->System_GetState(OAK_SCREENHEIGHT), 768);
    EXPECT_EQ(fake.lastWindowDesc.width, 1023);
}

} // namespace
