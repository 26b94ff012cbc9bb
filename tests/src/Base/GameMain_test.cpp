#include "tests/support/FailingSystemCall.h"
#include "tests/support/GameDriver.h"
#include "framework/services/CLocalization.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include <sys/syscall.h>

// The program from its entry to its end, headless on the game's data: the start-up sequence and the first picture,
// the exit that stores the window mode, and the start-ups that fail.

using testing_support::CGameFolder;
using testing_support::GameDriver;
using testing_support::SGameRunOptions;

namespace
{

constexpr DWORD kBlack = 0xFF000000;

std::string Text(const std::string& key)
{
    return CLocalization::Instance()->GetString(key);
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(GameMainTest, StartsOnTheGameDataDrawsTheFirstPictureAndExitsInOrder)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.EvalLua("GM == GetGameManager()"), "true");
    EXPECT_EQ(game.EvalLua("APP == GetGameApp()"), "true");
    EXPECT_EQ(game.EvalLua("SCR_W .. 'x' .. SCR_H"), "1024x768");
    // "StartApplication" opened the logo; at half its time (frames of 20 ms) its picture fills the screen.
    ASSERT_TRUE(game.Step(75));
    EXPECT_EQ(game.EvalLua("GM:GetCurrentScreen():GetName()"), "logo");
    EXPECT_GT(game.CountPixelsNotOf(kBlack, 0, 0, 1024, 768), 1024 * 768 * 9 / 10);
    // The 1024 x 768 desktop leaves no room for the window that app.ini asks for.
    const std::string forcing = Text("WARNING") + ": " + Text("FORCING_FULLSCREEN");
    EXPECT_EQ(game.MessageBoxes(), std::vector<std::string>{forcing});

    EXPECT_EQ(game.Close(), 0);
    // So the game ran full screen, and says so in the ini.
    EXPECT_TRUE(Contains(game.ReadSaveFile("app.ini"), "Windowed=0")) << game.ReadSaveFile("app.ini");
    EXPECT_FALSE(Contains(game.ReadSaveFile("Log.html"), "Lua error"));
}

TEST(GameMainTest, StoresTheWindowedModeAtExitWhenTheDesktopHasRoomForIt)
{
    SGameRunOptions options;
    options.desktop = {1600, 1200, 32};
    GameDriver game(options);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.Step());
    // With no player yet the game starts full screen; the player's choice of a window is what exit stores.
    EXPECT_EQ(game.RunLua("GM:SetFullScreen(false)"), "");
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(game.EvalLua("APP:IsFullScreen()"), "false");
    EXPECT_EQ(game.RunLua("APP:Exit()"), "");
    EXPECT_FALSE(game.Step(2));
    EXPECT_EQ(game.ExitCode(), 0);
    EXPECT_TRUE(Contains(game.ReadSaveFile("app.ini"), "Windowed=1")) << game.ReadSaveFile("app.ini");
}

TEST(GameMainTest, AMissingResourceScriptEndsTheStartUpWithItsMessage)
{
    CGameFolder folder;
    folder.Remove("data/Resource/main.res");
    folder.Replace("data/Scripts/GameInit.lua", "initRan = true\n");
    SGameRunOptions options;
    options.gameFolder = folder.Path();
    options.desktop = {1600, 1200, 32};
    GameDriver game(options);
    game.ExpectTrouble("Script 'data\\Resource\\main.res' not found.");
    EXPECT_FALSE(game.Start());
    EXPECT_EQ(game.ExitCode(), 1);
    const std::string message = "Script 'data\\Resource\\main.res' not found.";
    EXPECT_EQ(game.MessageBoxes(), std::vector<std::string>{"Initialization fail.: " + message});
    EXPECT_TRUE(Contains(game.ReadSaveFile("Log.html"), message));
    EXPECT_EQ(game.EvalLua("initRan"), "nil");
}

TEST(GameMainTest, RefusesADesktopThatCannotShowTheGame)
{
    struct Case
    {
        platform::DisplayMode desktop;
        std::string message;
    };
    const Case cases[] = {
        {{768, 1024, 32}, "Portrait Mode: The game cannot be run in Portrait mode."},
        {{800, 600, 32}, "Initialization fail.: The application requires screen resolution 1024 x 768."},
    };
    for (const Case& c : cases)
    {
        SGameRunOptions options;
        options.desktop = c.desktop;
        GameDriver game(options);
        EXPECT_FALSE(game.Start());
        EXPECT_EQ(game.ExitCode(), 1);
        EXPECT_EQ(game.MessageBoxes(), std::vector<std::string>{c.message});
        EXPECT_EQ(game.ReadSaveFile("Log.html"), "") << "nothing is built before the display check";
    }
}

SGameRunOptions OnDesktop(platform::DisplayMode desktop)
{
    SGameRunOptions options;
    options.desktop = desktop;
    return options;
}

// A start that cannot go on shows the stop sign, a warning the exclamation mark; the game's window, while there is
// one, owns the boxes of the framework's messages and of its forced switch to full screen.
TEST(GameMainTest, EachMessageBoxShowsItsIconAndStandsOverTheWindowWhenTheWindowOwnsIt)
{
    CGameFolder withoutResources;
    withoutResources.Remove("data/Resource/main.res");
    SGameRunOptions noResources = OnDesktop({1600, 1200, 32});
    noResources.gameFolder = withoutResources.Path();
    SGameRunOptions noWindow;
    noWindow.windowFails = true;
    SGameRunOptions noGameFolder;
    noGameFolder.gameFolder = withoutResources.Path() + "/missing";

    struct Case
    {
        const char* what;
        SGameRunOptions options;
        std::string caption;
        std::string look;
        bool lockFails = false;
        std::string trouble = std::string();
    };
    const Case cases[] = {
        {"a portrait desktop", OnDesktop({768, 1024, 32}), "Portrait Mode", "error alone"},
        {"a desktop without the game's mode", OnDesktop({800, 600, 32}), "Initialization fail.", "error alone"},
        {"no game folder", noGameFolder, "Initialization fail.", "error alone"},
        {"no lock on the save folder", SGameRunOptions(), "Initialization fail.", "error alone", true},
        {"no window", noWindow, "Initialization fail.", "warning over the window", false, "Error OAK creating."},
        {"no resource script", noResources, "Initialization fail.", "warning over the window", false, "not found."},
        {"no room for a window", SGameRunOptions(), "Warning", "warning over the window"},
    };
    for (const Case& c : cases)
    {
        GameDriver game(c.options);
        if (!c.trouble.empty())
            game.ExpectTrouble(c.trouble);
        if (c.lockFails)
            testing_support::RunWithFailingSystemCall(SYS_flock, ENOLCK, [&] { game.Start(); });
        else
            game.Start();
        ASSERT_EQ(game.MessageBoxes().size(), 1u) << c.what;
        EXPECT_EQ(game.MessageBoxes()[0].rfind(c.caption + ": ", 0), 0u) << c.what << ": " << game.MessageBoxes()[0];
        EXPECT_EQ(game.MessageBoxLooks(), std::vector<std::string>{c.look}) << c.what;
    }
}

} // namespace
