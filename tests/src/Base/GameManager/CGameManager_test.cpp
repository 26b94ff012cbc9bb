/*
 * Drives the running game through GameDriver and checks the game manager as scripts see it under
 * the global GM. Each test starts a fresh game, acts through Lua with RunLua or EvalLua, and reads
 * engine state on the game thread through OnGameThread. The tests cover GM existing while the
 * start-up script runs, screens becoming current, settings without a current player, settings with
 * one, and the full-screen switch written to app.ini.
 */
#include "src/Base/GameManager/CGameManager.h"

#include "src/Base/GameApp.h"
#include "tests/support/GameDriver.h"
#include "framework/services/CLocalization.h"
#include "framework/tarn/CAudioManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The game manager as the scripts reach it through "GM" in the running game: its creation around the start-up
// script and the settings that follow the current player.

using testing_support::CGameFolder;
using testing_support::GameDriver;
using testing_support::SGameRunOptions;

namespace
{

// True when part occurs anywhere in text; an empty part always matches.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Looks the key up in the loaded localization, so expected messages follow the game's own strings
// and not fixed words.
std::string Text(const std::string& key)
{
    return CLocalization::Instance()->GetString(key);
}

TEST(GameManagerTest, GMNamesTheManagerWhileTheStartUpScriptRunsAndIsNeverBuiltTwice)
{
    CGameFolder folder;
    // The empty start-up hooks keep the script from opening anything. The two globals record GM,
    // and whether GetGameManager() matched it, while the script itself was still running.
    folder.Replace("data/Scripts/GameInit.lua", "function RegisterConsoleCommands() end\n"
                                                "function PreloadSounds() end\n"
                                                "function StartApplication() end\n"
                                                "managerAtInit = GM\n"
                                                "sameAtInit = GetGameManager() == GM\n");
    SGameRunOptions options;
    options.gameFolder = folder.Path();
    GameDriver game(options);
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.EvalLua("sameAtInit"), "true");
    // The object the start-up script saw must still be GM and GetGameManager() afterwards, so no
    // second manager replaced it.
    EXPECT_EQ(game.EvalLua("managerAtInit == GM and GetGameManager() == GM"), "true");
    EXPECT_EQ(game.EvalLua("GM:IsDebugTasksMode()"), "false");
}

TEST(GameManagerTest, ScriptsMakeScreensCurrentAndHearWhenTheyFinish)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    // Setting first and then second leaves second current. Finishing and destroying it must bring
    // first back.
    EXPECT_EQ(game.RunLua("function ScreenDidFinish(screen) finished = screen end\n"
                          "first = CreateScreen()\n"
                          "second = CreateScreen()\n"
                          "GM:SetCurrentScreen(first)\n"
                          "GM:SetCurrentScreen(second)\n"),
              "");
    EXPECT_EQ(game.EvalLua("GM:GetCurrentScreen() == second"), "true");
    EXPECT_EQ(game.RunLua("second:Finish()"), "");
    EXPECT_EQ(game.EvalLua("finished == second"), "true");
    EXPECT_EQ(game.RunLua("second:Destroy()"), "");
    // The destroyed screen is only gone after frames run, so two frames are stepped before the
    // current screen is checked.
    ASSERT_TRUE(game.Step(2));
    EXPECT_EQ(game.EvalLua("GM:GetCurrentScreen() == first"), "true");
}

TEST(GameManagerTest, WithoutAPlayerTheSettingsAnswerTheirDefaultsAndChangeOnlyTheGame)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    // No profile exists, so each getter answers its default: 0.5 for both volumes, with full
    // screen and the custom cursor on.
    EXPECT_EQ(game.EvalLua("GM:GetProfilesCount()"), "0");
    EXPECT_EQ(game.EvalLua("GM:GetMusicVolume() .. ' ' .. GM:GetSoundVolume()"), "0.5 0.5");
    EXPECT_EQ(game.EvalLua("tostring(GM:GetFullScreen()) .. ' ' .. tostring(GM:GetShowCustomCursor())"), "true true");

    // Without a player the setters still reach the audio manager (music 0.25) and the app's cursor
    // mode, but GM keeps answering 0.5 and true.
    EXPECT_EQ(game.RunLua("GM:SetMusicVolume(0.25) GM:SetShowCustomCursor(false)"), "");
    float music = 0.0f;
    // The audio manager is read on the game thread, where the game owns it.
    game.OnGameThread([&] { music = GetGameApp()->GetAudioManager()->GetMusicVolume(); });
    EXPECT_FLOAT_EQ(music, 0.25f);
    EXPECT_EQ(game.EvalLua("APP:GetCursorMode()"), "3");
    EXPECT_EQ(game.EvalLua("GM:GetMusicVolume() .. ' ' .. tostring(GM:GetShowCustomCursor())"), "0.5 true");
}

TEST(GameManagerTest, ThePlayersSettingsAreStoredAsSetAndAppliedClamped)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(game.EvalLua("GM:AddPlayer('Ann')"), "true");
    EXPECT_EQ(game.RunLua("GM:SetCurrPlayer('Ann', true)"), "");
    // Both values lie outside 0..1. The audio manager gets them clamped to 1.0 and 0.0, while the
    // player keeps 1.5 and -1 as given.
    EXPECT_EQ(game.RunLua("GM:SetSoundVolume(1.5) GM:SetMusicVolume(-1)"), "");
    float sound = 0.0f;
    float music = 1.0f;
    game.OnGameThread(
        [&]
        {
            sound = GetGameApp()->GetAudioManager()->GetSoundVolume();
            music = GetGameApp()->GetAudioManager()->GetMusicVolume();
        });
    EXPECT_FLOAT_EQ(sound, 1.0f);
    EXPECT_FLOAT_EQ(music, 0.0f);
    EXPECT_EQ(game.EvalLua("GM:GetSoundVolume() .. ' ' .. GM:GetMusicVolume()"), "1.5 -1");

    struct Case
    {
        bool show;
        const char* mode;
    };
    // Each flag is paired with the cursor mode the app must then report. False comes first, so
    // both rows change the state left by the previous one.
    for (const Case c : {Case{false, "3"}, Case{true, "1"}})
    {
        const std::string flag = c.show ? "true" : "false";
        EXPECT_EQ(game.RunLua("GM:SetShowCustomCursor(" + flag + ")"), "");
        EXPECT_EQ(game.EvalLua("APP:GetCursorMode()"), c.mode);
        EXPECT_EQ(game.EvalLua("GM:GetShowCustomCursor()"), flag);
    }
}

TEST(GameManagerTest, ARefusedWindowKeepsTheFullScreenInTheIniAndThePlayer)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(game.EvalLua("GM:AddPlayer('Ann')"), "true");
    EXPECT_EQ(game.RunLua("GM:SetCurrPlayer('Ann', true)"), "");
    // The script's DisplayMessage catches the refusal as "caption: text code" in shown, so no real
    // message box should open.
    EXPECT_EQ(game.RunLua("function DisplayMessage(caption, text, code) shown = caption .. ': ' .. text .. ' ' .. "
                          "code end"),
              "");
    // The boxes already shown are kept so the end can prove that none were added.
    const std::vector<std::string> before = game.MessageBoxes();

    // The 1024 x 768 desktop has no room for the game's window. The scripts show the refusal, not a message box.
    EXPECT_EQ(game.RunLua("GM:SetFullScreen(false)"), "");
    EXPECT_EQ(game.EvalLua("APP:IsFullScreen()"), "true");
    EXPECT_EQ(game.EvalLua("GM:GetFullScreen()"), "true");
    // The ini must still say Windowed=0 after the refused switch.
    EXPECT_TRUE(Contains(game.ReadSaveFile("app.ini"), "Windowed=0")) << game.ReadSaveFile("app.ini");
    EXPECT_EQ(game.EvalLua("shown"), Text("WARNING") + ": " + Text("CANNOT_SWITCH_WINDOWED") + " 57");
    EXPECT_EQ(game.MessageBoxes(), before);
}

TEST(GameManagerTest, AWindowTheDesktopHasRoomForIsStoredInTheIniAndThePlayer)
{
    SGameRunOptions options;
    // A 1600 x 1200 desktop leaves room for the window, so the switch succeeds.
    options.desktop = {1600, 1200, 32};
    GameDriver game(options);
    ASSERT_TRUE(game.Start());
    ASSERT_EQ(game.EvalLua("GM:AddPlayer('Ann')"), "true");
    EXPECT_EQ(game.RunLua("GM:SetCurrPlayer('Ann', true)"), "");
    EXPECT_EQ(game.RunLua("GM:SetFullScreen(false)"), "");
    EXPECT_EQ(game.EvalLua("APP:IsFullScreen()"), "false");
    EXPECT_EQ(game.EvalLua("GM:GetFullScreen()"), "false");
    EXPECT_TRUE(Contains(game.ReadSaveFile("app.ini"), "Windowed=1")) << game.ReadSaveFile("app.ini");
    // Switching back must write Windowed=0 again and restore full screen in both app and player.
    EXPECT_EQ(game.RunLua("GM:SetFullScreen(true)"), "");
    EXPECT_EQ(game.EvalLua("APP:IsFullScreen() and GM:GetFullScreen()"), "true");
    EXPECT_TRUE(Contains(game.ReadSaveFile("app.ini"), "Windowed=0")) << game.ReadSaveFile("app.ini");
}

TEST(GameManagerTest, ScriptsReadAndWriteTheLastLoadResult)
{
    GameDriver game;
    ASSERT_TRUE(game.Start());
    // The field starts as an empty string and can be written from scripts.
    EXPECT_EQ(game.EvalLua("GM.last_players_load_result_"), "");
    EXPECT_EQ(game.RunLua("GM.last_players_load_result_ = 'seen'"), "");
    EXPECT_EQ(game.EvalLua("GM.last_players_load_result_"), "seen");
}

} // namespace
