#include "src/Screens/CScreenEx.h"

#include "framework/services/ScriptBinding.h"
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// Scripted screens in the real program: the game's start-up script builds them in Lua, the game manager makes them
// current and hands finished ones back to the script, which chains the next; the frames are read back.

using testing_support::CGameFolder;
using testing_support::GameDriver;
using testing_support::SGameRunOptions;

namespace
{

constexpr DWORD kButtonColour = 0xFFFF8000;

//! An uncompressed 32-bit TGA image of width x height texels of one colour (ARGB), as file bytes.
std::string SolidTga(int width, int height, DWORD colour)
{
    std::string bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int size : {width, height})
    {
        bytes.push_back(static_cast<char>(size & 0xFF));
        bytes.push_back(static_cast<char>(size >> 8));
    }
    bytes.push_back(32);
    bytes.push_back(0x28); // 8 alpha bits, first row at the top
    for (int i = 0; i < width * height; ++i)
        for (int shift : {0, 8, 16, 24})
            bytes.push_back(static_cast<char>((colour >> shift) & 0xFF));
    return bytes;
}

// Two screens with a button each; the first starts the game, its end starts the second.
const char* const kScript = R"(
notes = {}
local function Note(text) notes[#notes + 1] = text end

function PreloadSounds() end
function RegisterConsoleCommands() end
function ScreenButtonMouseEnter(name) Note('enter ' .. name) end
function ScreenButtonMouseLeave(name) Note('leave ' .. name) end

function MakeScreen(name, x)
    local screen = CreateScreen()
    screen:SetName(name)
    screen:SetOpacity(0)
    local look = CreateAnimationByTextureName('data/Textures/test_button.tga')
    local button = CreateButton(look, look, look, name .. '_button', screen)
    button:SetXY(x, 384)
    screen:AttachElement(button)
    screen:Show()
    GM:SetCurrentScreen(screen)
    return screen
end

function ScreenDidFinish(screen)
    Note('did finish ' .. screen:GetName())
    if screen:GetName() == 'first' then
        second = MakeScreen('second', 768)
    end
end

function StartApplication()
    first = MakeScreen('first', 256)
end
)";

class ScreensInGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder.Replace("data/Scripts/GameInit.lua", kScript);
        m_folder.Replace("data/Textures/test_button.tga", SolidTga(64, 64, kButtonColour));
    }

    //! Frames of an eighth of a second keep the fades exact: a quarter of the way per frame.
    SGameRunOptions Options() const
    {
        SGameRunOptions options;
        options.gameFolder = m_folder.Path();
        options.frameMs = 125;
        options.desktop = {1600, 1200, 32};
        return options;
    }

    //! How much of the button colour the frame shows at (x, 384), 0..1, from the red channel.
    static float Shown(GameDriver& game, int x) { return static_cast<float>(GETR(game.Pixel(x, 384))) / 255.0f; }

private:
    CGameFolder m_folder;
};

TEST_F(ScreensInGameTest, LuaBuiltScreensFadeRunTheirTimersAnswerTheirButtonsAndChain)
{
    GameDriver game(Options());
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.Step()); // the screen made by "StartApplication" joins at the end of the first frame
    EXPECT_EQ(game.EvalLua("GM:GetCurrentScreen() == first"), "true");
    game.OnGameThread(
        []
        {
            lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
            auto* first = luabind::object_cast<CScreenEx*>(luabind::globals(L)["first"]);
            first->GetTimer().Add([]
                                  { Bellwright::CScriptManager::Instance()->RunString("notes[#notes + 1] = 'timer'"); },
                                  0.25f, "test");
        });

    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f})
    {
        ASSERT_TRUE(game.Step());
        EXPECT_NEAR(Shown(game, 256), expected, 0.02f);
    }
    EXPECT_EQ(game.EvalLua("table.concat(notes, ', ')"), "timer") << "0.25 s of the screen's time after it was set";

    game.MoveMouse(256, 384);
    game.Step();
    game.MoveMouse(10, 10);
    game.Step();
    EXPECT_EQ(game.EvalLua("table.concat(notes, ', ')"), "timer, enter first_button, leave first_button");

    EXPECT_EQ(game.RunLua("notes = {} first:ScreenDestroy()"), "");
    // Stopping the screen stops its button, which tells of a leave wherever the mouse is.
    EXPECT_EQ(game.EvalLua("table.concat(notes, ', ')"), "leave first_button, did finish first");
    EXPECT_EQ(game.EvalLua("GM:GetCurrentScreen() == second"), "true");
    game.Step(); // the second screen joins; the first starts fading out
    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f})
    {
        ASSERT_TRUE(game.Step());
        EXPECT_NEAR(Shown(game, 256), std::max(0.0f, 0.75f - expected), 0.02f);
        EXPECT_NEAR(Shown(game, 768), expected, 0.02f);
    }
    EXPECT_EQ(game.EvalLua("GM:GetCurrentScreen() == second"), "true") << "the deleted first screen left the stack";

    game.MoveMouse(768, 384);
    game.Step();
    EXPECT_EQ(game.EvalLua("table.concat(notes, ', ')"), "leave first_button, did finish first, enter second_button");
    EXPECT_EQ(game.Close(), 0);
    const std::string log = game.ReadSaveFile("Log.html");
    EXPECT_EQ(log.find("Lua error"), std::string::npos) << log.substr(log.find("Lua error"), 300);
}

} // namespace
