/*
 * Drives the whole game through GameDriver and checks the opening frame by frame: the logo's fade,
 * its hand-over to the intro movie, the movie's end into the first level, cutting screens short by
 * key, click or script, and the credits screen. The fixture starts the game and runs one frame
 * before each test, so every test begins on the logo screen. Screens are identified by
 * CurrentScreenName, pictures by counting or sampling drawn pixels, and each full run also checks
 * the game's log for Lua errors.
 */
#include "src/Base/GameApp.h"

#include "framework/tarn/SEngineServices.h"
#include "tests/src/Screens/Level/LevelTestSupport.h"

#include "engine/ResDesc.h"
#include "engine/oakResourceManager.h"

#include <gtest/gtest.h>

// The opening of the demo as a player meets it, through the real program: the logo, the intro movie, and the first
// level behind them; then the credits.

namespace
{

using level_test::CurrentScreenName;
using testing_support::GameDriver;

constexpr DWORD kBlack = 0xFF000000;
// Every frame count below derives from this rate; for example, 1.5 s is 75 frames.
constexpr int kFramesPerSecond = 50;

class OpeningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Start, then one frame, so that the first screen is already current when a test body
        // runs.
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.Step());
    }

    //! Frames until the current screen is name; the number run, or -1 after limit.
    int StepUntilCurrent(const std::string& name, int limit)
    {
        // Counting starts at 1, so a change on the very next frame returns 1; a failed step also
        // returns -1.
        for (int frame = 1; frame <= limit; ++frame)
        {
            if (!game.Step())
                return -1;
            if (CurrentScreenName(game) == name)
                return frame;
        }
        return -1;
    }

    int LitPixels() { return game.CountPixelsNotOf(kBlack, 0, 0, 1024, 768); }

    bool DontSuspend()
    {
        bool state = false;
        // The flag is read on the game thread and copied out through the captured reference before
        // OnGameThread returns.
        game.OnGameThread([&] { state = GetGameApp()->IsDontSuspend(); });
        return state;
    }

    std::string Log() const { return game.ReadSaveFile("Log.html"); }

    GameDriver game;
};

TEST_F(OpeningTest, TheLogoFadesInAndOutOverItsTimeThenTheMovieEndsByItsTimeIntoTheFirstLevel)
{
    EXPECT_EQ(CurrentScreenName(game), "logo");
    EXPECT_LT(LitPixels(), 1024 * 768 / 20) << "the logo starts transparent";
    EXPECT_FALSE(DontSuspend()) << "the logo holds the focus";
    // SetUp's frame plus these 74 make 75 frames, 1.5 s, half the logo's time; its centre pixel is
    // kept to tell it apart from the movie later.
    ASSERT_TRUE(game.Step(kFramesPerSecond * 3 / 2 - 1));
    const DWORD logoCentre = game.Pixel(512, 384);
    EXPECT_GT(LitPixels(), 1024 * 768 * 9 / 10) << "opaque at half time";

    const int logoEnd = StepUntilCurrent("intro", kFramesPerSecond * 2);
    ASSERT_GT(logoEnd, 0) << "the logo ends by its time";
    // This count starts at the half-way point, so about 75 more frames put the logo's end near 3
    // s.
    EXPECT_NEAR(logoEnd, kFramesPerSecond * 3 / 2, 2);

    ASSERT_TRUE(game.Step(kFramesPerSecond));
    EXPECT_GT(LitPixels(), 1024 * 768 * 9 / 10) << "the movie fills the screen";
    EXPECT_NE(game.Pixel(512, 384), logoCentre);
    EXPECT_FALSE(DontSuspend());
    game.OnGameThread(
        [&]
        {
            oakResourceManager* resources = TarnFramework::EngineServices()->resourceManager;
            EXPECT_NE(resources->FindResDesc(RES_SPRITE, "TWLogoCredits")->handle, 0u)
                << "the movie loaded the credits' logos";
        });

    // Seven seconds and the fade-out of 0.45 s.
    const int movieEnd = StepUntilCurrent("PLAYERS", kFramesPerSecond * 8);
    ASSERT_GT(movieEnd, 0) << "the movie ends by its time";
    // The movie's 7.45 s run from its start, but one second (the Step of 50 frames above) has
    // already passed, so the end lands near 6.45 × 50 ≈ 322 frames.
    EXPECT_NEAR(movieEnd, kFramesPerSecond * (7.45 - 1.0), 3);
    EXPECT_TRUE(DontSuspend()) << "the movie screen that lost the focus lets the engine run on";
    ASSERT_TRUE(game.Step(2));
    // Only the top 600 rows are counted.
    EXPECT_GT(game.CountPixelsNotOf(kBlack, 0, 0, 1024, 600), 1024 * 600 * 9 / 10) << "the attic";
    EXPECT_EQ(Log().find("Lua error"), std::string::npos) << Log();
}

TEST_F(OpeningTest, AKeyOrAClickCutsEachScreenShort)
{
    ASSERT_TRUE(game.Step(10));
    game.PressKey(0x20, ' ');
    ASSERT_TRUE(game.Step());
    EXPECT_EQ(CurrentScreenName(game), "intro") << "the logo ends by a key";
    ASSERT_TRUE(game.Step(10));
    game.Click(300, 300);
    ASSERT_TRUE(game.Step(2));
    EXPECT_EQ(CurrentScreenName(game), "PLAYERS") << "the movie ends by a click";
}

TEST_F(OpeningTest, TheScriptCanEndTheMovie)
{
    // This key ends the logo, so the script below acts on the movie screen.
    game.PressKey(0x1B);
    ASSERT_TRUE(game.Step(2));
    ASSERT_EQ(CurrentScreenName(game), "intro");
    ASSERT_TRUE(game.Step(5));
    // The test takes an empty answer from RunLua as a run without error.
    ASSERT_EQ(game.RunLua("GM:GetCurrentScreen():Finish()"), "");
    EXPECT_EQ(CurrentScreenName(game), "PLAYERS");
}

TEST_F(OpeningTest, TheCreditsScrollAndTheirButtonLeadsBack)
{
    ASSERT_TRUE(game.SkipOpening());
    ASSERT_EQ(game.RunLua("ShowCredits()"), "");
    ASSERT_TRUE(game.Step(kFramesPerSecond));
    EXPECT_EQ(CurrentScreenName(game), "credits");
    const std::vector<DWORD> early = game.Pixels(312, 60, 400, 620);
    ASSERT_TRUE(game.Step(kFramesPerSecond * 2));
    const std::vector<DWORD> later = game.Pixels(312, 60, 400, 620);
    EXPECT_NE(early, later) << "the names scroll";

    // The pointer is moved and a frame run before the click, so the button sees the pointer over
    // it before the press arrives.
    game.MoveMouse(512, 724);
    ASSERT_TRUE(game.Step());
    game.Click(512, 724);
    ASSERT_TRUE(game.Step(3));
    EXPECT_NE(CurrentScreenName(game), "credits") << "the button closed the credits";
    EXPECT_EQ(game.EvalLua("GM:GetCurrentScreen() ~= nil"), "true") << "and the menu came back";
    EXPECT_EQ(Log().find("Lua error"), std::string::npos) << Log();
}

} // namespace
