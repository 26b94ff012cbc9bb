#include "tests/support/GameDriver.h"
#include "tests/support/InjectingPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The player's keys and clicks through the real program on its own data, headless: a key that ends one screen does
// not reach the next, the cursor and a click follow the pointer across a change of window mode, and Escape closes
// the in-game menu.

using testing_support::GameDriver;
using testing_support::SGameRunOptions;

namespace
{

constexpr int kSpace = 0x20;
constexpr int kEnter = 0x0D;
// The players screen's Add button, and a stretch of its plank wall without controls.
constexpr int kAddX = 730, kAddY = 612;
constexpr int kWallX = 100, kWallY = 420, kOtherWallY = 200;

std::string CurrentScreen(GameDriver& game)
{
    return game.EvalLua("GM:GetCurrentScreen() and GM:GetCurrentScreen():GetName()");
}

//! Runs frames until the current screen is name; false when it is not within limit frames.
bool StepUntilScreen(GameDriver& game, const std::string& name, int limit)
{
    for (int i = 0; i < limit && CurrentScreen(game) != name; ++i)
        if (!game.Step())
            return false;
    return CurrentScreen(game) == name;
}

//! Types text (capitals and digits) one key a frame.
void Type(GameDriver& game, const std::string& text)
{
    for (char c : text)
    {
        game.PressKey(c, c);
        ASSERT_TRUE(game.Step());
    }
}

} // namespace

// Space held past the keyboard's repeat delay: its repeats and its release come to the players screen.
TEST(InputAcrossScreens, TheKeyThatSkipsTheIntroTypesNothingIntoThePlayersName)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(StepUntilScreen(game, "intro", 400));
    ASSERT_TRUE(game.Step(10));
    game.Inject({testing_support::KeyDown(kSpace, ' ')});
    ASSERT_TRUE(StepUntilScreen(game, "PLAYERS", 5));
    ASSERT_TRUE(game.Step(25));
    platform::Message repeat = testing_support::KeyDown(kSpace, ' ');
    repeat.repeat = true;
    game.Inject({repeat});
    game.Inject({repeat});
    game.Inject({testing_support::KeyUp(kSpace)});
    ASSERT_TRUE(game.Step(5));

    ASSERT_NO_FATAL_FAILURE(Type(game, "TESTER"));
    game.PressKey(kSpace, ' ');
    ASSERT_TRUE(game.Step());
    ASSERT_NO_FATAL_FAILURE(Type(game, "2"));
    game.PressKey(kEnter, kEnter);
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(game.EvalLua("GM:GetProfilesCount()"), "1");
    EXPECT_EQ(game.EvalLua("GM:GetCurrPlayer() and GM:GetCurrPlayer().name"), "TESTER 2") << "a fresh Space types";
}

namespace
{

//! The square of the frame where the cursor's picture shows with the pointer at (x, y).
std::vector<DWORD> CursorSquare(GameDriver& game, int x, int y)
{
    return game.Pixels(x, y, 24, 24);
}

//! Alt+Enter with the window moving under the pointer, which then rests at (x, y) of the back buffer unmoved.
void SwitchWindowModeUnder(GameDriver& game, int x, int y)
{
    game.OnGameThread(
        [x, y]
        {
            auto* injecting = dynamic_cast<testing_support::CInjectingPlatform*>(&platform::GetPlatform());
            ASSERT_NE(injecting, nullptr);
            injecting->PlacePointerAtModeSwitch(x, y);
        });
    game.Inject({testing_support::SysKeyDown(kEnter)});
}

} // namespace

TEST(InputAcrossScreens, AfterAWindowModeSwitchTheCursorAndAClickAreWhereThePointerRests)
{
    SGameRunOptions options;
    options.desktop = {1600, 1200, 32}; // room for a window: both modes are open to the player
    GameDriver game(options);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.SkipOpening());
    ASSERT_TRUE(StepUntilScreen(game, "PLAYERS", 5));
    ASSERT_TRUE(game.Step(30));
    const std::string fullScreen = game.EvalLua("APP:IsFullScreen()");

    game.MoveMouse(kWallX, kOtherWallY);
    ASSERT_TRUE(game.Step(2));
    const std::vector<DWORD> bareWall = CursorSquare(game, kWallX, kWallY);
    game.MoveMouse(kWallX, kWallY);
    ASSERT_TRUE(game.Step(2));
    ASSERT_NE(CursorSquare(game, kWallX, kWallY), bareWall) << "the game draws its cursor";
    const std::vector<DWORD> bareOtherWall = CursorSquare(game, kWallX, kOtherWallY);

    SwitchWindowModeUnder(game, kWallX, kOtherWallY);
    ASSERT_TRUE(game.Step(2));
    ASSERT_NE(game.EvalLua("APP:IsFullScreen()"), fullScreen);
    EXPECT_EQ(CursorSquare(game, kWallX, kWallY), bareWall) << "the cursor left its old place";
    EXPECT_NE(CursorSquare(game, kWallX, kOtherWallY), bareOtherWall) << "the cursor is where the pointer rests";

    // A name typed, then the window mode switched back with the pointer resting on Add: a click there adds the player.
    ASSERT_NO_FATAL_FAILURE(Type(game, "TESTER"));
    SwitchWindowModeUnder(game, kAddX, kAddY);
    ASSERT_TRUE(game.Step());
    ASSERT_EQ(game.EvalLua("APP:IsFullScreen()"), fullScreen);
    game.Inject({testing_support::ButtonDown(1, kAddX, kAddY)});
    game.Inject({testing_support::ButtonUp(1, kAddX, kAddY)});
    ASSERT_TRUE(game.Step(2));
    EXPECT_EQ(game.EvalLua("GM:GetCurrPlayer() and GM:GetCurrPlayer().name"), "TESTER");
}
