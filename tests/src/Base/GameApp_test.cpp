#include "src/Base/GameApp.h"

#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/GameManager/SPlayer.h"
#include "src/Base/Timer/Timer.h"
#include "tests/support/Colours.h"
#include "tests/support/CpuTime.h"
#include "tests/support/GameDriver.h"
#include "tests/support/InjectingPlatform.h"
#include "tests/support/TestFiles.h"
#include "framework/bellwright/CConsole.h"
#include "framework/bellwright/CSingleton.h"
#include "framework/tarn/CAudioManager.h"
#include "engine/oakResourceManager.h"
#include "platform/DisplayLoss.h"
#include "platform/ExitWatchdog.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The application's start-up, frame and exit, each seen through the whole program running on the game's data.

using testing_support::CGameFolder;
using testing_support::GameDriver;
using testing_support::SGameRunOptions;

namespace
{

constexpr int kConsoleKey = 0xC0;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

CGameManager* Manager()
{
    return Bellwright::CSingleton<CGameManager>::Find();
}

//! A run on the game's data with GameInit.lua replaced by script, after empty start-up functions that the
//! script may define again.
struct ScriptedGame
{
    explicit ScriptedGame(const std::string& script, SGameRunOptions options = SGameRunOptions())
    {
        folder.Replace("data/Scripts/GameInit.lua", "function RegisterConsoleCommands() end\n"
                                                    "function PreloadSounds() end\n"
                                                    "function StartApplication() end\n" +
                                                        script);
        options.gameFolder = folder.Path();
        game = std::make_unique<GameDriver>(options);
    }

    CGameFolder folder;
    std::unique_ptr<GameDriver> game;
};

TEST(GameAppTest, TheStartUpRunsTheScriptsInOrderWithTheScreenSizeAndTheSoundsLoaded)
{
    ScriptedGame run(
        "order = 'init ' .. SCR_W .. 'x' .. SCR_H\n"
        "function PreloadSounds() order = order .. ', sounds' LoadSound('hint', 'data/Sounds/hint.ogg') end\n"
        "function StartApplication() order = order .. ', start' end\n");
    GameDriver& game = *run.game;
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.EvalLua("order"), "init 1024x768, sounds, start");
    bool hintLoaded = false;
    game.OnGameThread([&] { hintLoaded = GetGameApp()->GetAudioManager()->FindSound("hint") != nullptr; });
    EXPECT_TRUE(hintLoaded);
}

TEST(GameAppTest, TheGameDataPreloadsItsSounds)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    std::vector<std::string> missing;
    game.OnGameThread(
        [&]
        {
            for (const char* name :
                 {"hint", "MouseOver", "OnButtonPress", "BtnPress", "BtnOver", "OnTitleLetterAppear"})
            {
                if (!GetGameApp()->GetAudioManager()->FindSound(name))
                    missing.push_back(name);
            }
        });
    EXPECT_EQ(missing, std::vector<std::string>());
}

TEST(GameAppTest, TheResourceScriptDeclaresWhatTheProgramAsksFor)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    std::vector<std::string> missing;
    game.OnGameThread(
        [&]
        {
            oakResourceManager* resources = GetGameApp()->GetResourceManager();
            for (const char* name :
                 {"ZoneHighlightParticle", "HintNewParticle", "QuillmoorLogoMini", "TWLogoCredits", "Cursor"})
            {
                if (!resources->GetSprite(name))
                    missing.push_back(name);
            }
            for (const char* name : {"CursorDefault", "CursorActive", "CursorGlass"})
            {
                if (!resources->GetAnimation(name))
                    missing.push_back(name);
            }
        });
    EXPECT_EQ(missing, std::vector<std::string>());
    const std::string engineLog = game.ReadSaveFile("app.log");
    EXPECT_FALSE(Contains(engineLog, "main.res, line")) << engineLog;
    EXPECT_TRUE(Contains(engineLog, "Init resource group is loaded.")) << engineLog;
}

TEST(GameAppTest, ScriptErrorsDuringTheStartUpAreLoggedAndTheGameGoesOn)
{
    ScriptedGame run("this is not a script\n");
    GameDriver& game = *run.game;
    game.ExpectTrouble("Lua error");
    ASSERT_TRUE(game.Start());
    EXPECT_TRUE(game.Step(2));
    EXPECT_EQ(game.EvalLua("GM ~= nil and APP ~= nil and MouseHolder ~= nil"), "true");
    const std::string log = game.ReadSaveFile("Log.html");
    EXPECT_TRUE(Contains(log, "Lua error")) << log;
}

TEST(GameAppTest, WhenTheEngineCannotStartNoScriptRunsAndTheProgramEndsWithAnError)
{
    SGameRunOptions options;
    options.windowFails = true;
    ScriptedGame run("initRan = true\n", options);
    GameDriver& game = *run.game;
    game.ExpectTrouble("Error OAK creating.");
    EXPECT_FALSE(game.Start());
    EXPECT_EQ(game.ExitCode(), 1);
    EXPECT_EQ(game.MessageBoxes(), std::vector<std::string>{"Initialization fail.: Error OAK creating."});
    EXPECT_TRUE(Contains(game.ReadSaveFile("Log.html"), "Error OAK creating."));
    EXPECT_EQ(game.EvalLua("initRan"), "nil");
}

TEST(GameAppTest, TheConsoleKeyShowsAndHidesTheConsoleOncePerPress)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    const auto shown = [&game]
    {
        bool visible = false;
        game.OnGameThread([&] { visible = Bellwright::CConsole::GetInstance()->IsVisible(); });
        return visible;
    };
    EXPECT_FALSE(shown());
    game.PressKey(kConsoleKey);
    ASSERT_TRUE(game.Step());
    EXPECT_TRUE(shown());
    // Held down, the key counts only in the frame it went down.
    game.Inject({testing_support::KeyDown(kConsoleKey)});
    ASSERT_TRUE(game.Step(3));
    EXPECT_FALSE(shown());
    game.Inject({testing_support::KeyUp(kConsoleKey)});
    ASSERT_TRUE(game.Step());
    EXPECT_FALSE(shown());
}

TEST(GameAppTest, ADelayedCursorChangeComesWithTheFrameThatUsesUpTheDelay)
{
    SGameRunOptions options;
    options.frameMs = 200;
    GameDriver game(options);
    ASSERT_TRUE(game.Start());
    const auto cursor = [&game]
    {
        std::string name;
        game.OnGameThread([&] { name = GetGameApp()->GetCustomCursor()->GetName(); });
        return name;
    };
    EXPECT_EQ(cursor(), "CursorDefault");
    EXPECT_EQ(game.RunLua("APP:SetCustomCursor('CursorActive', 0.5)"), "");
    ASSERT_TRUE(game.Step(2));
    EXPECT_EQ(cursor(), "CursorDefault");
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(cursor(), "CursorActive");
    // A delay of 0 is taken in the next frame; a later request replaces a pending one.
    EXPECT_EQ(game.RunLua("APP:SetCustomCursor('CursorGlass', 5.0) APP:SetCustomCursor('CursorDefault', 0)"), "");
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(cursor(), "CursorDefault");
}

TEST(GameAppTest, ThePausedGlobalTimerWaitsWhileTheRestOfTheFrameGoesOn)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    int fired = 0;
    game.OnGameThread(
        [&]
        {
            Timer* timer = Manager()->GetTimer();
            timer->Add([&fired] { ++fired; }, 0.05f, "GameAppTest");
            timer->m_paused = true;
        });
    game.PressKey(kConsoleKey);
    ASSERT_TRUE(game.Step(10));
    EXPECT_EQ(fired, 0);
    bool consoleShown = false;
    game.OnGameThread([&] { consoleShown = Bellwright::CConsole::GetInstance()->IsVisible(); });
    EXPECT_TRUE(consoleShown);

    game.OnGameThread([] { Manager()->GetTimer()->m_paused = false; });
    ASSERT_TRUE(game.Step(2));
    EXPECT_EQ(fired, 0);
    ASSERT_TRUE(game.Step(2));
    EXPECT_EQ(fired, 1);
}

TEST(GameAppTest, EveryExitSavesThePlayersAndTheLoopEndsWithTheNextFrame)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    const std::string players = game.SaveFolder() + "data/users.xml";
    // Opening the first level already saved once; only the exit writes the list again.
    std::filesystem::remove(players);
    EXPECT_EQ(game.RunLua("APP:PerformExit()"), "");
    EXPECT_TRUE(std::filesystem::exists(players));
    std::filesystem::remove(players);
    EXPECT_EQ(game.RunLua("APP:PerformExit()"), "");
    EXPECT_TRUE(std::filesystem::exists(players));
    // The frame that follows ends the run loop.
    EXPECT_FALSE(game.Step(2));
    EXPECT_EQ(game.ExitCode(), 0);
}

// A player's state file edited on disk while the game runs, its size kept, is written again by the next save, so
// the next start keeps the player.
TEST(GameAppTest, AStateFileEditedWhileTheGameRunsIsSavedAgainAndTheNextStartKeepsItsPlayer)
{
    GameDriver next;
    {
        GameDriver first;
        ASSERT_TRUE(first.Start());
        ASSERT_EQ(first.RunLua("GM:AddPlayer('Ann') GM:SetCurrPlayer('Ann', true) "
                               "GM:GetCurrPlayer().m_gameState:AddState('Scene', 'Attic') GM:SavePlayers()"),
                  "");
        const std::string state = first.SaveFolder() + "data/Ann_state.xml";
        ASSERT_EQ(std::system(("sed -i s/Attic/Attix/ '" + state + "'").c_str()), 0);
        ASSERT_EQ(first.RunLua("GM:SavePlayers()"), "");
        EXPECT_EQ(first.Close(), 0);
        EXPECT_TRUE(Contains(test_support::ReadFile(state), "Attic"));
        std::filesystem::create_directories(next.SaveFolder());
        std::filesystem::copy(first.SaveFolder() + "data", next.SaveFolder() + "data",
                              std::filesystem::copy_options::recursive);
    }
    ASSERT_TRUE(next.Start());
    EXPECT_EQ(next.EvalLua("GM.last_players_load_result_"), "");
    EXPECT_EQ(next.EvalLua("GM:GetCurrPlayer().m_gameState:GetState('Scene'):HasValue('Attic')"), "true");
    EXPECT_EQ(next.Close(), 0);
}

std::atomic<int> g_displayLossExitCode{0};
std::string g_playersPath;
std::once_flag g_firstDisplayLossEnd;
std::string g_playersAtFirstEnd; //!< the players list as the process's first end found it

void RecordDisplayLossEnd(int exitCode)
{
    std::call_once(g_firstDisplayLossEnd,
                   []
                   {
                       std::ifstream list(g_playersPath, std::ios::binary);
                       g_playersAtFirstEnd.assign(std::istreambuf_iterator<char>(list), {});
                   });
    g_displayLossExitCode = exitCode;
}

// A thousand players whose records all changed and a new player: the last words outlast the watchdog's grace
// time, and the process ends only once the players list names the new player.
TEST(GameAppTest, ALostDisplaySavesEveryPlayerBeforeTheProcessEnds)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    g_playersPath = game.SaveFolder() + "data/users.xml";
    game.OnGameThread(
        []
        {
            for (int i = 0; i < 1000; ++i)
                Manager()->AddPlayer("Player " + std::to_string(i));
            Manager()->SavePlayers();
            for (SPlayer* player : Manager()->GetPlayers())
                player->m_gameState.AddState("Scene", "Hall");
            Manager()->AddPlayer("Newcomer");
        });
    // The process's end is recorded instead of taken, so the run goes on to its ordinary end.
    platform::ExitWatchdog::SetEnder(&RecordDisplayLossEnd);
    game.OnGameThread([] { platform::DisplayLoss::Handle(); });
    platform::ExitWatchdog::SetEnder(nullptr);
    platform::DisplayLoss::ResetForTests();
    EXPECT_TRUE(Contains(g_playersAtFirstEnd, "<Player Name=\"Newcomer\"/>"));
    EXPECT_TRUE(Contains(game.ReadSaveFile("data/Player 999_state.xml"), "Hall"));
    EXPECT_EQ(g_displayLossExitCode, 1);
    EXPECT_EQ(game.Close(), 0);
}

// The way out's own save moves it on, file by file. A save a script asks for and an exit asked for again do not:
// a script may repeat them where no hook reaches it (an error handler), and the exit watchdog must still end it.
TEST(GameAppTest, OnlyTheWayOutsOwnSaveIsItsProgress)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    game.OnGameThread(
        []
        {
            Manager()->AddPlayer("Ada");
            EXPECT_TRUE(testing_support::StepsKeepTheWayOutMoving([] { Manager()->SavePlayersOnTheWayOut(); }))
                << "the way out's save";
            EXPECT_FALSE(testing_support::StepsKeepTheWayOutMoving([] { Manager()->SavePlayers(); }))
                << "a script's save";
            EXPECT_FALSE(testing_support::StepsKeepTheWayOutMoving([] { GetGameApp()->PerformExit(); }))
                << "the exit asked for again and again";
        });
    EXPECT_FALSE(game.Step(2));
    EXPECT_EQ(game.ExitCode(), 0);
    EXPECT_TRUE(Contains(game.ReadSaveFile("data/users.xml"), "<Player Name=\"Ada\"/>"));
}

std::atomic<int> g_exitWatchdogEnds{0};

void RecordExitWatchdogEnd(int)
{
    ++g_exitWatchdogEnds;
}

// A close request during a long wait off the CPU (a level loading from a slow disk, a stalled network home): the
// game's thread reports no progress for longer than the exit watchdog's grace but uses no CPU time meanwhile, so
// the game goes on to its exit save. The watchdog's end would be recorded instead of taken.
TEST(GameAppTest, ACloseRequestDuringALongWaitForTheDiskStillSavesTheNewPlayer)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    game.OnGameThread([] { Manager()->AddPlayer("Newcomer"); });
    g_exitWatchdogEnds = 0;
    platform::ExitWatchdog::SetEnder(&RecordExitWatchdogEnd);
    game.SendWindowClose();
    game.OnGameThread(
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(platform::ExitWatchdog::kCloseGraceMs + 1500)); });
    EXPECT_FALSE(game.Step(5));
    platform::ExitWatchdog::SetEnder(nullptr);
    EXPECT_EQ(g_exitWatchdogEnds, 0);
    EXPECT_EQ(game.ExitCode(), 0);
    EXPECT_TRUE(Contains(game.ReadSaveFile("data/users.xml"), "<Player Name=\"Newcomer\"/>"));
}

// Hundreds of new players: the exit's save takes longer than the watch's grace in all, but each file written moves
// the way out on, so the save finishes. The watchdog's end would be recorded instead of taken.
TEST(GameAppTest, TheExitsSaveOfManyPlayersMovesTheWayOutOnFileByFile)
{
    constexpr int kPlayers = 500;
    constexpr int kGraceMs = 100;
    GameDriver game;
    ASSERT_TRUE(game.Start());
    g_exitWatchdogEnds = 0;
    game.OnGameThread(
        []
        {
            for (int i = 0; i < kPlayers; ++i)
                Manager()->AddPlayer("Player " + std::to_string(i));
            platform::ExitWatchdog::SetEnder(&RecordExitWatchdogEnd);
            platform::ExitWatchdog::Watch(kGraceMs, 0, "a test's request");
            GetGameApp()->PerformExit();
            platform::ExitWatchdog::StopForTests();
            platform::ExitWatchdog::SetEnder(nullptr);
        });
    EXPECT_EQ(g_exitWatchdogEnds, 0);
    EXPECT_FALSE(game.Step(2));
    EXPECT_EQ(game.ExitCode(), 0);
    EXPECT_TRUE(Contains(game.ReadSaveFile("data/users.xml"),
                         "<Player Name=\"Player " + std::to_string(kPlayers - 1) + "\"/>"));
}

platform::Message Activate(bool active)
{
    platform::Message message = testing_support::MakeMessage(platform::MessageType::Activate, 0, 0, 0);
    message.active = active;
    return message;
}

platform::Message AltEnter()
{
    return testing_support::MakeMessage(platform::MessageType::SysKeyDown, OAKK_ENTER, 0, 0);
}

const char* const kEventCounters = "lost, gained, changed, message = 0, 0, 0, ''\n"
                                   "function AppFocusLost() lost = lost + 1 end\n"
                                   "function AppFocusGain() gained = gained + 1 end\n"
                                   "function FullScreenChange() changed = changed + 1 end\n"
                                   "function DisplayMessage(caption, text, code)\n"
                                   "    message = caption .. '|' .. code\n"
                                   "end\n";

TEST(GameAppTest, NamedCursorsAreBuiltOnceWithTheirSystemCursor)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    Bellwright::CCursor* glass = nullptr;
    Bellwright::CCursor* again = nullptr;
    const platform::Cursor* crosshair = nullptr;
    const Bellwright::CCursor* unknown = nullptr;
    EXPECT_EQ(game.RunLua("APP:SetCustomCursor('CursorGlass')"), "");
    game.OnGameThread(
        [&]
        {
            glass = GetGameApp()->GetCustomCursor();
            crosshair = platform::GetPlatform().GetSystemCursor(platform::SystemCursor::Crosshair);
        });
    EXPECT_EQ(game.RunLua("APP:SetCustomCursor('CursorActive') APP:SetCustomCursor('CursorGlass')"), "");
    game.OnGameThread([&] { again = GetGameApp()->GetCustomCursor(); });
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass, again);
    EXPECT_EQ(glass->GetName(), "CursorGlass");
    EXPECT_EQ(glass->GetCursorHandle(), crosshair);
    EXPECT_NE(glass->GetAnimation(), nullptr);

    // A name without an animation resource shows the arrow and draws nothing; the log says why.
    EXPECT_EQ(game.RunLua("APP:SetCustomCursor('CursorNowhere')"), "");
    game.OnGameThread([&] { unknown = GetGameApp()->GetCustomCursor(); });
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetCursorHandle(), nullptr);
    EXPECT_EQ(unknown->GetAnimation(), nullptr);
    EXPECT_TRUE(Contains(game.ReadSaveFile("Log.html"), "CursorNowhere"));
    EXPECT_TRUE(game.Step());
}

TEST(GameAppTest, LosingTheFocusTellsTheScriptsAndSuspendsTheGameOneSecondLater)
{
    SGameRunOptions options;
    options.frameMs = 100;
    ScriptedGame run(kEventCounters, options);
    GameDriver& game = *run.game;
    ASSERT_TRUE(game.Start());
    const auto gameTime = [&game] { return std::stof(game.EvalLua("APP:GetCurrentTime()")); };
    game.Inject({Activate(false)});
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(game.EvalLua("lost .. ',' .. gained"), "1,0");
    const float lostAt = gameTime();
    ASSERT_TRUE(game.Step(8));
    EXPECT_GT(gameTime(), lostAt + 0.75f);
    // One second of frames after the loss the engine stops running them.
    ASSERT_TRUE(game.Step(4));
    const float suspendedAt = gameTime();
    EXPECT_LT(suspendedAt, lostAt + 1.25f);
    ASSERT_TRUE(game.Step(5));
    EXPECT_EQ(gameTime(), suspendedAt);

    game.Inject({Activate(true)});
    ASSERT_TRUE(game.Step(3));
    EXPECT_EQ(game.EvalLua("lost .. ',' .. gained"), "1,1");
    EXPECT_GT(gameTime(), suspendedAt);
}

TEST(GameAppTest, AltEnterSwitchesTheWindowModeForTheScriptsAndTheCurrentPlayer)
{
    SGameRunOptions options;
    options.desktop = {1920, 1080, 32};
    ScriptedGame run(std::string(kEventCounters) + "function StartApplication()\n"
                                                   "    GM:AddPlayer('Ada') GM:SetCurrPlayer('Ada', true)\n"
                                                   "end\n",
                     options);
    GameDriver& game = *run.game;
    ASSERT_TRUE(game.Start());
    const std::string before = game.EvalLua("APP:IsFullScreen()");
    game.Inject({AltEnter()});
    ASSERT_TRUE(game.Step(2));
    EXPECT_EQ(game.EvalLua("changed"), "1");
    const std::string after = game.EvalLua("APP:IsFullScreen()");
    EXPECT_NE(after, before);
    EXPECT_EQ(game.EvalLua("GM:GetFullScreen()"), after);
    EXPECT_EQ(game.EvalLua("message"), "");
}

TEST(GameAppTest, ARefusedSwitchToWindowedModeReachesTheScriptsAsAMessage)
{
    // The desktop is no larger than the game, so the game runs full screen and cannot leave it.
    ScriptedGame run(kEventCounters);
    GameDriver& game = *run.game;
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(game.EvalLua("APP:IsFullScreen()"), "true");
    game.Inject({AltEnter()});
    ASSERT_TRUE(game.Step(2));
    EXPECT_EQ(game.EvalLua("message"), "Warning|57");
    EXPECT_EQ(game.EvalLua("changed"), "0");
    EXPECT_EQ(game.EvalLua("APP:IsFullScreen()"), "true");
    // Any other message comes with the code -1, and none goes to a message box.
    const std::vector<std::string> boxes = game.MessageBoxes();
    game.OnGameThread([] { GetGameApp()->ShowMessage("Note", "Something else"); });
    EXPECT_EQ(game.EvalLua("message"), "Note|-1");
    EXPECT_EQ(game.MessageBoxes(), boxes);
}

TEST(GameAppTest, TheGameShowsItsMessagesOnABoardThatOkCloses)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.SkipOpening());
    ASSERT_TRUE(game.Step(100));
    const DWORD background = game.Pixel(512, 250);
    game.Inject({AltEnter()});
    ASSERT_TRUE(game.Step(100));
    EXPECT_NE(game.Pixel(512, 250), background);
    // The OK button sits under the text, 130 pixels below the middle.
    game.Click(512, 384 + 130);
    ASSERT_TRUE(game.Step(100));
    EXPECT_TRUE(test_support::Near(game.Pixel(512, 250), background)) << std::hex << game.Pixel(512, 250);
}

} // namespace
