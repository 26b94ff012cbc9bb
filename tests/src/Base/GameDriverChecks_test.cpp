#include "tests/support/GameDriver.h"

#include "framework/services/CScriptManager.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// An end-to-end run fails on what the player would see of trouble: an Error row of the log, a console line and a
// text drawn from a missing string, each unless the test expects it.

namespace
{

using testing_support::GameDriver;

//! The failures that a run showing a script error, a console line and a text of a missing key reports, with
//! the fragments given expected.
std::vector<std::string> FailuresOfARunShowingTrouble(const std::vector<std::string>& expected)
{
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        GameDriver game;
        for (const std::string& fragment : expected)
            game.ExpectTrouble(fragment);
        EXPECT_TRUE(game.Start());
        EXPECT_TRUE(game.Step());
        game.OnGameThread([] { Bellwright::CScriptManager::Instance()->RunString("error('a script error')"); });
        EXPECT_EQ(game.RunLua("Console:Log('a line for the player')\n"
                              "local screen = CreateScreen()\n"
                              "screen:SetLayer(60000)\n"
                              "screen:Show()\n"
                              "screen:AttachElement(CreateTextEntity('data/Font/main.fnt', 'NO_SUCH_KEY'))\n"),
                  "");
        EXPECT_TRUE(game.Step(30));
    }
    std::vector<std::string> failures;
    for (int i = 0; i < results.size(); ++i)
        failures.push_back(results.GetTestPartResult(i).message());
    return failures;
}

bool Reports(const std::vector<std::string>& failures, const std::string& text)
{
    for (const std::string& failure : failures)
        if (failure.find(text) != std::string::npos)
            return true;
    return false;
}

TEST(GameDriverChecksTest, TroubleThePlayerWouldSeeFailsTheRunUnlessTheTestExpectsIt)
{
    const std::vector<std::string> unexpected = FailuresOfARunShowingTrouble({});
    EXPECT_TRUE(Reports(unexpected, "a log row: Lua error: ")) << ::testing::PrintToString(unexpected);
    EXPECT_TRUE(Reports(unexpected, "a console line: a line for the player"));
    EXPECT_TRUE(Reports(unexpected, "a text from a missing string: $ NO STRING $NO_SUCH_KEY"));

    const std::vector<std::string> expected =
        FailuresOfARunShowingTrouble({"a script error", "a line for the player", "NO_SUCH_KEY"});
    EXPECT_TRUE(expected.empty()) << ::testing::PrintToString(expected)
                                  << "\nthe script error's console line goes with its log row";
}

} // namespace
