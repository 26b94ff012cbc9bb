#include "tests/support/GameDriver.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Numbers and files that once stopped or spoiled the game, met by the running game: a script's number that does not
// fit what it becomes is refused at the call with a log line and changes nothing, a players list too deeply nested
// to read is moved aside like any damaged file while the game starts, and every file of the game's data that fails
// to load leaves one Error row that names it.

using testing_support::CGameFolder;
using testing_support::GameDriver;
using testing_support::SGameRunOptions;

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

//! The Error rows of a log that name file.
int ErrorRowsNaming(const std::string& log, const std::string& file)
{
    static const std::string kRowStart = "<TR>";
    int rows = 0;
    for (std::size_t at = log.find(kRowStart); at != std::string::npos;)
    {
        const std::size_t next = log.find(kRowStart, at + kRowStart.size());
        const std::string row = log.substr(at, next == std::string::npos ? std::string::npos : next - at);
        rows += Contains(row, "color=\"red\">Error:") && Contains(row, file) ? 1 : 0;
        at = next;
    }
    return rows;
}

struct SBrokenFile
{
    const char* path;   //!< in the game folder
    bool cutShort;      //!< its first half only; else the file is gone
    const char* level;  //!< the script of the demo level to play into, or none
    const char* logged; //!< a part of the Error row's message
    bool levelCloses;   //!< the level cannot be played without the file and does not open
};

TEST(BadInputsTest, EveryDataFileThatFailsToLoadLeavesOneErrorRowNamingIt)
{
    const char* const kAttic = "data\\\\Scripts\\\\levels\\\\attic.lua";
    const SBrokenFile cases[] = {
        {"data/Font/main.fnt", true, nullptr, "Failed to load the font \"data/Font/main.fnt\": the letter line", false},
        {"data/Font/items.png", false, nullptr,
         "Failed to load the font \"data/Font/items.fnt\": its glyph picture \"data/Font/items.png\" failed to load",
         false},
        {"data/Textures/levels/attic/key.png", false, kAttic, "TextureLoad: Specified wrong texture file name", true},
        {"data/Textures/levels/attic/key.png", true, kAttic,
         "Failed to load the picture \"data\\Textures\\levels\\attic\\key.png\": the file cannot be read as one", false},
    };
    for (const SBrokenFile& broken : cases)
    {
        CGameFolder folder;
        const std::string whole = test_support::ReadFile(folder.Path() + "/" + broken.path);
        if (broken.cutShort)
            folder.Replace(broken.path, whole.substr(0, whole.size() / 2));
        else
            folder.Remove(broken.path);
        SGameRunOptions options;
        options.gameFolder = folder.Path();
        GameDriver game(options);
        game.ExpectTrouble(broken.logged);
        if (broken.levelCloses)
        {
            game.ExpectTrouble("Specified wrong texture file name"); // the script error it becomes
            game.ExpectTrouble("its script failed, so the level is closed");
        }
        ASSERT_TRUE(game.Start()) << broken.path;
        ASSERT_TRUE(game.Step());
        ASSERT_TRUE(game.SkipOpening());
        if (broken.level)
            game.RunLua(std::string("AfterScreen.PLAYERS = nil GM:GetCurrentScreen():Destroy() load_level('Attic', '") +
                        broken.level + "')");
        EXPECT_TRUE(game.Step(10));
        const std::string log = game.ReadSaveFile("Log.html");
        const std::string file = std::filesystem::path(broken.path).filename().string();
        EXPECT_EQ(ErrorRowsNaming(log, file), 1) << broken.path << (broken.cutShort ? " cut short" : " gone");
        EXPECT_TRUE(Contains(log, broken.logged)) << broken.logged;
        EXPECT_EQ(game.Close(), 0);
    }
}

} // namespace
