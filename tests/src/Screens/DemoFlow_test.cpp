#include "tests/src/Screens/Level/LevelTestSupport.h"
#include "tests/support/GameDriver.h"

#include "framework/bellwright/CConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// "The Clockmaker's Attic" played from its start to its end through the real program on its own data, headless,
// with the mouse and keys a player uses, at 20 ms a frame: the logo, the intro movie, the players screen, the main
// menu, the load screen, the attic with its in-game menu and its closing moment, the workshop left for the main
// menu and played again to its closing moment, the ending, back to the menu, the credits, and the exit. Each
// screen's frames are read back.

using testing_support::GameDriver;

namespace
{

constexpr DWORD kBlack = 0xFF000000;
constexpr int kEnter = 0x0D;
constexpr int kSpace = 0x20;
constexpr int kKeyP = 0x50;
constexpr int kEscape = 0x1B;

// Where the screens' scripts put their controls.
constexpr int kAddX = 730, kAddY = 612;
constexpr int kDeleteX = 372, kOkX = 652, kPlayersButtonsY = 716;
constexpr int kArrowX = 772, kArrowUpY = 222, kArrowDownY = 546;
constexpr int kMenuX = 800, kMenuPlayY = 380, kMenuCreditsY = 540, kMenuExitY = 620;
constexpr int kCreditsBackX = 512, kCreditsBackY = 724;
constexpr int kEndingMenuX = 512, kEndingMenuY = 712;
constexpr int kIngameX = 512, kIngameResumeY = 350, kIngameMainMenuY = 420;
// The middle of the dialog board's parchment.
constexpr int kParchmentX = 300, kParchmentY = 530;

int Red(DWORD c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}
int Green(DWORD c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
int Blue(DWORD c)
{
    return static_cast<int>(c & 0xFF);
}

class DemoFlowTest : public ::testing::Test
{
protected:
    std::string CurrentScreen() { return game.EvalLua("GM:GetCurrentScreen() and GM:GetCurrentScreen():GetName()"); }

    //! Runs frames until the current screen is name; false when it is not within limit frames.
    bool StepUntilScreen(const std::string& name, int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (CurrentScreen() == name)
                return true;
            if (!game.Step())
                return false;
        }
        return CurrentScreen() == name;
    }

    void Click(int x, int y)
    {
        game.Click(x, y);
        ASSERT_TRUE(game.Step(2));
    }

    //! Types the letters into the players screen's name field, one a frame, then Enter.
    void TypeName(const std::string& name, bool enter = true)
    {
        for (char c : name)
        {
            game.PressKey(c >= 'a' ? c - 'a' + 'A' : c, c);
            ASSERT_TRUE(game.Step());
        }
        if (enter)
        {
            game.PressKey(kEnter, kEnter);
            ASSERT_TRUE(game.Step());
        }
    }

    //! Clicks the middle of a row of the players list (450 x 370 centred on the screen, rows of 30 pixels).
    void ClickRow(int row) { Click(512, 199 + 30 * row + 15); }

    //! Plays the current level to its end as a player does: every object to find is clicked once.
    void PlayLevel(const std::string& layout)
    {
        for (const level_test::SObject& object : level_test::ObjectsToFind(game, layout))
            Click(object.opaqueX, object.opaqueY);
    }

    //! Plays the attic to its end: its tool puzzle opens the music box, then every object is found, the ring last.
    void PlayAttic()
    {
        level_test::PlayToolPuzzle(game);
        PlayLevel("AtticLayout");
        int x = 0, y = 0;
        ASSERT_TRUE(level_test::FieldPoint(game, "ring", x, y));
        Click(x, y);
    }

    //! The mean brightness of the play field's left strip, beside the dialog board.
    int FieldBrightness()
    {
        const std::vector<DWORD> strip = game.Pixels(0, 0, 200, 600);
        long sum = 0;
        for (DWORD c : strip)
            sum += (Red(c) + Green(c) + Blue(c)) / 3;
        return static_cast<int>(sum / static_cast<long>(strip.size()));
    }

    bool FieldStopped()
    {
        bool stopped = false;
        game.OnGameThread([&] { stopped = level_test::CurrentLevel()->GetPlayField()->IsPaused(); });
        return stopped;
    }

    //! Escape on the level's panel: the in-game menu's board over the dimmed level, which stands still.
    void OpenIngameMenu()
    {
        const int field = FieldBrightness();
        game.PressKey(kEscape, kEscape);
        ASSERT_TRUE(game.Step(30));
        EXPECT_EQ(game.EvalLua("IsIngameMenuShown()"), "true");
        EXPECT_TRUE(FieldStopped());
        EXPECT_LT(FieldBrightness(), field * 6 / 10) << "the veil over the level";
        EXPECT_GT(Brightness(kParchmentX, kParchmentY), 150) << "the board's parchment";
        EXPECT_GT(game.CountPixelsNotOf(game.Pixel(kIngameX - 140, kIngameResumeY), kIngameX - 110, kIngameResumeY - 20,
                                        220, 40),
                  500)
            << "the Resume button with its caption";
    }

    //! The last object found, the level shows its closing line for a moment before it ends.
    void SeeTheClosingMoment(const std::string& levelName)
    {
        for (int i = 0; i < 300 && game.EvalLua("CurrentLevel ~= nil and CurrentLevel.leaveIn ~= nil") != "true"; ++i)
            ASSERT_TRUE(game.Step());
        // The left half of the line, away from the workshop's firefly.
        const std::vector<DWORD> before = game.Pixels(330, 270, 250, 60);
        ASSERT_TRUE(game.Step(25));
        EXPECT_EQ(CurrentScreen(), levelName) << "the level stays for its moment";
        EXPECT_TRUE(game.Pixels(330, 270, 250, 60) != before) << "the closing line";
    }

    //! Waits for the load screen to fill its bar, then opens the level with a key.
    void PassTheLoadScreen()
    {
        ASSERT_TRUE(StepUntilScreen("LOAD", 500));
        ASSERT_TRUE(game.Step(250));
        game.PressKey(kSpace, ' ');
    }

    //! The number of pixels of the rectangle, every second one in both directions, darker than a mean of 100.
    int DarkPixels(int x, int y, int width, int height)
    {
        int count = 0;
        for (int py = y; py < y + height; py += 2)
            for (int px = x; px < x + width; px += 2)
                count += Brightness(px, py) < 100 ? 1 : 0;
        return count;
    }

    //! The mean of the pixel's colour channels, 0..255.
    int Brightness(int x, int y)
    {
        const DWORD c = game.Pixel(x, y);
        return (Red(c) + Green(c) + Blue(c)) / 3;
    }

    GameDriver game;
};

TEST_F(DemoFlowTest, APlayerPlaysTheDemoFromTheLogoToTheEndingAndExits)
{
    ASSERT_TRUE(game.Start());

    // ---- The logo ends by its time; the intro movie by a key ----
    ASSERT_TRUE(StepUntilScreen("logo", 5));
    ASSERT_TRUE(game.Step(75));
    EXPECT_GT(game.CountPixelsNotOf(kBlack, 0, 0, 1024, 768), 1024 * 768 * 9 / 10) << "the logo at full strength";
    ASSERT_TRUE(StepUntilScreen("intro", 150));
    ASSERT_TRUE(game.Step(100));
    EXPECT_GT(game.CountPixelsNotOf(kBlack, 0, 0, 1024, 768), 1024 * 768 / 2) << "the movie's pictures";
    game.PressKey(kSpace, ' ');

    // ---- The players screen: a parchment on the plank wall, empty at first ----
    ASSERT_TRUE(StepUntilScreen("PLAYERS", 5));
    ASSERT_TRUE(game.Step(30));
    EXPECT_GT(game.CountPixelsNotOf(kBlack, 0, 0, 1024, 768), 1024 * 768 * 95 / 100);
    EXPECT_GT(Red(game.Pixel(240, 300)), 180) << "the parchment";
    EXPECT_LT(Red(game.Pixel(100, 300)), 140) << "the wall";
    EXPECT_GT(DarkPixels(300, 370, 424, 28), 100) << "the note that asks for a name";

    // Two players: one typed and entered, one typed and added with the button.
    TypeName("Ada");
    TypeName("Bob", false);
    Click(kAddX, kAddY);
    EXPECT_EQ(game.EvalLua("GM:GetProfilesCount()"), "2");
    EXPECT_EQ(game.EvalLua("GM:GetCurrPlayer().name"), "Bob") << "a new player is current at once";
    EXPECT_EQ(game.EvalLua("GM:GetCurrentScreen():GetSelectedPlayer()"), "Bob");
    EXPECT_EQ(DarkPixels(300, 370, 424, 28), 0) << "the note is gone";

    // A name that is taken is refused.
    TypeName("ada");
    EXPECT_EQ(game.EvalLua("GM:GetProfilesCount()"), "2");
    for (int i = 0; i < 3; ++i)
    {
        game.PressKey(8, 8); // the refused name stays in the field: backspace clears it
        ASSERT_TRUE(game.Step());
    }

    // Ada is chosen in the list and deleted.
    ClickRow(0);
    EXPECT_EQ(game.EvalLua("GM:GetCurrentScreen():GetSelectedPlayer()"), "Ada");
    Click(kDeleteX, kPlayersButtonsY);
    EXPECT_EQ(game.EvalLua("GM:GetPlayer('Ada')"), "nil");
    EXPECT_EQ(game.EvalLua("GM:GetProfilesCount()"), "1");

    // Eleven more: the list shows ten at a time and scrolls with its arrows.
    const std::vector<std::string> more = {"Cleo", "Dan", "Eve", "Finn", "Gus", "Hal",
                                           "Ivy",  "Jo",  "Kit", "Lou",  "Max"};
    const DWORD wall = game.Pixel(kArrowX, kArrowDownY);
    for (const std::string& name : more)
        TypeName(name);
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(game.EvalLua("GM:GetProfilesCount()"), "12");
    EXPECT_EQ(game.EvalLua("GM:GetCurrentScreen():ScrollUpEnabled()"), "true") << "Max, the newest, is in view";
    EXPECT_EQ(game.EvalLua("GM:GetCurrentScreen():ScrollDownEnabled()"), "false");
    EXPECT_GT(game.CountPixelsNotOf(game.Pixel(kArrowX + 30, kArrowUpY), kArrowX - 12, kArrowUpY - 12, 24, 24), 50)
        << "the up arrow shows";
    EXPECT_EQ(game.Pixel(kArrowX, kArrowDownY), wall) << "the down arrow does not";
    Click(kArrowX, kArrowUpY);
    Click(kArrowX, kArrowUpY);
    Click(kArrowX, kArrowUpY); // one more than the list has: the window stays on the list
    EXPECT_EQ(game.EvalLua("GM:GetCurrentScreen():ScrollUpEnabled()"), "false");
    EXPECT_EQ(game.EvalLua("GM:GetCurrentScreen():ScrollDownEnabled()"), "true");
    Click(kArrowX, kArrowDownY);
    Click(kArrowX, kArrowUpY);

    // Bob, at the top, plays.
    ClickRow(0);
    EXPECT_EQ(game.EvalLua("GM:GetCurrentScreen():GetSelectedPlayer()"), "Bob");
    Click(kOkX, kPlayersButtonsY);
    EXPECT_EQ(game.EvalLua("GM:GetCurrPlayer().name"), "Bob");

    // ---- The main menu: the title wall and the board with the player's name and the buttons ----
    ASSERT_TRUE(StepUntilScreen("MENU", 2));
    ASSERT_TRUE(game.Step(30));
    EXPECT_GT(Brightness(300, 480), 180) << "the great clock's face";
    EXPECT_GT(game.CountPixelsNotOf(game.Pixel(kMenuX - 120, kMenuPlayY), kMenuX - 110, kMenuPlayY - 20, 220, 40), 500)
        << "the Play button with its caption";
    Click(kMenuX, kMenuPlayY);

    // ---- The load screen: the bar fills, then a key opens the level ----
    ASSERT_TRUE(StepUntilScreen("LOAD", 2));
    ASSERT_TRUE(game.Step(26)); // the menu has faded out: about half of the bar is filled
    EXPECT_GT(Red(game.Pixel(250, 632)), 150) << "the filled part";
    EXPECT_LT(Red(game.Pixel(760, 632)), 100) << "the part still to fill";
    const int loadingLine = 424 * 30 / 4 - DarkPixels(300, 690, 424, 30);
    ASSERT_TRUE(game.Step(200));
    EXPECT_EQ(CurrentScreen(), "LOAD") << "it waits for a key";
    EXPECT_GT(Red(game.Pixel(760, 632)), 150) << "the bar has filled";
    EXPECT_GT(424 * 30 / 4 - DarkPixels(300, 690, 424, 30), loadingLine + 100)
        << "\"press any key\" is longer than \"loading\"";
    game.PressKey(kSpace, ' ');

    // ---- The attic and the workshop, each played to its end; then the ending ----
    ASSERT_TRUE(StepUntilScreen("Attic", 3));
    ASSERT_TRUE(game.Step(30));
    EXPECT_GT(game.CountPixelsNotOf(kBlack, 0, 0, 1024, 600), 1024 * 600 * 9 / 10);
    // Escape opens the in-game menu; Resume closes it and the level goes on.
    const int field = FieldBrightness();
    OpenIngameMenu();
    Click(kIngameX, kIngameResumeY);
    ASSERT_TRUE(game.Step(30));
    EXPECT_EQ(game.EvalLua("IsIngameMenuShown()"), "false");
    EXPECT_FALSE(FieldStopped());
    EXPECT_NEAR(FieldBrightness(), field, 2) << "the veil is gone";
    PlayAttic();
    SeeTheClosingMoment("Attic");
    PassTheLoadScreen();
    ASSERT_TRUE(StepUntilScreen("Workshop", 3));
    ASSERT_TRUE(game.Step(30));
    EXPECT_GT(game.CountPixelsNotOf(kBlack, 0, 0, 1024, 600), 1024 * 600 * 9 / 10);
    EXPECT_EQ(game.EvalLua("CurrentPanel():GetObject('button_down_r'):IsHidden()"), "true") << "no Back tab";

    // The in-game menu's Main menu leaves the workshop unplayed; Play opens it again.
    OpenIngameMenu();
    Click(kIngameX, kIngameMainMenuY);
    ASSERT_TRUE(StepUntilScreen("MENU", 5));
    ASSERT_TRUE(game.Step(60));
    EXPECT_GT(Brightness(300, 480), 180) << "the great clock's face";
    EXPECT_EQ(game.EvalLua("GM:GetCurrPlayer().m_gameState:GetState('CompletedLevels'):HasValue('Workshop')"), "false");
    Click(kMenuX, kMenuPlayY);
    PassTheLoadScreen();
    ASSERT_TRUE(StepUntilScreen("Workshop", 3));
    ASSERT_TRUE(game.Step(30));
    PlayLevel("WorkshopLayout");
    SeeTheClosingMoment("Workshop");
    ASSERT_TRUE(StepUntilScreen("ENDING", 500));
    ASSERT_TRUE(game.Step(30));
    EXPECT_GT(Brightness(512, 300), 120) << "the sunrise";
    Click(kEndingMenuX, kEndingMenuY);

    // ---- Back in the menu: the credits scroll and lead back; P opens the players screen, whose Play leads
    // back; Exit ends the game ----
    ASSERT_TRUE(StepUntilScreen("MENU", 2));
    ASSERT_TRUE(game.Step(30));
    Click(kMenuX, kMenuCreditsY);
    ASSERT_TRUE(StepUntilScreen("credits", 60));
    ASSERT_TRUE(game.Step(50));
    const std::vector<DWORD> names = game.Pixels(312, 60, 400, 620);
    ASSERT_TRUE(game.Step(100));
    EXPECT_NE(game.Pixels(312, 60, 400, 620), names) << "the names scroll";
    game.MoveMouse(kCreditsBackX, kCreditsBackY);
    ASSERT_TRUE(game.Step());
    Click(kCreditsBackX, kCreditsBackY);
    ASSERT_TRUE(StepUntilScreen("MENU", 60));
    ASSERT_TRUE(game.Step(30));
    game.PressKey(kKeyP, 'p');
    ASSERT_TRUE(StepUntilScreen("PLAYERS", 3));
    ASSERT_TRUE(game.Step(30));
    EXPECT_EQ(game.EvalLua("GM:GetCurrentScreen():GetSelectedPlayer()"), "Bob");
    Click(kOkX, kPlayersButtonsY);
    ASSERT_TRUE(StepUntilScreen("MENU", 2));
    ASSERT_TRUE(game.Step(30));
    game.OnGameThread(
        []
        {
            const Bellwright::CConsole* console = Bellwright::CConsole::GetInstance();
            ASSERT_TRUE(!console || console->GetLines().empty()) << console->GetLines().front();
        });
    game.Click(kMenuX, kMenuExitY);
    game.Step(5);
    EXPECT_TRUE(game.HasEnded());
    EXPECT_EQ(game.ExitCode(), 0);

    // ---- What the game wrote ----
    const std::string players = game.ReadSaveFile("data/users.xml");
    EXPECT_NE(players.find("CurrentPlayer=\"Bob\""), std::string::npos) << players;
    for (const std::string& name : more)
        EXPECT_NE(players.find("Name=\"" + name + "\""), std::string::npos) << name;
    EXPECT_EQ(players.find("\"Ada\""), std::string::npos) << "deleted";
    EXPECT_NE(players.find("Checksum"), std::string::npos);
    EXPECT_EQ(game.ReadSaveFile("data/Ada_state.xml"), "");
    const std::string bob = game.ReadSaveFile("data/Bob_state.xml");
    EXPECT_NE(bob.find("CompletedLevels"), std::string::npos) << bob;
    EXPECT_NE(bob.find("Attic"), std::string::npos) << bob;
    EXPECT_NE(bob.find("Workshop"), std::string::npos) << bob;
    EXPECT_NE(bob.find("Checksum"), std::string::npos);
    EXPECT_EQ(game.ReadSaveFile("data/Max_state.xml").find("Attic"), std::string::npos);
    const std::string log = game.ReadSaveFile("Log.html");
    for (const char* fault : {"Lua error", "Error:", "$ NO STRING $"})
    {
        const std::size_t at = log.find(fault);
        EXPECT_EQ(at, std::string::npos) << log.substr(at == std::string::npos ? 0 : at, 400);
    }
}

} // namespace
