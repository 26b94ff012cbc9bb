#include "tests/support/GameDriver.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Numbers and files that once stopped or spoiled the game, met by the running game: a script's number that does not
// fit what it becomes is refused at the call with a log line and changes nothing, and a players list too deeply
// nested to read is moved aside like any damaged file while the game starts.

using testing_support::GameDriver;

namespace
{

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

struct SRefusedCall
{
    const char* setup;    //!< run first; must not fail
    const char* call;     //!< refused
    const char* logged;   //!< the log line it leaves
    const char* kept;     //!< an expression whose value the call must not change
    const char* expected; //!< that value, as tostring gives it
};

TEST(BadInputsTest, ScriptNumbersThatDoNotFitAreRefusedAndChangeNothing)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    const SRefusedCall calls[] = {
        {"APP:SetCursorMode(2)", "APP:SetCursorMode(99)",
         "Failed to call SetCursorMode from a script: the number 99 is not one of the values 0 .. 4",
         "APP:GetCursorMode()", "2"},
        {"", "APP:SetCursorMode(-1)", "the number -1 is not one of the values 0 .. 4", "APP:GetCursorMode()", "2"},
        {"GM:AddPlayer('Ann') GM:SetCurrPlayer('Ann', true) GM:SetMusicVolume(0.25)", "GM:SetMusicVolume(0/0)",
         "Failed to call SetMusicVolume from a script: the number nan is not a finite number", "GM:GetMusicVolume()",
         "0.25"},
        {"GM:SetSoundVolume(0.75)", "GM:SetSoundVolume(-1/0)",
         "Failed to call SetSoundVolume from a script: the number -inf is not a finite number", "GM:GetSoundVolume()",
         "0.75"},
        {"", "SetMusicFadeRate('any', 0/0)", "Failed to call SetMusicFadeRate from a script: the number nan", "1", "1"},
        {"sprite = Sprite() sprite:SetOpacity(0.5)", "sprite:SetOpacity(0/0)",
         "Failed to call SetOpacity from a script: the number nan", "sprite:GetOpacity()", "0.5"},
        {"", "sprite:SetHotSpot(0/0, 1)", "Failed to call SetHotSpot from a script: the number nan", "1", "1"},
        {"MouseHolder:SetXY(10, 20)", "MouseHolder:SetXY(1/0, 20)",
         "Failed to call SetXY from a script: the number inf is not a finite number", "MouseHolder:GetX()", "10"},
    };
    for (const SRefusedCall& call : calls)
    {
        ASSERT_EQ(game.RunLua(call.setup), "") << call.setup;
        game.ExpectTrouble(call.logged);
        EXPECT_TRUE(Contains(game.RunLua(call.call), "No matching overload found")) << call.call;
        EXPECT_TRUE(Contains(game.ReadSaveFile("Log.html"), call.logged)) << call.call;
        EXPECT_EQ(game.EvalLua(call.kept), call.expected) << call.call;
    }
    // Far beyond the window but finite: the mouse holder moves the mouse nowhere instead of overflowing.
    EXPECT_EQ(game.RunLua("MouseHolder:SetXY(1e30, -1e30)"), "");
    EXPECT_TRUE(game.Step(2));

    ASSERT_EQ(game.RunLua("GM:SavePlayers()"), "");
    const std::string state = game.ReadSaveFile("data/Ann_state.xml");
    EXPECT_TRUE(Contains(state, "<MusicVolume>0.25</MusicVolume>")) << state;
    EXPECT_TRUE(Contains(state, "<SoundVolume>0.75</SoundVolume>")) << state;
    EXPECT_EQ(game.Close(), 0);
}

TEST(BadInputsTest, APlayersListNestedTooDeeplyIsMovedAsideAndTheGameStarts)
{
    GameDriver game;
    std::string nested = "<Players>";
    for (int level = 0; level < 50000; ++level)
        nested += "<a>";
    const std::string list = game.SaveFolder() + "data/users.xml";
    test_support::WriteFile(list, nested);
    game.ExpectTrouble("Failed to load XML document: its elements nest deeper than");
    game.ExpectTrouble("The players list is damaged");

    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.SkipOpening());
    EXPECT_TRUE(game.Step(5));
    EXPECT_EQ(test_support::ReadFile(list + ".damaged"), nested);
    EXPECT_TRUE(Contains(game.ReadSaveFile("Log.html"), "Failed to load XML document: its elements nest deeper than"));
    EXPECT_EQ(game.Close(), 0);
}

} // namespace
