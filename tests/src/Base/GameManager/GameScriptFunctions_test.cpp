/*
 * Runs the global script functions and the script classes beside the game manager from Lua inside
 * a running game. ScriptedGame builds a game folder with a quiet start-up script and generated WAV
 * and DDS files, then wraps it in a GameDriver that each test starts. Valid calls are checked
 * through RunLua and EvalLua results or through engine state read on the game thread. Bad calls go
 * through RunAsGame so the script host logs them, and the tests then search Log.html for each
 * message and step more frames to show the game runs on.
 */
#include "src/Base/GameManager/GameScriptFunctions.h"

#include "src/Base/GameApp.h"
#include "src/Screens/CScreenEntity.h"
#include "tests/support/GameDriver.h"
#include "tests/support/InjectingPlatform.h"
#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/CEngine.h"
#include "framework/tarn/CMusicTrack.h"
#include "framework/tarn/CSoundTrack.h"
#include "framework/tarn/CEntityManager.h"
#include "framework/services/CScriptManager.h"
#include "framework/services/ScriptBinding.h"
#include "engine/oakParticleSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

// The global script functions and the script classes beside the game manager, called from Lua in the running game
// as the game's scripts call them: every valid call does what it should, every bad one is logged and the game runs
// on.

using testing_support::CGameFolder;
using testing_support::GameDriver;
using testing_support::SGameRunOptions;

namespace
{

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Writes the value little-endian, low byte first: 0x1234 becomes 0x34 then 0x12.
void Append16(std::string& bytes, std::uint16_t value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

// Writes the low 16 bits, then the high 16 bits, giving four little-endian bytes.
void Append32(std::string& bytes, std::uint32_t value)
{
    Append16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
    Append16(bytes, static_cast<std::uint16_t>(value >> 16));
}

//! A silent mono 16-bit WAV file of frames frames at rate frames per second.
std::string SilentWav(std::uint32_t rate, std::uint32_t frames)
{
    std::string bytes = "RIFF";
    // The RIFF size counts 36 header bytes plus two data bytes per frame: 11025 frames give 36 +
    // 22050 = 22086.
    Append32(bytes, 36 + frames * 2);
    bytes += "WAVEfmt ";
    Append32(bytes, 16);
    Append16(bytes, 1);
    Append16(bytes, 1);
    Append32(bytes, rate);
    // The byte rate is two bytes per frame, so 22050 frames per second make 44100 bytes per
    // second.
    Append32(bytes, rate * 2);
    Append16(bytes, 2);
    Append16(bytes, 16);
    bytes += "data";
    Append32(bytes, frames * 2);
    bytes.append(frames * 2, '\0');
    return bytes;
}

//! An uncompressed 4 x 4 DDS picture, all white.
std::string WhiteDds()
{
    std::string bytes = "DDS ";
    Append32(bytes, 124);
    Append32(bytes, 0x1 | 0x2 | 0x4 | 0x1000);
    Append32(bytes, 4); // height
    Append32(bytes, 4); // width
    Append32(bytes, 16);
    for (int i = 0; i < 13; ++i)
        Append32(bytes, 0);
    Append32(bytes, 32); // pixel format
    Append32(bytes, 0x40 | 0x1);
    Append32(bytes, 0);
    Append32(bytes, 32);
    Append32(bytes, 0x00FF0000);
    Append32(bytes, 0x0000FF00);
    Append32(bytes, 0x000000FF);
    Append32(bytes, 0xFF000000);
    Append32(bytes, 0x1000);
    for (int i = 0; i < 4; ++i)
        Append32(bytes, 0);
    // 4 x 4 pixels at four bytes each give 64 bytes, all 0xFF.
    bytes.append(4 * 4 * 4, static_cast<char>(0xFF));
    return bytes;
}

//! The game with a start-up script that shows no screen, so only the global timer runs delayed calls, and the
//! test's own sound and picture files.
struct ScriptedGame
{
    // Files are written before the GameDriver is built, and the game is not started here. Tests
    // call Start themselves and can add files first, as the long.wav test does. Count lets timer
    // tests see how often a delayed call ran.
    ScriptedGame()
    {
        folder.Replace("data/Scripts/GameInit.lua", "function RegisterConsoleCommands() end\n"
                                                    "function PreloadSounds() end\n"
                                                    "function StartApplication() end\n"
                                                    "function ScreenDidFinish(screen) end\n"
                                                    "calls = 0\n"
                                                    "function Count() calls = calls + 1 end\n");
        folder.Replace("data/Sounds/probe.wav", SilentWav(22050, 11025));
        folder.Replace("data/Textures/probe.dds", WhiteDds());
        SGameRunOptions options;
        options.gameFolder = folder.Path();
        game = std::make_unique<GameDriver>(options);
    }

    //! Runs code as the game's scripts run: through the script host, which logs its errors.
    void RunAsGame(const std::string& code)
    {
        // Unlike RunLua, which hands errors back to the test, RunString reports them through the
        // script host, so they land in Log.html.
        game->OnGameThread([&] { Bellwright::CScriptManager::Instance()->RunString(code); });
    }

    std::string Log() const { return game->ReadSaveFile("Log.html"); }

    CGameFolder folder;
    std::unique_ptr<GameDriver> game;
};

struct SCall
{
    const char* setup;      //!< run first; must not fail
    const char* expression; //!< then evaluated
    const char* expected;   //!< as tostring gives it
};

TEST(GameScriptFunctionsTest, ValidCallsDoWhatTheScriptsExpect)
{
    ScriptedGame run;
    GameDriver& game = *run.game;
    ASSERT_TRUE(game.Start());
    // probe.wav holds 11025 frames at 22050 per second, so its duration is 0.5. After StopMusic
    // the current name is empty and the duration 0. ExplodeString splits on either ',' or ';',
    // giving a, b, c. Erasing index 0 leaves two words with b first. GetString answers a marked
    // text for an unknown key.
    const SCall calls[] = {
        // Music: the duration counts the file's own 22050 frames per second.
        {"LoadMusic('probe', 'data/Sounds/probe.wav') PlayMusic('probe', false)", "GetCurrentMusicTrackName()",
         "probe"},
        {"", "GetCurrentMusicTrackDuration()", "0.5"},
        {"RestartMusic('probe') SetMusicFadeRate('probe', 2)", "GetCurrentMusicTrackName()", "probe"},
        {"StopMusic('probe', true)", "GetCurrentMusicTrackName()", ""},
        {"", "GetCurrentMusicTrackDuration()", "0"},
        {"LoadSound('probe', 'data/Sounds/probe.wav') PlaySound('probe') PlaySoundCyclic('probe') StopSound('probe')",
         "1", "1"},
        // Delayed calls and the global timer.
        {"GTimerPause()", "GTimerPaused()", "true"},
        {"GTimerContinue()", "GTimerPaused()", "false"},
        // Text and log.
        {"Log('plain words') LogInt(42) LogFloat(1 / 3)", "1", "1"},
        {"", "GetString('WARNING')", "Warning"},
        {"", "GetString('NO_SUCH_KEY')", "$ NO STRING $NO_SUCH_KEY"},
        {"words = ExplodeString('a,b;c', ',;')", "words:size() .. words:get(0) .. words:get(2)", "3ac"},
        {"words:erase(0)", "words:size() .. words:get(0)", "2b"},
        {"words:push_back('d')", "words:get(2)", "d"},
        {"", "ExtractFileName('data\\\\Textures\\\\ui\\\\dialog.png')", "dialog.png"},
        // Geometry.
        {"", "math.abs(fix_angle(-0.5) - 5.7831855) < 1e-6", "true"},
        {"", "math.abs(fix_angle(7.0) - 0.7168145) < 1e-6", "true"},
        {"", "fix_angle(6.2831855)", "0"},
        {"", "fix_angle(0)", "0"},
        {"v = Vector(3, 4)", "v:Length()", "5"},
        {"w = -v + Vector(1, 1) * 2 - Vector(0, 0) / 1", "w.x .. ',' .. w.y", "-1,-2"},
        {"", "v == Vector(3, 4)", "true"},
        {"turned = Vector(1, 0):Rotate(math.pi / 2)", "math.abs(turned.y - 1) < 1e-6", "true"},
        {"", "math.abs(Vector(0, 2):Angle() - math.pi / 2) < 1e-6", "true"},
        {"", "math.abs(Vector(1, 0):Angle(Vector(0, 1)) - math.pi / 2) < 1e-6", "true"},
        {"r = Rect(1, 2, 3, 4) r.y2 = 8", "r.x1 + r.x2 + r.y2", "12"},
        {"", "Rect().x2", "0"},
        // Engine, manager and build flags.
        {"GetEngine():SetCursor('Pointer')", "GetEngine():GetCursor()", "Pointer"},
        {"", "GetGameManager():GetProfilesCount() == GM:GetProfilesCount()", "true"},
        {"GM.last_players_load_result_ = 'checked'", "GM.last_players_load_result_", "checked"},
        {"", "GM:IsDebugTasksMode()", "false"},
        {"", "IsDebugMode()", "false"},
        {"", "IsBuildForCustomerMode()", "true"},
        {"", "GetAnimation('CursorGlass') ~= nil", "true"},
        {"", "CreateAnimation('data/Textures/UI/Dialog.PNG', 0, 0, 32, 16, 2, 10):GetWidth()", "32"},
    };
    // Rows share globals such as words, v and r, so their order matters. Vector: -(3,4) + (2,2) -
    // (0,0) = (-1,-2). Rect(1, 2, 3, 4) with y2 set to 8 gives 1 + 3 + 8 = 12. fix_angle wraps
    // into 0 up to 2π: -0.5 becomes 5.7831855, and 7.0 becomes 0.7168145.
    for (const SCall& call : calls)
    {
        EXPECT_EQ(game.RunLua(call.setup), "") << call.setup;
        EXPECT_EQ(game.EvalLua(call.expression), call.expected) << call.setup << " / " << call.expression;
    }
    const std::string log = run.Log();
    // Log rows carry the "Lua: " prefix, and LogFloat(1 / 3) prints six decimals.
    for (const char* line : {"Lua: plain words", "Lua: 42", "Lua: 0.333333"})
        EXPECT_TRUE(Contains(log, line)) << line;
}

TEST(GameScriptFunctionsTest, ASecondLoadSoundKeepsTheFirstFileAndStopMusicWithoutFadeRewindsAtOnce)
{
    ScriptedGame run;
    // long.wav holds 44100 frames, four times probe.wav, so the two loads can be told apart by
    // length.
    run.folder.Replace("data/Sounds/long.wav", SilentWav(22050, 44100));
    GameDriver& game = *run.game;
    ASSERT_TRUE(game.Start());
    // The audio manager is fetched afresh on each use, inside the game-thread lambdas.
    const auto audio = [] { return TarnFramework::CEngine::GetInstance()->GetAudioManager(); };
    ASSERT_EQ(game.RunLua("LoadSound('twice', 'data/Sounds/probe.wav') LoadSound('twice', 'data/Sounds/long.wav')"),
              "");
    game.OnGameThread(
        [&]
        {
            const TarnFramework::CSoundTrack* sound = audio()->FindSound("twice");
            ASSERT_NE(sound, nullptr);
            // 11025 frames is probe.wav's length; long.wav would give 44100.
            EXPECT_EQ(sound->GetStream()->getLength(), 11025) << "the first file's length";
        });

    ASSERT_EQ(game.RunLua("LoadMusic('song', 'data/Sounds/long.wav') PlayMusic('song', false)"), "");
    // Starts the song's stream from frame 20000, inside long.wav's 44100 frames, so a rewind to 0
    // is visible.
    const auto playFrom = [&](int position)
    {
        game.OnGameThread(
            [&]
            {
                TarnFramework::CMusicTrack* song = audio()->FindMusic("song");
                song->GetStream()->setPosition(position);
                song->GetStream()->play();
            });
    };
    // Reads whether the song's stream is playing and at which frame, on the game thread.
    const auto state = [&]
    {
        std::pair<bool, int> playingAt;
        game.OnGameThread(
            [&]
            {
                TarnFramework::CTrack::StreamRef stream = audio()->FindMusic("song")->GetStream();
                playingAt = {stream->isPlaying(), stream->getPosition()};
            });
        return playingAt;
    };
    playFrom(20000);
    ASSERT_EQ(game.RunLua("StopMusic('song', false)"), "");
    // Without a fade, the stop halts the stream and sets it back to frame 0 at once.
    EXPECT_EQ(state(), std::make_pair(false, 0)) << "stopped and rewound at once";
    playFrom(20000);
    ASSERT_EQ(game.RunLua("StopMusic('song', true)"), "");
    // With a fade the stream is still playing right after the call.
    EXPECT_TRUE(state().first) << "a fade-out plays on";
}

TEST(GameScriptFunctionsTest, DelayedCallsWaitForTheirTimerAndAGlobalClearCancelsThem)
{
    ScriptedGame run;
    GameDriver& game = *run.game;
    ASSERT_TRUE(game.Start());
    // No screen is current: a nil or left out timer means the global one.
    EXPECT_EQ(game.RunLua("Timer('Count', 0.1, nil) TimerDoString('calls = calls + 10', 0.1) "
                          "GTimerDoString('calls = calls + 100', 0.1)"),
              "");
    // Three frames are not enough for the 0.1 delay. After three more, each call has run once: 1 +
    // 10 + 100 = 111.
    ASSERT_TRUE(game.Step(3));
    EXPECT_EQ(game.EvalLua("calls"), "0");
    ASSERT_TRUE(game.Step(3));
    EXPECT_EQ(game.EvalLua("calls"), "111");
    // A paused global timer holds its calls back; a clear drops them.
    EXPECT_EQ(game.RunLua("GTimerDoString('calls = 0', 0.02) GTimerPause()"), "");
    ASSERT_TRUE(game.Step(5));
    EXPECT_EQ(game.EvalLua("calls"), "111");
    EXPECT_EQ(game.RunLua("GTimerClear() GTimerContinue()"), "");
    ASSERT_TRUE(game.Step(5));
    EXPECT_EQ(game.EvalLua("calls"), "111");
    // A screen's own timer runs a call given to it.
    EXPECT_EQ(game.RunLua("screen = CreateScreen() Timer('Count', 0.02, screen:GetTimer())"), "");
    ASSERT_TRUE(game.Step(3));
    EXPECT_EQ(game.EvalLua("calls"), "112");
}

TEST(GameScriptFunctionsTest, ANilTimerMeansTheCurrentScreensTimer)
{
    // The first level, opened past the opening, is the current screen and pauses its timer without the focus.
    GameDriver game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.SkipOpening());
    // Clearing AfterScreen.PLAYERS and destroying the current screen clears the way for loading
    // the first level, which two frames later is the current screen, Attic.
    ASSERT_EQ(game.RunLua("AfterScreen.PLAYERS = nil GM:GetCurrentScreen():Destroy() "
                          "load_level(LEVELS[1].name, LEVELS[1].script)"),
              "");
    ASSERT_TRUE(game.Step(2));
    ASSERT_EQ(game.EvalLua("GM:GetCurrentScreen():GetName()"), "Attic");
    // The cover takes the focus, so the level pauses its timer, and a nil timer puts Fire on that
    // paused timer.
    EXPECT_EQ(game.RunLua("fired = 0 function Fire() fired = fired + 1 end "
                          "cover = CreateScreen() SetFocusTo(cover) Timer('Fire', 0.05, nil)"),
              "");
    ASSERT_TRUE(game.Step(10));
    EXPECT_EQ(game.EvalLua("fired"), "0");
    // Giving the focus back resumes the level's timer, and Fire runs exactly once.
    EXPECT_EQ(game.RunLua("ReleaseFocus(cover)"), "");
    ASSERT_TRUE(game.Step(10));
    EXPECT_EQ(game.EvalLua("fired"), "1");
}

TEST(GameScriptFunctionsTest, FocusMovesBetweenScreensAndTheMouseAndKeysAreRead)
{
    ScriptedGame run;
    GameDriver& game = *run.game;
    ASSERT_TRUE(game.Start());
    // Focus goes to first, then to second; releasing second must hand it back to first.
    EXPECT_EQ(game.RunLua("first = CreateScreen() first:SetName('first') second = CreateScreen() "
                          "second:SetName('second') SetFocusTo(first) SetFocusTo(second) ReleaseFocus(second)"),
              "");
    ASSERT_TRUE(game.Step());
    bool firstHasFocus = false;
    game.OnGameThread(
        [&]
        {
            // The screen is found by the name the script gave it and checked on the game thread.
            auto* screen = dynamic_cast<CScreenEntity*>(GetGameApp()->GetEntityManager()->FindEntity("first"));
            firstHasFocus = screen && screen->HasFocus();
        });
    EXPECT_TRUE(firstHasFocus);

    // The injected mouse move and key press only reach the game's input once a frame runs.
    game.Inject({testing_support::MouseMove(120, 340), testing_support::KeyDown('A')});
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(game.EvalLua("GetMousePos().x .. ',' .. GetMousePos().y"), "120,340");
    // 0x41 is the code of the pressed 'A'; 0x42, 'B', was never pressed.
    EXPECT_EQ(game.EvalLua("Input_GetKeyState(0x41)"), "true");
    EXPECT_EQ(game.EvalLua("Input_GetKeyState(0x42)"), "false");
}

TEST(GameScriptFunctionsTest, SplineKeysAndParticleDirectionsReachTheirObjects)
{
    ScriptedGame run;
    GameDriver& game = *run.game;
    ASSERT_TRUE(game.Start());
    // Count 0: one pair of keys at the start point; the effector stands there at once.
    EXPECT_EQ(game.RunLua("target = CreateSprite() effector = CreateAnimationEffector() effector:AttachTo(target) "
                          "MakePositionKeysBySpline(effector, Vector(10, 20), Vector(0, 0), Vector(90, 80), "
                          "Vector(0, 0), 0, 1.0, 0.0) effector:Play()"),
              "");
    // With count 0 the keys sit at the start point, so two frames after Play the target stands at
    // 10,20.
    ASSERT_TRUE(game.Step(2));
    EXPECT_EQ(game.EvalLua("target:GetX() .. ',' .. target:GetY()"), "10,20");

    // The system and its zeroed info live on the test's stack, and the script reaches them through
    // the global particles.
    oakParticleSystemInfo info{};
    oakParticleSystem system(&info);
    game.OnGameThread([&] { Bellwright::CScriptManager::Instance()->SetGlobal("particles", &system); });
    EXPECT_EQ(game.RunLua("particles.info.fDirection = 1.5 particles:Fire() particles:Stop(true)"), "");
    // The write made in Lua must show in the C++ object's info.
    EXPECT_FLOAT_EQ(system.info.fDirection, 1.5f);
    // The script's reference is dropped and collected while system is still alive on the stack.
    EXPECT_EQ(game.RunLua("particles = nil collectgarbage()"), "");
}

TEST(GameScriptFunctionsTest, ATextureMissingAsPngIsTakenAsDds)
{
    ScriptedGame run;
    GameDriver& game = *run.game;
    // The missing texture's message is declared as expected before the game starts.
    game.ExpectTrouble("TextureLoad: Specified wrong texture file name");
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.RunLua("probe = CreateAnimation('data/Textures/Probe.PNG', 0, 0, 4, 4, 1, 1) "
                          "lost = CreateAnimation('data/Textures/nothing.png', 0, 0, 4, 4, 1, 1)"),
              "");
    // The log must name probe's lower-cased .png path but never its .dds path. For nothing.png it
    // must name nothing.dds, the name the failed lookup ended on.
    const std::string log = run.Log();
    EXPECT_TRUE(Contains(log, "data/textures/probe.png")) << log;
    EXPECT_FALSE(Contains(log, "data/textures/probe.dds")) << log;
    EXPECT_TRUE(Contains(log, "data/textures/nothing.dds")) << log;
    // Both belong to the script, which lets go of them.
    EXPECT_EQ(game.RunLua("probe = nil lost = nil collectgarbage()"), "");
    // A frame after the collection shows the game still runs.
    EXPECT_TRUE(game.Step());
}

TEST(GameScriptFunctionsTest, BadCallsAreLoggedAndTheGameRunsOn)
{
    ScriptedGame run;
    GameDriver& game = *run.game;
    ASSERT_TRUE(game.Start());
    struct SBadCall
    {
        const char* code;
        const char* logged; //!< null: a quiet no-op, which logs nothing
    };
    const SBadCall calls[] = {
        {"PlaySound()", "Lua error"},
        {"PlaySound(nil)", "Lua error"},
        {"Timer(nil, 1)", "Lua error"},
        {"Timer('Count', 'soon', nil)", "Lua error"},
        {"SetFocusTo(nil)", "SetFocusTo: no screen given"},
        {"ReleaseFocus(nil)", "ReleaseFocus: no screen given"},
        {"MakePositionKeysBySpline(nil, Vector(), Vector(), Vector(), Vector(), 4, 1, 0)", "no effector"},
        {"MakePositionKeysBySpline(CreateAnimationEffector(), Vector(), Vector(), Vector(), Vector(), -1, 1, 0)",
         "Failed to call MakePositionKeysBySpline from a script: the number -1 is outside 0 .. "},
        {"ExplodeString('a,b', ','):get(2)", "vector_string: index 2"},
        {"ExplodeString('a,b', ','):get(-1)", "vector_string: index -1"},
        {"ExplodeString('a,b', ','):erase(2)", "vector_string: index 2"},
        {"fix_angle(1 / 0)", "Failed to call fix_angle from a script: the number inf is not a finite number"},
        {"GetAnimation('NoSuchAnimation')", "NoSuchAnimation"},
        {"Vector(1, 2):Angle('sideways')", "Lua error"},
        {"RestartMusic('no such music') StopMusic('no such music', false) SetMusicFadeRate('no such music', 1)",
         nullptr},
        {"Timer('NoSuchFunction', 0, nil)", "the script defines no function \"NoSuchFunction\""},
    };
    for (const SBadCall& call : calls)
    {
        // Each call's log is captured first: a logging call must add its message, and a quiet one
        // must leave the log unchanged.
        const std::string before = run.Log();
        run.RunAsGame(call.code);
        if (call.logged)
            game.ExpectTrouble(call.logged);
        else
            EXPECT_EQ(run.Log(), before) << call.code << " should log nothing";
    }
    // After all the bad calls the game must still step frames.
    ASSERT_TRUE(game.Step(2));
    const std::string log = run.Log();
    // Every expected message must be in the final log; rows with no message pass.
    for (const SBadCall& call : calls)
        EXPECT_TRUE(!call.logged || Contains(log, call.logged)) << call.code << " should log " << call.logged;
    // Far-out angles end as well.
    EXPECT_EQ(game.EvalLua("fix_angle(1e30) < 6.2831855"), "true");
    // One more frame shows the far-out angle left the game running.
    EXPECT_TRUE(game.Step());
}

TEST(GameScriptFunctionsTest, ACallThatReachesADeletedObjectIsAScriptErrorAndTheGameRunsOn)
{
    ScriptedGame run;
    GameDriver& game = *run.game;
    // The deleted-object errors are declared as expected before Start.
    game.ExpectTrouble("is an object that has been deleted");
    ASSERT_TRUE(game.Start());
    struct SCase
    {
        const char* keep;    //!< keeps what the script will use later
        const char* drop;    //!< then deletes it; the frames after this one take it away
        const char* use;     //!< then uses what was kept
        const char* message; //!< in the error row
    };
    const SCase cases[] = {
        {"kept = CreateScreen() t = kept:GetTimer()", "kept:Destroy()", "Timer('Count', 1, t)",
         "Timer: argument 3 is an object that has been deleted"},
        {"kept = CreateScreen() t = kept:GetTimer()", "kept:Destroy()", "t:Clear()",
         "Clear: argument 1 is an object that has been deleted"},
        {"kept = CreateAutoRegisterEntity()", "kept:Destroy()", "kept:SetX(1)",
         "SetX: argument 1 is an object that has been deleted"},
        {"kept = CreateScreen() e = CreateAutoRegisterEntity() e:AttachTo(kept)", "kept:DestroyChildren()",
         "e:SetName('gone')", "SetName: argument 1 is an object that has been deleted"},
        {"kept = CreateScreen()", "kept:Destroy()", "SetFocusTo(kept)",
         "SetFocusTo: argument 1 is an object that has been deleted"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.use);
        // Each case keeps an object and runs a frame, deletes it and runs two frames so it is
        // taken away, then uses the kept reference through the script host.
        ASSERT_EQ(game.RunLua(test.keep), "");
        ASSERT_TRUE(game.Step());
        ASSERT_EQ(game.RunLua(test.drop), "");
        ASSERT_TRUE(game.Step(2));
        run.RunAsGame(test.use);
        ASSERT_TRUE(game.Step());
        const std::string row = std::string("Lua error: [string \"") + test.use + "\"]:1: " + test.message;
        EXPECT_TRUE(Contains(run.Log(), row)) << row;
        // The kept globals are cleared and collected so the next case starts with no references
        // left.
        EXPECT_EQ(game.RunLua("kept = nil t = nil e = nil collectgarbage()"), "");
    }
    // No timer call ever ran Count, including the one given the deleted timer.
    EXPECT_EQ(game.EvalLua("calls"), "0");
    EXPECT_TRUE(game.Step());
}

} // namespace
