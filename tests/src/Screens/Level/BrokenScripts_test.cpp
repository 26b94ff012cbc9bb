#include "tests/src/Screens/Level/LevelTestSupport.h"

#include "framework/bellwright/CConsole.h"
#include "framework/services/CScriptManager.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// The demo played through the real program with one of its level or screen scripts broken: a syntax error, every
// callback failing, or callbacks missing. Each break is logged and shown in the console, the game goes on (or back
// to its menu where it cannot), and the window still closes with exit code 0.

namespace
{

using namespace level_test;
using testing_support::CGameFolder;
using testing_support::GameDriver;
using testing_support::SGameRunOptions;

const char* const kAttic = "data/Scripts/levels/attic.lua";
const char* const kPanel = "data/Scripts/screens/panel.lua";
const char* const kInventory = "data/Scripts/screens/inventory.lua";
const char* const kMenu = "data/Scripts/screens/menu.lua";
const char* const kCredits = "data/Scripts/screens/credits.lua";
const char* const kWidgets = "data/Scripts/screens/widgets.lua";

constexpr int kEnter = 0x0D;
constexpr int kEscape = 0x1B;
constexpr int kSpace = 0x20;
constexpr int kOkX = 652, kPlayersButtonsY = 716;
constexpr int kMenuX = 800, kMenuPlayY = 380, kMenuCreditsY = 540;
constexpr int kHintX = 92, kHintY = 692;
constexpr int kResumeX = 512, kResumeY = 350;

// Every callback a level's script object receives.
const std::vector<std::string> kLevelCallbacks = {
    "OnLoaded",         "OnUpdate",           "OnMouseMove",     "OnObjectMouseEnter", "OnObjectMouseLeave",
    "OnObjectMouseDown", "OnObjectMouseUp",   "OnObjectFound",   "OnLastItemFound",    "OnObjectReachPanel",
    "OnAllItemsFound",  "OnButtonPress",      "OnClose",         "OnDestroy",          "OnSetTool",
    "OnToolApply",      "OnToolFound"};
// The global functions the panel and the inventory call (panel.lua and inventory.lua define them).
const std::vector<std::string> kPanelFunctions = {
    "PanelOnSceneLoad",        "PanelOnUpdate",          "PanelOnObjectMouseEnter",  "PanelOnObjectMouseLeave",
    "PanelOnObjectMouseDown",  "PanelOnObjectMouseUp",   "PanelOnModeChanged",       "StartIngameMenu",
    "GetAdditionalHintObjects", "GetHintZ"};
const std::vector<std::string> kInventoryFunctions = {"InventoryOnSceneLoad", "InventoryOnUpdate",
                                                      "InventoryOnObjectMouseDown", "InventoryOnButtonPress"};

// What the scripts above define, and what the last run may have left broken: the script state outlives a run in the
// test process, so each run starts without them and only the files of that run define them.
std::string ForgetTheScriptsFunctions()
{
    std::vector<std::string> names = {"Attic", "ShowMenu", "MenuButtonClicked", "ShowCredits", "CurrentPanel",
                                      "CurrentInventory", "ScreenButtonMouseEnter", "ScreenButtonMouseLeave"};
    names.insert(names.end(), kPanelFunctions.begin(), kPanelFunctions.end());
    names.insert(names.end(), kInventoryFunctions.begin(), kInventoryFunctions.end());
    std::string code;
    for (const std::string& name : names)
        code += name + " = nil\n";
    return code;
}

std::string DataFile(const std::string& path)
{
    return test_support::ReadFile(platform::ExecutableFolder() + path);
}

//! The script with a syntax error at its end: the whole file fails to load.
std::string WithSyntaxError(const std::string& script)
{
    return script + "\nend end\n";
}

//! Lua that makes every function of holder named in names do its work and then fail with "broken <name>".
std::string FailingAfterWork(const std::string& holder, const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += "'" + name + "', ";
    return "\nfor _, name in ipairs({ " + list + "}) do\n"
           "    local original = " + holder + "[name]\n"
           "    " + holder + "[name] = function(...)\n"
           "        if original then original(...) end\n"
           "        error('broken ' .. name)\n"
           "    end\n"
           "end\n";
}

std::vector<std::string> Broken(const std::vector<std::string>& names)
{
    std::vector<std::string> texts;
    for (const std::string& name : names)
        texts.push_back("broken " + name);
    return texts;
}

class BrokenScriptsTest : public ::testing::Test
{
public:
    struct SCase
    {
        std::string name;
        std::string file; //!< the script replaced
        std::function<std::string(const std::string& original)> breakIt;
        void (BrokenScriptsTest::*play)();
        std::vector<std::string> reported; //!< each in the log and in the console
        std::vector<std::string> logged;   //!< each in the log
        std::vector<std::string> once;     //!< each in the log exactly once, however often it happened
    };

    void Run(const SCase& broken)
    {
        SCOPED_TRACE(broken.name);
        Bellwright::CScriptManager::Instance()->RunString(ForgetTheScriptsFunctions());
        shown.clear();
        CGameFolder folder;
        folder.Replace(broken.file, broken.breakIt(DataFile(broken.file)));
        SGameRunOptions options;
        options.gameFolder = folder.Path();
        game = std::make_unique<GameDriver>(options);
        for (const std::vector<std::string>* texts : {&broken.reported, &broken.logged, &broken.once})
            for (const std::string& text : *texts)
                game->ExpectTrouble(text);
        // A broken script shows script errors, and the panel or the inventory it should have built goes without
        // its parts.
        for (const char* consequence :
             {"Lua error", "the panel script made none", "the panel has no", "Failed to find the panel's entry",
              "Failed to update the panel's entry", "the inventory has no anchor"})
            game->ExpectTrouble(consequence);
        ASSERT_TRUE(game->Start());
        ASSERT_TRUE(game->Step());
        ASSERT_TRUE(game->SkipOpening());
        (this->*broken.play)();
        if (HasFatalFailure())
        {
            game.reset();
            return;
        }
        const std::string log = game->ReadSaveFile("Log.html");
        for (const std::string& text : broken.reported)
        {
            EXPECT_NE(log.find(text), std::string::npos) << "not logged: " << text;
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                    [&](const std::string& line) { return line.find(text) != std::string::npos; }))
                << "not in the console: " << text;
        }
        for (const std::string& text : broken.logged)
            EXPECT_NE(log.find(text), std::string::npos) << "not logged: " << text;
        for (const std::string& text : broken.once)
        {
            const std::size_t at = log.find(text);
            EXPECT_TRUE(at != std::string::npos && log.find(text, at + 1) == std::string::npos)
                << "not logged exactly once: " << text;
        }
        EXPECT_TRUE(game->Step(10)) << "the frames keep coming";
        EXPECT_EQ(game->Close(), 0);
        game.reset();
    }

    //! Every line the console is given is noted in shown as well (it keeps only its latest lines).
    void SetUp() override
    {
        Bellwright::CScriptManager::SetConsoleOutput(
            [this](const std::string& line)
            {
                shown.push_back(line);
                ShowInConsole(line);
            });
    }

    void TearDown() override { Bellwright::CScriptManager::SetConsoleOutput(&ShowInConsole); }

    static void ShowInConsole(const std::string& line)
    {
        Bellwright::CConsole::GetInstance()->AddLine(line);
        Bellwright::ShowConsole();
    }

    std::string CurrentScreen() { return CurrentScreenName(*game); }

    bool StepUntilScreen(const std::string& name, int limit)
    {
        for (int i = 0; i < limit && CurrentScreen() != name; ++i)
        {
            if (!game->Step())
                return false;
        }
        return CurrentScreen() == name;
    }

    void Click(int x, int y)
    {
        game->Click(x, y);
        ASSERT_TRUE(game->Step(2));
    }

    void PressKey(int key, int character = 0)
    {
        game->PressKey(key, character);
        ASSERT_TRUE(game->Step(2));
    }

    //! From the players screen: a new player, then OK.
    void LeaveThePlayersScreen()
    {
        ASSERT_TRUE(StepUntilScreen("PLAYERS", 5));
        for (const char c : std::string("ANN"))
            PressKey(c, c);
        PressKey(kEnter, kEnter);
        Click(kOkX, kPlayersButtonsY);
    }

    void EnterTheMenu()
    {
        LeaveThePlayersScreen();
        ASSERT_TRUE(StepUntilScreen("MENU", 50));
        ASSERT_TRUE(game->Step(30));
    }

    //! Play in the menu, the load screen passed with a key.
    void OpenTheAttic()
    {
        EnterTheMenu();
        Click(kMenuX, kMenuPlayY);
        ASSERT_TRUE(StepUntilScreen("LOAD", 100));
        ASSERT_TRUE(game->Step(250));
        PressKey(kSpace, ' ');
    }

    //! The menu answers: Play leads to the load screen again.
    void ExpectAWorkingMenu()
    {
        ASSERT_TRUE(StepUntilScreen("MENU", 100)) << CurrentScreen();
        ASSERT_TRUE(game->Step(30));
        Click(kMenuX, kMenuPlayY);
        EXPECT_TRUE(StepUntilScreen("LOAD", 100)) << CurrentScreen();
    }

    // ---- The plays, one per kind of break ----

    void OpenTheAtticAndReturnToTheMenu()
    {
        OpenTheAttic();
        ExpectAWorkingMenu();
    }

    //! Escape opens the in-game menu over the level; its Resume closes it.
    void CloseTheIngameMenu()
    {
        PressKey(kEscape);
        ASSERT_TRUE(game->Step(30));
        Click(kResumeX, kResumeY);
        ASSERT_TRUE(game->Step(30));
    }

    //! The attic played to its end with every kind of input, and the callbacks no input of the demo raises called
    //! as a level script would; the game goes on to the workshop's load screen.
    void PlayTheAtticThroughEveryCallback()
    {
        OpenTheAttic();
        ASSERT_TRUE(StepUntilScreen("Attic", 5));
        ASSERT_TRUE(game->Step(10));
        int x = 0, y = 0;
        ASSERT_TRUE(FieldPoint(*game, "gear", x, y));
        game->MoveMouse(x, y);
        ASSERT_TRUE(game->Step(3));
        game->MoveMouse(512, 20);
        ASSERT_TRUE(game->Step(3));
        // The hint, charged at once.
        ASSERT_EQ(game->RunLua("play_field:GetLevelScreen():GetPanel():SetDelayTimer(0)"), "");
        ASSERT_TRUE(game->Step(2));
        Click(kHintX, kHintY);
        ASSERT_TRUE(game->Step(10));
        CloseTheIngameMenu();
        ASSERT_EQ(game->RunLua("local level = play_field:GetLevelScreen()\n"
                               "level:ButtonPress('Skip')\n"
                               "level:GetPanel():ButtonPress('Close')\n"
                               "level:GetInventory():ButtonPress('Spare')\n"
                               "local spare = play_field:CreateObject('spare', CreateAnimationByTextureName("
                               "'data\\\\Textures\\\\levels\\\\attic\\\\coin_1.png'), 40, 40, 10, 0, 1, 1)\n"
                               "play_field:OnToolFound('spare', spare, nil)\n"),
                  "");
        ASSERT_TRUE(game->Step(60));
        PlayToolPuzzle(*game);
        for (const SObject& object : ObjectsToFind(*game, "AtticLayout"))
            Click(object.opaqueX, object.opaqueY);
        ASSERT_TRUE(FieldPoint(*game, "ring", x, y));
        Click(x, y);
        EXPECT_TRUE(StepUntilScreen("LOAD", 500)) << CurrentScreen();
        ASSERT_TRUE(game->Step(100)) << "the attic fades out and goes";
    }

    //! The attic opened and clicked about in: objects, the hint button, Escape and a key, the mouse moved.
    void PokeAtTheAttic()
    {
        OpenTheAttic();
        ASSERT_TRUE(StepUntilScreen("Attic", 5));
        ASSERT_TRUE(game->Step(10));
        int x = 0, y = 0;
        for (const char* name : {"gear", "crank"})
        {
            ASSERT_TRUE(FieldPoint(*game, name, x, y)) << name;
            game->MoveMouse(x, y);
            ASSERT_TRUE(game->Step(3));
            Click(x, y);
        }
        Click(kHintX, kHintY);
        Click(932, 692);
        CloseTheIngameMenu();
        ASSERT_TRUE(game->Step(100));
        EXPECT_EQ(CurrentScreen(), "Attic");
    }

    //! Without a menu the players screen leads nowhere; the game runs on, without a screen.
    void LeaveThePlayersScreenForNoMenu()
    {
        LeaveThePlayersScreen();
        ASSERT_TRUE(game->Step(60));
        EXPECT_EQ(CurrentScreen(), "");
    }

    //! Credits in the menu: the broken credits lead back to the menu, which still works.
    void AskForTheCredits()
    {
        EnterTheMenu();
        Click(kMenuX, kMenuCreditsY);
        ExpectAWorkingMenu();
    }

    //! The mouse over the players screen's OK button and off again; then the screen still leads to the menu.
    void HoverThePlayersScreen()
    {
        ASSERT_TRUE(StepUntilScreen("PLAYERS", 5));
        for (int i = 0; i < 2; ++i)
        {
            game->MoveMouse(kOkX, kPlayersButtonsY);
            ASSERT_TRUE(game->Step(5));
            game->MoveMouse(100, 100);
            ASSERT_TRUE(game->Step(5));
        }
        EnterTheMenu();
    }

    std::unique_ptr<GameDriver> game;
    std::vector<std::string> shown; //!< written on the game's thread, read between frames
};

TEST_F(BrokenScriptsTest, ABrokenLevelScriptIsReportedAndTheGameGoesOnOrBackToTheMenu)
{
    const char* const notOpened = "Failed to load level \"Attic\"";
    const std::vector<SCase> cases = {
        {"syntax error", kAttic, WithSyntaxError, &BrokenScriptsTest::OpenTheAtticAndReturnToTheMenu,
         {"attic.lua:"}, {notOpened}, {}},
        {"failing level function", kAttic,
         [](const std::string& script) { return script + "\nfunction Attic() error('no attic today') end\n"; },
         &BrokenScriptsTest::OpenTheAtticAndReturnToTheMenu, {"no attic today"}, {notOpened}, {}},
        {"missing level function", kAttic, [](const std::string&) { return std::string("-- nothing here\n"); },
         &BrokenScriptsTest::OpenTheAtticAndReturnToTheMenu, {"defines no function \"Attic\""}, {notOpened}, {}},
        {"every callback failing", kAttic,
         [](const std::string& script) { return script + FailingAfterWork("Level", kLevelCallbacks); },
         &BrokenScriptsTest::PlayTheAtticThroughEveryCallback, Broken(kLevelCallbacks), {},
         {"broken OnUpdate", "broken OnObjectMouseDown"}},
        {"no callbacks", kAttic,
         [](const std::string& script) { return script + "\nLevel.__index = {}\n"; },
         &BrokenScriptsTest::PokeAtTheAttic, {},
         {"The level's script object has no \"OnLoaded\"", "has no \"OnObjectMouseDown\"",
          "has no \"OnUpdate\""},
         {}},
        {"callback not a function", kAttic,
         [](const std::string& script) { return script + "\nLevel.OnObjectMouseDown = 42\n"; },
         &BrokenScriptsTest::PokeAtTheAttic, {"the level's callback \"OnObjectMouseDown\" is a number"}, {}, {}},
    };
    for (const SCase& broken : cases)
        Run(broken);
}

TEST_F(BrokenScriptsTest, ABrokenScreenScriptIsReportedAndTheGameGoesOn)
{
    const std::vector<SCase> cases = {
        {"panel: syntax error", kPanel, WithSyntaxError, &BrokenScriptsTest::PokeAtTheAttic,
         {"panel.lua:", "PanelOnSceneLoad"}, {}, {}},
        {"panel: every function failing", kPanel,
         [](const std::string& script) { return script + FailingAfterWork("_G", kPanelFunctions); },
         &BrokenScriptsTest::PlayTheAtticThroughEveryCallback, Broken(kPanelFunctions), {}, {}},
        {"inventory: syntax error", kInventory, WithSyntaxError, &BrokenScriptsTest::PokeAtTheAttic,
         {"inventory.lua:", "InventoryOnSceneLoad"}, {}, {}},
        {"inventory: every function failing", kInventory,
         [](const std::string& script) { return script + FailingAfterWork("_G", kInventoryFunctions); },
         &BrokenScriptsTest::PlayTheAtticThroughEveryCallback, Broken(kInventoryFunctions), {}, {}},
        {"menu: syntax error", kMenu, WithSyntaxError, &BrokenScriptsTest::LeaveThePlayersScreenForNoMenu,
         {"menu.lua:", "ShowMenu"}, {}, {}},
        {"credits: syntax error", kCredits, WithSyntaxError, &BrokenScriptsTest::AskForTheCredits,
         {"credits.lua:", "ShowCredits"}, {}, {}},
        {"buttons' mouse functions failing", kWidgets,
         [](const std::string& script)
         { return script + FailingAfterWork("_G", {"ScreenButtonMouseEnter", "ScreenButtonMouseLeave"}); },
         &BrokenScriptsTest::HoverThePlayersScreen, Broken({"ScreenButtonMouseEnter", "ScreenButtonMouseLeave"}), {},
         {}},
    };
    for (const SCase& broken : cases)
        Run(broken);
}

} // namespace
