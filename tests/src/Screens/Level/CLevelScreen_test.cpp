/*
 * Runs whole levels through GameDriver on a fresh copy of the game folder per test. Open writes
 * the given script as the test level, starts the game, skips the opening and loads the level with
 * load_level, then keeps the CLevelScreen for checks made inside OnGameThread. A level works like
 * this: a click finds an object, found objects fly to the panel, and a task completes when all its
 * objects arrive, while the level's Lua callbacks note each step in journal. Other tests check
 * logging through Log.html and the console, cheats, the task panel's layout, and teardown while
 * objects are still flying.
 */
#include "tests/src/Screens/Level/LevelTestSupport.h"

#include "src/Base/GameManager/SPlayer.h"

#include "game/entities/CParticleSystemEntity.h"

#include "src/Screens/Level/CPanel.h"

#include "framework/bellwright/CConsole.h"
#include "framework/bellwright/CTextEntity.h"
#include "framework/services/CResourceManager.h"

#include <algorithm>
#include <map>

// Level mechanics played through the real program with small level scripts of the tests' own: two gold coins to
// find at (100, 100) and (300, 100), whose callbacks note what they receive in the global list "journal".

namespace
{

using namespace level_test;
using testing_support::CGameFolder;
using testing_support::GameDriver;
using testing_support::SGameRunOptions;

// Written into the folder copy and passed to load_level, so both uses must name the same file.
const char* const kLevelFile = "data/Scripts/levels/test_level.lua";

//! The coins level; extra is added to the level function's body before it returns (with "self" and "field").
std::string CoinsLevel(const std::string& tasks, const std::string& extra = "")
{
    // load_level calls Test by its first argument. Test returns self, whose metatable Coins
    // receives the callbacks, and keeps it as TestLevel so tests can reach the screen from Lua.
    // The mouse-down callback also reports the object found, which starts its flight. Each doubled
    // backslash in C++ gives a Lua escape that becomes a single backslash in the path.
    return "Coins = {}\n"
           "Coins.__index = Coins\n"
           "journal = {}\n"
           "local function Note(text) table.insert(journal, text) end\n"
           "function Test(name)\n"
           "    local field = play_field\n"
           "    local self = setmetatable({ field = field, screen = field:GetLevelScreen() }, Coins)\n"
           "    field:CreateObject('a', "
           "CreateAnimationByTextureName('data\\\\Textures\\\\levels\\\\attic\\\\coin_1.png'),"
           " 100, 100, 10, 0, 1, 1)\n"
           "    field:CreateObject('b', "
           "CreateAnimationByTextureName('data\\\\Textures\\\\levels\\\\attic\\\\coin_2.png'),"
           " 300, 100, 10, 0, 1, 1)\n" +
           tasks + extra +
           "    TestLevel = self\n"
           "    return self\n"
           "end\n"
           "function Coins:OnLoaded() Note('loaded') end\n"
           "function Coins:OnObjectMouseDown(object) Note('down:' .. object:GetName()) "
           "self.field:OnObjectFound(object) end\n"
           "function Coins:OnLastItemFound(name) Note('last:' .. name) end\n"
           "function Coins:OnObjectReachPanel(object) Note('reach:' .. object:GetName()) end\n"
           "function Coins:OnAllItemsFound() Note('all') end\n"
           "function Coins:OnButtonPress(name) Note('button:' .. name) end\n"
           "function Coins:OnDestroy() Note('destroy') end\n";
}

// One task holding both coins, with a singular and a plural text key.
const char* const kOneTaskOfTwo = "    local task = CTask('ATTIC_COIN', 'ATTIC_COINS')\n"
                                  "    task:AddObject('a')\n"
                                  "    task:AddObject('b')\n"
                                  "    self.screen:AddTask(task)\n";

class LevelScreenTest : public ::testing::Test
{
protected:
    //! Starts the game in a folder whose test level holds script, and opens that level.
    void Open(const std::string& script, const std::string& appIni = "")
    {
        folder.Replace(kLevelFile, script);
        // With no app.ini given, the folder's own settings file is used.
        if (!appIni.empty())
            folder.Replace("app.ini", appIni);
        SGameRunOptions options;
        options.gameFolder = folder.Path();
        game = std::make_unique<GameDriver>(options);
        ASSERT_TRUE(game->Start());
        ASSERT_TRUE(game->Step());
        // The opening ends here, without the movie and the first level behind it.
        ASSERT_EQ(game->RunLua("AfterScreen.logo = nil GM:GetCurrentScreen():Finish()"), "");
        ASSERT_EQ(game->RunLua(std::string("load_level('Test', '") + kLevelFile + "')"), "");
        ASSERT_TRUE(game->Step());
        // CurrentLevel is read on the game thread, where the level lives.
        game->OnGameThread([this] { level = CurrentLevel(); });
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->GetName(), "Test");
    }

    // The "or {}" returns an empty string for a level that never defined journal, instead of a Lua
    // error.
    std::string Journal() { return game->EvalLua("table.concat(journal or {}, ' ')"); }

    void Click(int x, int y)
    {
        // Two steps after each click let the game handle it before the test reads the journal or
        // the log.
        game->Click(x, y);
        ASSERT_TRUE(game->Step(2));
    }

    std::string Log() const { return game->ReadSaveFile("Log.html"); }
    bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }

    std::vector<std::string> ConsoleLines()
    {
        std::vector<std::string> lines;
        game->OnGameThread(
            [&]
            {
                // With no console there are no lines, and OnConsole finds nothing.
                if (Bellwright::CConsole* console = Bellwright::CConsole::GetInstance())
                    lines.assign(console->GetLines().begin(), console->GetLines().end());
            });
        return lines;
    }

    bool OnConsole(const std::string& text)
    {
        const std::vector<std::string> lines = ConsoleLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    CGameFolder folder;
    std::unique_ptr<GameDriver> game;
    CLevelScreen* level = nullptr;
};

TEST_F(LevelScreenTest, ATaskOfSeveralObjectsCompletesWhenTheLastFlightArrives)
{
    Open(CoinsLevel(kOneTaskOfTwo));
    EXPECT_EQ(Journal(), "loaded");
    Click(100, 100);
    ASSERT_TRUE(game->Step(10));
    // b is the task's last object, so its click raises last:b right away, while both coins have
    // yet to arrive.
    Click(300, 100);
    EXPECT_EQ(Journal(), "loaded down:a down:b last:b") << "the last object raises it at once, before flying";
    game->OnGameThread(
        [&]
        {
            EXPECT_EQ(level->GetObjectsInFlight(), 2);
            EXPECT_TRUE(level->IsTaskObject("a")) << "still a task object once found";
            EXPECT_FALSE(level->GetTask("a")->HasObject("a"));
            EXPECT_EQ(level->GetNTasks(), 1);
        });
    // A hundred steps let both flights land: reach:a, reach:b, and then all once the only task is
    // done.
    ASSERT_TRUE(game->Step(100));
    EXPECT_EQ(Journal(), "loaded down:a down:b last:b reach:a reach:b all");
}

TEST_F(LevelScreenTest, AnObjectNameSharedByTwoTasksIsRefusedSoTheLevelCanBeCompleted)
{
    Open(CoinsLevel("    local first = CTask('ATTIC_COIN')\n"
                    "    first:AddObject('a')\n"
                    "    self.screen:AddTask(first)\n"
                    "    local second = CTask('ATTIC_COINS')\n"
                    "    second:AddObject('a')\n"
                    "    second:AddObject('b')\n"
                    "    self.screen:AddTask(second)\n"));
    // The second task's claim on a is refused, so it holds only b, and each task can still be
    // completed.
    EXPECT_TRUE(Logged("Failed to add object \"a\" to task \"ATTIC_COINS\": it belongs to task \"ATTIC_COIN\""))
        << Log();
    game->ExpectTrouble("Failed to add object \"a\" to task \"ATTIC_COINS\"");
    // a maps to the first task, whose singular text is ATTIC_COIN.
    game->OnGameThread([&] { EXPECT_EQ(level->GetTask("a")->GetTextSingular(), "ATTIC_COIN"); });
    Click(100, 100);
    Click(300, 100);
    ASSERT_TRUE(game->Step(100));
    EXPECT_EQ(Journal(), "loaded down:a down:b last:b reach:a reach:b all");
}

TEST_F(LevelScreenTest, TaskKeysAreCheckedAgainstTheStringTable)
{
    Open(CoinsLevel("    self.screen:AddTask(CTask('NO_SUCH_KEY', ''))\n"));
    game->ExpectTrouble("NO_SUCH_KEY");
    EXPECT_TRUE(OnConsole("ERROR: String \"NO_SUCH_KEY\" was not found in localization"));
    EXPECT_FALSE(OnConsole("String \"\"")) << "an empty plural key is not checked";
    // Keys found in the string table leave nothing on the console.
    ASSERT_EQ(game->RunLua("CTask('ATTIC_COIN', 'ATTIC_COINS')"), "");
    EXPECT_FALSE(OnConsole("ATTIC_COIN"));
}

TEST_F(LevelScreenTest, ScriptErrorsInCallbacksAreReportedAndThePlayGoesOn)
{
    // Defining the methods on self shadows the Coins ones, so only these two callbacks fail.
    Open(CoinsLevel(kOneTaskOfTwo, "    function self:OnObjectMouseDown() error('broken click') end\n"
                                   "    function self:OnDestroy() error('broken end') end\n"));
    game->ExpectTrouble("broken click");
    game->ExpectTrouble("broken end");
    Click(100, 100);
    EXPECT_TRUE(Logged("broken click"));
    // DestroySelf raises OnDestroy, whose error is logged while the game goes on stepping.
    ASSERT_EQ(game->RunLua("TestLevel.screen:DestroySelf()"), "");
    ASSERT_TRUE(game->Step(2)) << "the error of the level's last callback ends nothing";
    EXPECT_TRUE(Logged("broken end"));
    EXPECT_EQ(game->Close(), 0);
}

TEST_F(LevelScreenTest, ALevelWithoutAScriptObjectSkipsItsCallbacks)
{
    // Test returns nothing here, so the level has no script object to call back.
    Open("function Test(name) play_field:CreateObject('a', "
         "CreateAnimationByTextureName('data\\\\Textures\\\\levels\\\\attic\\\\coin_1.png'), 100, 100, 10, 0, 1, 1) "
         "end\n");
    const std::string before = Log();
    Click(100, 100);
    ASSERT_TRUE(game->Step(5));
    // The log did not grow at all, so the click neither called back nor reported an error.
    EXPECT_EQ(Log().size(), before.size()) << "no callback, no error: " << Log().substr(before.size());
    // A missing file and a missing level function are each reported as Lua errors, declared as
    // expected so the driver accepts them.
    ASSERT_EQ(game->RunLua("load_level('Missing', 'data/Scripts/levels/no_such_level.lua')"), "");
    game->ExpectTrouble("no_such_level.lua");
    game->ExpectTrouble("the level's script defines no function \"Missing\"");
    ASSERT_TRUE(game->Step(2));
    EXPECT_TRUE(Logged("Lua error")) << "the missing file and function are reported";
    EXPECT_EQ(game->Close(), 0);
}

TEST_F(LevelScreenTest, F10FindsEverythingOnlyWhenCheatsAreEnabled)
{
    for (const int cheats : {0, 1})
    {
        // Each pass removes app.ini, opens a new game with its own cheat setting and ends it with
        // reset, so the two runs share nothing.
        folder.Remove("app.ini");
        Open(CoinsLevel(kOneTaskOfTwo), "[SYSTEM]\nWindowed=1\nCheatsEnabled=" + std::to_string(cheats) + "\n");
        // The key is pressed twice; with cheats each press raises OnAllItemsFound, so the journal
        // shows all twice, and without them nothing is added.
        game->PressKey(0x79);
        ASSERT_TRUE(game->Step());
        game->PressKey(0x79);
        ASSERT_TRUE(game->Step());
        EXPECT_EQ(Journal(), cheats ? "loaded all all" : "loaded") << cheats;
        game.reset();
    }
}

TEST_F(LevelScreenTest, DestroyingTheLevelMidFlightTakesTheFlyingObjectsAndTheirTails)
{
    Open(CoinsLevel(kOneTaskOfTwo));
    Click(100, 100);
    // After sixty steps coin a is still in flight, carrying a particle tail.
    ASSERT_TRUE(game->Step(60));
    CGameObject* coin = nullptr;
    CParticleSystemEntity* tail = nullptr;
    game->OnGameThread(
        [&]
        {
            coin = *level->GetFlyingObjects().begin();
            tail = coin->GetParticleSystem();
        });
    ASSERT_NE(tail, nullptr);
    // DestroySelf kills the coin and its tail and empties the flying list at once, before any
    // step.
    ASSERT_EQ(game->RunLua("TestLevel.screen:DestroySelf()"), "");
    game->OnGameThread(
        [&]
        {
            EXPECT_FALSE(coin->IsAlive());
            EXPECT_FALSE(tail->IsAlive());
            EXPECT_TRUE(level->GetFlyingObjects().empty());
        });
    ASSERT_TRUE(game->Step(2));
    // The play_field global is cleared with the level, since this level's field was the last one
    // made.
    EXPECT_EQ(game->EvalLua("play_field"), "nil") << "the play field was the last one built";
    EXPECT_EQ(Journal(), "loaded down:a destroy");
}

TEST_F(LevelScreenTest, TheLevelsDestructorReleasesTheTailsOfObjectsInFlight)
{
    Open(CoinsLevel(kOneTaskOfTwo));
    Click(100, 100);
    ASSERT_TRUE(game->Step(60));
    CParticleSystemEntity* tail = nullptr;
    game->OnGameThread([&] { tail = (*level->GetFlyingObjects().begin())->GetParticleSystem(); });
    ASSERT_NE(tail, nullptr);
    // Destroyed as a plain entity, without DestroySelf: its found objects are no longer its children.
    ASSERT_EQ(game->RunLua("TestLevel.screen:Destroy()"), "");
    ASSERT_TRUE(game->Step(2));
    game->OnGameThread(
        [&]
        {
            const std::vector<TarnFramework::CEntity*>& entities = Entities()->GetEntities();
            // After two steps the tail is no longer among the manager's entities.
            EXPECT_EQ(std::count(entities.begin(), entities.end(), tail), 0) << "gone with the level";
        });
    ASSERT_TRUE(game->Step(2));
    EXPECT_EQ(game->Close(), 0);
}

TEST_F(LevelScreenTest, ThePlayFieldLogsUnknownAndDuplicateNamesAndSurvivesObjectsDestroyedByScripts)
{
    Open(CoinsLevel(kOneTaskOfTwo));
    // Declared as expected so the driver takes these log lines as intended.
    game->ExpectTrouble("Failed to find object \"ghost\" in the play field");
    game->ExpectTrouble("Trying to create object with dublicating name");
    EXPECT_EQ(game->EvalLua("play_field:GetObject('ghost')"), "nil");
    EXPECT_EQ(game->RunLua("play_field:DeleteObject('ghost')"), "");
    EXPECT_TRUE(Logged("Failed to find object \"ghost\" in the play field"));
    // Creating a duplicate name returns the existing object instead of a new one.
    EXPECT_EQ(game->EvalLua("play_field:CreateObject('a', CreateAnimationByTextureName("
                            "'data\\\\Textures\\\\levels\\\\attic\\\\key.png'), 0, 0, 0, 0, 1, 1) == "
                            "play_field:GetObject('a')"),
              "true");
    EXPECT_TRUE(Logged("Trying to create object with dublicating name, \t\t\t\t\t\t reference to existing object "
                       "returned instead - a"));

    // An object destroyed directly, even while under the mouse, leaves the play field without harm.
    game->MoveMouse(300, 100);
    ASSERT_TRUE(game->Step());
    ASSERT_EQ(game->RunLua("play_field:GetObject('b'):Destroy()"), "");
    ASSERT_TRUE(game->Step(3));
    EXPECT_EQ(game->EvalLua("play_field:HasObject('b')"), "false");
    // After b is gone, a is still found by a click.
    Click(100, 100);
    EXPECT_EQ(Journal(), "loaded down:a");
}

TEST_F(LevelScreenTest, WithoutACurrentPlayerNoTaskStateIsWritten)
{
    Open(CoinsLevel(kOneTaskOfTwo));
    // No player is current yet: only a log line is written.
    ASSERT_EQ(game->RunLua("TestLevel.screen:RemoveTasksActiveStates('Level')"), "");
    EXPECT_TRUE(Logged("No current player: the active tasks of level \"Test\" are not removed"));

    ASSERT_EQ(game->RunLua("GM:AddPlayer('Ada') GM:SetCurrPlayer('Ada', true)"), "");
    game->OnGameThread(
        [&]
        {
            SPlayer* player = Bellwright::CSingleton<CGameManager>::Instance()->GetCurrPlayer();
            ASSERT_NE(player, nullptr);
            // Values are a level name with a task key in brackets; only the entry naming level
            // Test is removed.
            player->m_gameState.AddState("LevelTaskIsActive", "Test(ATTIC_COIN)");
            player->m_gameState.AddState("LevelTaskIsActive", "Other(ATTIC_COIN)");
        });
    ASSERT_EQ(game->RunLua("TestLevel.screen:RemoveTasksActiveStates('Level')"), "");
    game->OnGameThread(
        [&]
        {
            CGameState& state = Bellwright::CSingleton<CGameManager>::Instance()->GetCurrPlayer()->m_gameState;
            EXPECT_EQ(state.GetState("LevelTaskIsActive").m_values, std::vector<std::string>{"Other(ATTIC_COIN)"});
        });
}

} // namespace

namespace
{

TEST_F(LevelScreenTest, ATaskWhoseTextIsEmptyIsLoggedByTheMeasureOfTheListAndByItsEntry)
{
    // The English table of the executable's folder, with a key of empty text added, replaces the
    // folder copy's.
    folder.Replace("data/text/english.txt",
                   test_support::ReadFile(platform::ExecutableFolder() + "data/text/english.txt") +
                       "\nTEST_EMPTY = \"\"\n");
    Open(CoinsLevel("    local task = CTask('TEST_EMPTY', 'ATTIC_COINS')\n"
                    "    task:AddObject('a')\n"
                    "    self.screen:AddTask(task)\n"));
    game->ExpectTrouble("\"TEST_EMPTY\" has empty localization");
    const std::string log = Log();
    const std::string warning = "Task text is empty for TEST_EMPTY";
    int count = 0;
    // Each pass restarts one byte after the last match, so both warnings are counted.
    for (std::size_t at = log.find(warning); at != std::string::npos; at = log.find(warning, at + 1))
        ++count;
    EXPECT_EQ(count, 2) << "once when the list measures the entry, once when the entry gets its text";
}

TEST_F(LevelScreenTest, PauseOpensTheVeilOverARunningLevelAndOtherButtonsGoToTheScript)
{
    Open(CoinsLevel(kOneTaskOfTwo));
    // Hint reaches OnButtonPress; Pause opens the veil instead.
    ASSERT_EQ(game->RunLua("TestLevel.screen:ButtonPress('Hint') TestLevel.screen:ButtonPress('Pause')"), "");
    EXPECT_EQ(Journal(), "loaded button:Hint") << "the level's own buttons; Pause opens the veil instead";
    Click(100, 100); // the veil takes no focus: the click reaches the level and closes the veil
    // Sixty steps leave coin a still in flight, as the check below shows.
    ASSERT_TRUE(game->Step(60));
    EXPECT_EQ(Journal(), "loaded button:Hint down:a") << "found under the veil";
    game->OnGameThread([&] { EXPECT_EQ(level->GetObjectsInFlight(), 1); });

    // A level that goes while its veil is open leaves the veil nothing to answer.
    ASSERT_EQ(game->RunLua("TestLevel.screen:ButtonPress('Pause') TestLevel.screen:DestroySelf()"), "");
    ASSERT_TRUE(game->Step(3));
    // A key pressed after the level is gone must find nothing left to answer, and the game still
    // closes with 0.
    game->PressKey(0x20);
    ASSERT_TRUE(game->Step(40));
    EXPECT_EQ(game->Close(), 0);
}

} // namespace

namespace
{

// One task entry's position and its measured width.
struct SEntry
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f; //!< as the panel measures it: the text in the entries' font, times the entries' scale
};

TEST_F(LevelScreenTest, TwelveTasksStandInFourColumnsTheWidestThenTheNarrowestTwice)
{
    const char* const keys[] = {"ATTIC_KEY",        "ATTIC_POCKET_WATCH", "ATTIC_QUILL",     "ATTIC_CANDLE",
                                "ATTIC_SPECTACLES", "ATTIC_COIN",         "ATTIC_GEAR",      "ATTIC_TEACUP",
                                "ATTIC_MOUSE_TOY",  "ATTIC_RING",         "WORKSHOP_HAMMER", "WORKSHOP_MAGNIFIER"};
    std::string tasks;
    // Each key names both the task text and its single object; do and end keep each local task
    // apart.
    for (const char* key : keys)
        tasks += std::string("    do local task = CTask('") + key + "') task:AddObject('" + key +
                 "') self.screen:AddTask(task) end\n";
    Open(CoinsLevel(tasks));
    // Keyed by x, so entries of one column group together and the map runs left to right.
    std::map<float, std::vector<SEntry>> columns;
    game->OnGameThread(
        [&]
        {
            for (const CTask& task : level->GetTasks())
            {
                const Bellwright::CTextEntity* entry = level->GetPanel()->GetTaskText(task.GetTextSingular());
                ASSERT_NE(entry, nullptr) << task.GetTextSingular();
                // A probe in the entries' font measures the text; the 0.9 below is the entries'
                // scale.
                Bellwright::CTextEntity probe("probe");
                probe.SetFont(Bellwright::CResourceManager::Instance()->GetFont("data/Font/items.fnt", true));
                probe.SetText(entry->GetText());
                columns[entry->GetX()].push_back({entry->GetX(), entry->GetY(), probe.GetWidth() * 0.9f});
            }
        });
    ASSERT_EQ(columns.size(), 4u);
    std::vector<std::vector<SEntry>> byColumn;
    for (auto& column : columns)
    {
        std::sort(column.second.begin(), column.second.end(),
                  [](const SEntry& a, const SEntry& b) { return a.y < b.y; });
        ASSERT_EQ(column.second.size(), 3u) << "column at x " << column.first;
        for (int row = 0; row < 3; ++row)
            EXPECT_FLOAT_EQ(column.second[row].y, -10.0f + 20.0f * row);
        byColumn.push_back(column.second);
    }
    // The widest three on top of each other, widest first; then the narrowest three, narrowest first; twice.
    for (int column = 0; column < 4; ++column)
    {
        // Even columns list their entries widest first and odd ones narrowest first.
        const bool widest = column % 2 == 0;
        for (int row = 0; row < 2; ++row)
        {
            const float upper = byColumn[column][row].width;
            const float lower = byColumn[column][row + 1].width;
            EXPECT_TRUE(widest ? upper >= lower : upper <= lower) << "column " << column << ", row " << row;
        }
    }
    for (const SEntry& later : {byColumn[1][2], byColumn[2][0], byColumn[3][2]})
        EXPECT_GE(byColumn[0][2].width, later.width) << "the first column holds the three widest";
    for (const SEntry& later : {byColumn[2][2], byColumn[3][0]})
        EXPECT_LE(byColumn[1][2].width, later.width) << "the second column holds the three narrowest";
    // Columns 0 and 2 start the two halves of the panel; 1 and 3 stand in the middle of what their half leaves.
    EXPECT_FLOAT_EQ(byColumn[0][0].x, -300.0f);
    EXPECT_FLOAT_EQ(byColumn[2][0].x, 10.0f);
    for (const int column : {1, 3})
    {
        const float previous = byColumn[column - 1][0].width;
        const float own = byColumn[column][2].width;
        // previous is the widest of the column before, its top row, and own the widest of this
        // column, its bottom row. With column 0 at -300 and widths 100 and 60, column 1 starts at
        // -300 + 100 + (295 - 100 - 60) / 2 = -132.5.
        EXPECT_NEAR(byColumn[column][0].x, byColumn[column - 1][0].x + previous + (295.0f - previous - own) / 2.0f,
                    0.01f)
            << "column " << column;
    }
}

} // namespace
