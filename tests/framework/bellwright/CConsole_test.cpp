/*
 * Tests the in-game console: showing it with the console key, typing and submitting lines to the
 * script hook, history browsing and its file, tab completion, clipboard paste, the script-side
 * BlockExecution wait, error lines and command files. CConsoleTest gives each test a fresh
 * singleton, a save folder for this process and a history file named after the test. It also stubs
 * the Lua hooks so that a submitted line is evaluated as an expression and noted in the journal.
 * Drive wires a console into the fixture's per-frame callbacks, and Press and Enter inject one key
 * per frame. The application tests check how the singleton joins an application's element tree.
 */
#include "framework/bellwright/CConsole.h"

#include "framework/tarn/CEngine.h"
#include "framework/services/CResourceManager.h"
#include "tests/framework/bellwright/AppTestSupport.h"
#include "tests/framework/bellwright/GuiScriptSupport.h"
#include "tests/framework/bellwright/GuiTestFixture.h"

#include "engine/oakFont.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{

using Bellwright::CConsole;
using gui_test::Journal;
using gui_test::RunLua;

namespace fs = std::filesystem;

// Key codes the tests inject; the console reacts to them as Tab, history Up and Down, the Ctrl
// modifier for paste, and Enter to submit.
constexpr int kTab = 9;
constexpr int kUp = 0x26;
constexpr int kDown = 0x28;
constexpr int kCtrl = 0x11;
constexpr int kEnter = 0x0D;

//! The engine owner of these tests: its save folder holds the console history, and a test may ask it to quit.
class CTestOwner : public TarnFramework::CEngine
{
public:
    // The trailing slash is appended by the caller, so the console's history files land inside the
    // folder.
    explicit CTestOwner(const std::string& saveFolder) { m_saveDataPath = saveFolder; }
    void RequestQuit(bool quit) { m_quit = quit; }
};

using test_support::ReadFile;

class CConsoleTest : public gui_test::GuiTest
{
protected:
    // The process id keeps test processes that run at the same time from sharing one folder, and
    // so from sharing history files.
    static fs::path SaveFolder() { return fs::temp_directory_path() / ("oak_console_" + std::to_string(::getpid())); }

    static void TearDownTestSuite() { fs::remove_all(SaveFolder()); }

    // ReleaseInstance runs before anything else so that no singleton and no history loaded by an
    // earlier test survives into this one.
    void SetUp() override
    {
        // Each test's console is a run of its own, on its own history file.
        CConsole::ReleaseInstance();
        fs::create_directories(SaveFolder());
        owner = std::make_unique<CTestOwner>(SaveFolder().string() + "/");
        GuiTest::SetUp();
        Journal().clear();
        // ProcessConsoleCommand notes "command <line>" and returns the line evaluated as an
        // expression, so "6*7" answers "42". A line that fails to compile answers the empty
        // string. GetAutocompletion starts as nil, so Tab uses only the registered commands until
        // a test defines it.
        RunLua("function RegisterConsoleCommands() end\n"
               "function ProcessConsoleCommand(console, line)\n"
               "  TestNote('command ' .. line)\n"
               "  local chunk = loadstring('return ' .. line)\n"
               "  if chunk then return tostring(chunk()) end\n"
               "  return ''\n"
               "end\n"
               "GetAutocompletion = nil\n");
        // Each test writes its own history file, so a test never reads history stored by another
        // test.
        historyPath =
            (SaveFolder() / ("history_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                .string();
    }

    void TearDown() override
    {
        // The callbacks hold a console by reference, so they are dropped before the fixture and
        // the singleton are torn down.
        afterUpdate = nullptr;
        afterRender = nullptr;
        GuiTest::TearDown();
        CConsole::ReleaseInstance();
        owner.reset();
    }

    //! The console reads the keys of the frame as it does while a script waits on it, and draws as the
    //! application's element tree has it drawn.
    void Drive(CConsole& console)
    {
        // The console key toggles the singleton each frame. Keys are read only while the console
        // is not paused, which matches the way it takes input while a script waits on it.
        afterUpdate = [&console]
        {
            CConsole::ToggleOnConsoleKey();
            if (!console.IsPaused())
                console.TakeInput();
        };
        // A hidden console draws nothing.
        afterRender = [&console]
        {
            if (console.IsVisible())
                console.Render(0);
        };
    }

    //! Key presses with their characters in one frame, or a special key alone.
    void Press(int key, int character = 0)
    {
        // The key down and key up share one batch and one frame, so each press is taken whole
        // before the next one.
        Inject({gui_test::KeyDown(key, character), gui_test::KeyUp(key)});
        Frame();
    }

    void Enter() { Press(kEnter, 13); }

    std::unique_ptr<CTestOwner> owner;
    std::string historyPath;
};

TEST_F(CConsoleTest, TheGraveKeyShowsTheConsoleAndAnEnteredLineRunsWithItsAnswerDrawn)
{
    CConsole* console = CConsole::GetInstance();
    ASSERT_FALSE(console->IsVisible());
    ASSERT_TRUE(console->IsPaused());
    Drive(*console);
    Frame();
    // The lit count taken before the console is shown is the baseline for the backdrop check at
    // the end.
    const int litBefore = LitPixels(0, 40, kWidth, 60);

    // Showing the console also unpauses it, and the second press of the same key hides and pauses
    // it again.
    Press(CConsole::kConsoleKey, '`');
    ASSERT_TRUE(console->IsVisible());
    ASSERT_FALSE(console->IsPaused());
    Type("6*7");
    EXPECT_EQ(console->GetInput(), "6*7");
    // Submitting clears the input line and puts the answer first in the line list; the newest line
    // comes first.
    Enter();
    ASSERT_FALSE(console->GetLines().empty());
    EXPECT_EQ(console->GetLines().front(), "42");
    EXPECT_EQ(console->GetInput(), "");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"command 6*7"}));

    // The answer is the newest line, drawn in green just above the input line at y = 100.
    const float lineHeight =
        Bellwright::CResourceManager::Instance()->GetFont("SystemFont", true).GetValue()->GetHeight();
    // The scan band starts 0.7 of a line height above y = 100, so it spans most of the answer line
    // and stops at the input line.
    const int top = static_cast<int>(100.0f - lineHeight * 0.7f);
    int green = 0;
    for (int y = top; y < 100; ++y)
        for (int x = 10; x < 40; ++x)
        {
            const DWORD pixel = Pixel(x, y);
            // Counts pixels that are clearly green and weak in red, so white or grey text and the
            // backdrop are not counted.
            if (GETG(pixel) > 0x60 && GETR(pixel) < 0x40)
                ++green;
        }
    EXPECT_GT(green, 5) << "the answer line is drawn";
    EXPECT_GT(LitPixels(0, 40, kWidth, 60), litBefore) << "the backdrop and text are drawn";

    Press(CConsole::kConsoleKey, '`');
    EXPECT_FALSE(console->IsVisible());
    EXPECT_TRUE(console->IsPaused());
}

TEST_F(CConsoleTest, OnlyAScriptWaitingOnTheConsoleLetsItTakeTheInputQueue)
{
    CConsole* console = CConsole::GetInstance();
    // The console is shown and active, but no script waits on it.
    console->SetVisible(true);
    console->Activate();
    int seenByOthers = 0;
    bool called = false;
    // Each frame drains whatever events are left in the queue, so this count is what the other
    // screens would receive. Once some have been seen, a script is made to wait on the console
    // while the second batch is still queued.
    afterUpdate = [&]
    {
        console->Update(0.0f);
        oakInputEvent event{};
        while (oak->Input_GetEvent(&event))
            ++seenByOthers;
        if (!called && seenByOthers > 0)
        {
            called = true;
            RunLua("Console:BlockExecution(); TestNote('released')");
        }
    };
    // The first batch has three events and all of them reach the other screens. The second batch,
    // y with a mouse move and Enter, is taken by the waiting console and releases the script, so
    // the count stays at 3.
    Inject({gui_test::KeyDown('A', 'a'), gui_test::MouseMove(5, 5), gui_test::KeyDown('B', 'b')});
    Inject({gui_test::KeyDown('Y', 'y'), gui_test::MouseMove(6, 6), gui_test::KeyDown(kEnter, 13)});
    Frame();
    EXPECT_EQ(seenByOthers, 3) << "a shown console leaves the keys to the screens";
    EXPECT_EQ(Journal(), (std::vector<std::string>{"released"})) << "the waiting console took y and Enter";
    EXPECT_EQ(console->GetInput(), "");
    // Hides the console again so that the next test does not start with it shown.
    console->Toggle();
}

TEST_F(CConsoleTest, TypingKeepsPrintableCharactersUpToTheClosingBrace)
{
    // This console is local and built on the per-test history file, so the singleton is not
    // involved.
    CConsole console(historyPath);
    console.Activate();
    Drive(console);
    // Space and '}' are kept, while '~' and the character 0xE0 are dropped. 'v' is kept, and 'q'
    // is removed again by the backspace, which leaves " }v".
    Press(0x20, ' ');
    Press(0xDD, '}');
    Press(0xC0, '~');
    Press(0xC0, 0xE0);
    Press('V', 'v');
    Press('Q', 'q');
    Press(8, 8);
    EXPECT_EQ(console.GetInput(), " }v");
}

TEST_F(CConsoleTest, HistoryKeepsOneCopyOfARepeatedLineAndUpAndDownBrowseIt)
{
    CConsole console(historyPath);
    console.Activate();
    Drive(console);
    // With empty history, Up leaves the input empty and the position unchanged.
    Press(kUp);
    EXPECT_EQ(console.GetInput(), "") << "Up at the start changes nothing";
    Type("1+1");
    Enter();
    // The repeated "1+1" is not stored a second time, so the history holds two lines.
    Type("1+1");
    Enter();
    Type("2+2");
    Enter();
    EXPECT_EQ(console.GetHistory(), (std::vector<std::string>{"1+1", "2+2"}));
    Press(kUp);
    EXPECT_EQ(console.GetInput(), "2+2");
    // Up stops at the oldest entry: the second press moves to "1+1" and the third leaves it at
    // position 0.
    Press(kUp);
    Press(kUp);
    EXPECT_EQ(console.GetInput(), "1+1");
    EXPECT_EQ(console.GetHistoryPosition(), 0u);
    Press(kDown);
    EXPECT_EQ(console.GetInput(), "2+2");
    // Down past the newest entry clears the input and leaves the position equal to the history
    // size, which is 2 here.
    Press(kDown);
    Press(kDown);
    EXPECT_EQ(console.GetInput(), "");
    EXPECT_EQ(console.GetHistoryPosition(), 2u);
    // The file starts with the position, then holds one stored line per row.
    EXPECT_EQ(ReadFile(historyPath), "2\n1+1\n2+2\n") << "every stored line is written to the file";
}

TEST_F(CConsoleTest, TabCyclesThroughTheMatchingCommandsThenAsksTheScripts)
{
    CConsole console(historyPath);
    console.Activate();
    Drive(console);
    console.RegisterCommand("load_level");
    console.RegisterCommand("load_game");
    console.RegisterCommand("quit");
    // Registering the same name twice leaves a single entry, so three commands are counted.
    console.RegisterCommand("load_level");
    EXPECT_EQ(console.GetCommands().size(), 3u);
    // Completion tries the commands in the order they were registered and appends a space. Each
    // Tab moves to the next match and wraps around, and "quit" never matches "lo".
    Type("lo");
    Press(kTab, 9);
    EXPECT_EQ(console.GetInput(), "load_level ");
    Press(kTab, 9);
    EXPECT_EQ(console.GetInput(), "load_game ");
    Press(kTab, 9);
    EXPECT_EQ(console.GetInput(), "load_level ");

    // Once GetAutocompletion exists, its return value replaces the input. The backspace drops the
    // trailing space and 'x' is typed, so no registered command matches and the script is asked
    // with "load_levelx" as both arguments.
    RunLua("function GetAutocompletion(console, typed, input) return 'completed ' .. typed .. '|' .. input end");
    Press(8, 8);
    Type("x");
    Press(kTab, 9);
    EXPECT_EQ(console.GetInput(), "completed load_levelx|load_levelx");
}

TEST_F(CConsoleTest, CtrlVAppendsTheClipboardUnchanged)
{
    CConsole console(historyPath);
    console.Activate();
    Drive(console);
    Platform().clipboard = "first line\nsecond\t~\xC0";
    Type("> ");
    // Ctrl is held around the V press. The newline, the tab and the high byte in the clipboard all
    // reach the input unfiltered, although typed characters like these would be dropped.
    Inject({gui_test::KeyDown(kCtrl), gui_test::KeyDown('V', 0x16), gui_test::KeyUp('V'), gui_test::KeyUp(kCtrl)});
    Frame();
    EXPECT_EQ(console.GetInput(), "> first line\nsecond\t~\xC0");
    // The fake clipboard is shared, so it is emptied for the tests that follow.
    Platform().clipboard.clear();
}

TEST_F(CConsoleTest, BlockExecutionWaitsForYAndEnter)
{
    CConsole* console = CConsole::GetInstance();
    Drive(*console);
    RunLua("function WaitForUser()\n"
           "  TestNote('before')\n"
           "  Console:BlockExecution()\n"
           "  TestNote('after')\n"
           "end");
    // The nested loop takes one batch per pass: a refused line, then y with blanks around it.
    Inject({gui_test::KeyDown('N', 'n'), gui_test::KeyDown(kEnter, 13)});
    // The second batch surrounds y with blanks; the trace shows that the blanks do not stop y from
    // being accepted.
    Inject({gui_test::KeyDown(0x20, ' '), gui_test::KeyDown('Y', 'y'), gui_test::KeyDown(0x20, ' ')});
    Inject({gui_test::KeyDown(kEnter, 13)});
    bool called = false;
    // The flag makes the script run only once, on the first outer frame; the nested loop then
    // consumes the three batches.
    afterUpdate = [&]
    {
        if (called)
            return;
        called = true;
        RunLua("WaitForUser()");
    };
    Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"before", "after"})) << "the refused line was not processed";
    EXPECT_FALSE(console->IsExecutionBlocked());
    EXPECT_NE(console->GetLines().front().find("Script execution blocked at function WaitForUser()"), std::string::npos)
        << console->GetLines().front();
    EXPECT_NE(console->GetLines().front().find(" line: 3. Continue?"), std::string::npos);
    // Lines refused while blocked are not stored in the history.
    EXPECT_EQ(std::count(console->GetHistory().begin(), console->GetHistory().end(), "n"), 0);

    // A note from the new callback shows that the outer frame callback runs again after the nested
    // loop ends.
    afterUpdate = [] { gui_test::TestNote("outer frame"); };
    Frame();
    EXPECT_EQ(Journal().back(), "outer frame") << "the frame function is back";
}

TEST_F(CConsoleTest, AQuitWhileBlockedEndsTheWaitAndRestoresTheFrame)
{
    CConsole* console = CConsole::GetInstance();
    int blockedFrames = 0;
    afterRender = [&]
    {
        // The counter advances only while a script is blocked, so the quit is requested on the
        // third blocked frame.
        if (console->IsExecutionBlocked() && ++blockedFrames == 3)
            owner->RequestQuit(true);
    };
    bool called = false;
    afterUpdate = [&]
    {
        if (!called)
        {
            called = true;
            RunLua("Console:BlockExecution(); TestNote('released')");
        }
    };
    Frame();
    EXPECT_EQ(blockedFrames, 3);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"released"}));
    EXPECT_FALSE(console->IsExecutionBlocked());
    // The quit request is cleared, otherwise the next Frame would stop as well.
    owner->RequestQuit(false);
    afterUpdate = [] { gui_test::TestNote("outer frame"); };
    Frame();
    EXPECT_EQ(Journal().back(), "outer frame");
}

TEST_F(CConsoleTest, ScriptErrorsBecomeConsoleLinesAndShowItActiveWithAFreshInputLine)
{
    CConsole* console = CConsole::GetInstance();
    Drive(*console);
    Press(CConsole::kConsoleKey, '`');
    Type("half");
    // Hiding the console pauses it but keeps the half-typed input.
    Press(CConsole::kConsoleKey, '`');
    ASSERT_TRUE(console->IsPaused());
    ASSERT_EQ(console->GetInput(), "half");
    // A script error shows the console unpaused, with the error text as the newest line and a
    // cleared input line.
    RunLua("error('console sees this')");
    EXPECT_TRUE(console->IsVisible());
    EXPECT_FALSE(console->IsPaused());
    EXPECT_EQ(console->GetInput(), "");
    EXPECT_NE(console->GetLines().front().find("console sees this"), std::string::npos);
    RunLua("Console:Log('from a script')");
    EXPECT_EQ(console->GetLines().front(), "from a script");
    console->Toggle();
}

TEST_F(CConsoleTest, OnlyTheNewestTwentyFiveLinesAreKept)
{
    CConsole console(historyPath);
    // 26 lines are added. The newest, "26", comes first, and "1" falls off the end, so "2" is the
    // oldest kept and the list holds 25 lines.
    for (int i = 1; i <= 26; ++i)
        console.AddLine(std::to_string(i));
    EXPECT_EQ(console.GetLines().size(), CConsole::kMaxLines);
    EXPECT_EQ(console.GetLines().front(), "26");
    EXPECT_EQ(console.GetLines().back(), "2");
}

TEST_F(CConsoleTest, RunFileSubmitsEveryLineButCommentsAndEmptyOnes)
{
    CConsole console(historyPath);
    const fs::path file = SaveFolder() / "commands.txt";
    // Line endings are stripped, so "\r\n" and "\n" both end a line. Lines starting with ';' and
    // empty lines are skipped, while " 3+4 " is submitted with its blanks kept.
    std::ofstream(file, std::ios::binary) << "; a comment\r\n1+2\r\n\r\n 3+4 \n";
    EXPECT_TRUE(console.RunFile(file.string()));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"command 1+2", "command  3+4 "}));
    EXPECT_EQ(console.GetLines().front(), "7");

    // An unreadable file returns false and adds an error line built from the system error text.
    EXPECT_FALSE(console.RunFile((SaveFolder() / "missing.txt").string()));
    EXPECT_EQ(console.GetLines().front(), "Error: No such file or directory\n");
}

TEST_F(CConsoleTest, AHistoryFileIsReadWithItsPositionClamped)
{
    struct SCase
    {
        const char* file;
        std::vector<std::string> history;
        unsigned position;
    };
    // Each case gives the file, the expected history and the expected position. An empty line is
    // kept as an entry. A position of 99 with one line is clamped to 1. A first line that is not a
    // number yields empty history at position 0 and logs a failure. An empty file yields empty
    // history.
    const SCase cases[] = {
        {"1\nfirst\n\nthird\n", {"first", "", "third"}, 1},
        {"99\r\nonly\r\n", {"only"}, 1},
        {"not a number\nline\n", {}, 0},
        {"", {}, 0},
    };
    for (const SCase& c : cases)
    {
        std::ofstream(historyPath, std::ios::binary) << c.file;
        CConsole console(historyPath);
        EXPECT_EQ(console.GetHistory(), c.history) << c.file;
        EXPECT_EQ(console.GetHistoryPosition(), c.position) << c.file;
    }
    EXPECT_NE(Log().find("Failed to read console history"), std::string::npos);

    // A history file that does not exist leaves the history empty.
    CConsole console(historyPath + ".missing");
    EXPECT_TRUE(console.GetHistory().empty());
}

} // namespace

namespace
{

//! Counts the mouse presses that reach the application's responders.
class CCountingApp : public app_test::TestApp
{
public:
    using TestApp::TestApp;
    // Returning true claims the press after counting it, so each click that reaches the
    // application adds one.
    bool MouseDown(Bellwright::CInputEvent*) override
    {
        ++mouseDowns;
        return true;
    }
    int mouseDowns = 0;
};

class CConsoleInApplicationTest : public app_test::AppTest
{
protected:
    //! The console of each test is its own, made by the test.
    void SetUp() override
    {
        AppTest::SetUp();
        // The singleton is released after the application fixture is up, so each test makes its
        // own console.
        CConsole::ReleaseInstance();
    }

    void TearDown() override
    {
        CConsole::ReleaseInstance();
        AppTest::TearDown();
    }

    //! Two frames: the first queues a typed "a" and a click, the second takes them.
    void TypeAndClick(CCountingApp& app)
    {
        // The frame counter is reset and the stop is requested in frame 2, so the queued key and
        // click are handled in between.
        app.frames = 0;
        app.perFrame = [&](int frame)
        {
            if (frame == 0)
            {
                fake.PushKeyDown('A', 'a');
                fake.PushButton(platform::MessageType::ButtonDown, 1, 10, 10);
            }
            if (frame == 2)
                app.GetRunLoop()->RequestStop();
        };
        app.Run();
    }
};

TEST_F(CConsoleInApplicationTest, TheShownConsoleSitsOnTopOfTheTreeAndLeavesTheInputToTheApplication)
{
    WriteIni("[SYSTEM]\nWindowed=1\n");
    CCountingApp app(save, 1024.0f, 768.0f);
    ASSERT_TRUE(app.Initialize());
    RunLua("function RegisterConsoleCommands() end");
    CConsole* console = CConsole::GetInstance();
    // GetInstance puts the console into the running application's tree. Order 1000 places it above
    // the other children.
    EXPECT_EQ(console->GetParent(), static_cast<Bellwright::CTreeRoot*>(&app));
    EXPECT_EQ(console->GetOrder(), 1000);

    TypeAndClick(app);
    // The typed "a" never reaches the hidden console, and the click still reaches the application.
    EXPECT_EQ(console->GetInput(), "") << "a hidden, paused console takes nothing";
    EXPECT_EQ(app.mouseDowns, 1);

    // Showing the console alone does not make it read keys; only a script blocked on it does that.
    Bellwright::ShowConsole();
    TypeAndClick(app);
    EXPECT_EQ(console->GetInput(), "") << "no script waits on it, so the shown console reads no keys";
    EXPECT_EQ(app.mouseDowns, 2) << "the click reached the application";
    // The console is removed from the tree before the application goes away at the end of the
    // test.
    app.RemoveChild(console);
}

TEST_F(CConsoleInApplicationTest, AConsoleMadeBeforeTheApplicationJoinsItWhenNextAskedFor)
{
    RunLua("function RegisterConsoleCommands() end");
    // With no application yet, the console has no parent. The next GetInstance after Initialize
    // returns the same object, now placed under the application.
    CConsole* console = CConsole::GetInstance();
    EXPECT_EQ(console->GetParent(), nullptr);
    WriteIni("[SYSTEM]\nWindowed=1\n");
    CCountingApp app(save, 1024.0f, 768.0f);
    ASSERT_TRUE(app.Initialize());
    EXPECT_EQ(CConsole::GetInstance(), console);
    EXPECT_EQ(console->GetParent(), static_cast<Bellwright::CTreeRoot*>(&app));
    app.RemoveChild(console);
}

} // namespace
