/*
 * Checks the menu screen as a script builds it. MakeMenu runs Lua that creates the menu and two
 * buttons whose action writes to the journal, then joins the menu to the manager. The tests follow
 * the fade-in, what happens when the focus comes back while the menu is hidden, the P key shortcut
 * that depends on focus, and the mouse-over sound played through a virtual audio device.
 */
#include "src/Screens/CMenuScreen.h"

#include "framework/bellwright/CButtonEntity.h"
#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/SEngineServices.h"
#include "tests/framework/tarn/AudioTestSupport.h"
#include "tests/src/Screens/ScreenTestFixture.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace
{

using gui_test::RunLua;
using screen_test::ScreenTest;
using Notes = std::vector<std::string>;

constexpr int kKeyP = 0x50;

class CMenuScreenTest : public ScreenTest
{
protected:
    //! A menu made as the scripts make it, with one button "name" at (x, y) that notes its action.
    CMenuScreen* MakeMenu()
    {
        // SelectPlayer is placed at x 20 and Play at x 120, both at y 100 with a size of 40 by 40.
        RunLua("menu = CreateMenuScreen('MENU')\n"
               "function Pressed(button) TestNote('action ' .. button:GetName()) end\n"
               "function AddTestButton(name, x)\n"
               "    local b = CButtonEntity('', '', '', name, menu)\n"
               "    b:SetRect(x, 100, 40, 40)\n"
               "    b:SetAction('Pressed')\n"
               "    menu:AttachElement(b)\n"
               "end\n"
               "AddTestButton('SelectPlayer', 20)\n"
               "AddTestButton('Play', 120)\n");
        auto* menu = gui_test::LuaGlobal<CMenuScreen*>("menu");
        manager->Update(0.0f);
        return menu;
    }
};

TEST_F(CMenuScreenTest, ItFadesItselfInOnLayerOne)
{
    CMenuScreen* menu = MakeMenu();
    EXPECT_EQ(menu->GetName(), "MENU");
    EXPECT_FLOAT_EQ(menu->GetLayer(), 1.0f);
    EXPECT_FLOAT_EQ(menu->GetZ(), -1.0f);
    EXPECT_TRUE(menu->IsShowing());
    EXPECT_FLOAT_EQ(menu->GetOpacity(), 0.0f);
    // Opacity 0.5 after 0.25 s means the whole fade-in takes 0.5 s.
    Step(0.25f);
    EXPECT_FLOAT_EQ(menu->GetOpacity(), 0.5f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(menu->GetOpacity(), 1.0f);
    EXPECT_FALSE(menu->IsShowing());
}

TEST_F(CMenuScreenTest, GettingTheFocusBackWhileHiddenFadesItInAgain)
{
    CMenuScreen* menu = MakeMenu();
    manager->SetFocusTo(menu);
    Step(0.5f);
    auto* other = new CScreenEx("other");
    manager->Update(0.0f);
    manager->SetFocusTo(other);
    // Hiding only after another screen has taken the focus means the menu is hidden while
    // unfocused, which is the state this test is about.
    menu->ScreenHide();
    Step(0.5f);
    ASSERT_TRUE(menu->IsHidden());
    EXPECT_FALSE(menu->IsShowing()) << "losing the focus alone shows nothing";

    // Releasing the other screen returns the focus to the menu, and that alone starts a new
    // fade-in.
    manager->ReleaseFocus(other);
    EXPECT_TRUE(menu->HasFocus());
    EXPECT_TRUE(menu->IsShowing());
    EXPECT_FALSE(menu->IsHidden());
    Step(0.5f);
    EXPECT_FLOAT_EQ(menu->GetOpacity(), 1.0f);

    // A visible menu that gets the focus back does not fade again.
    manager->SetFocusTo(other);
    manager->ReleaseFocus(other);
    EXPECT_FALSE(menu->IsShowing());
}

TEST_F(CMenuScreenTest, ThePKeyPressesSelectPlayerOnlyWhileTheMenuHasTheFocus)
{
    CMenuScreen* menu = MakeMenu();
    // The half-second step also finishes the fade-in, so only the missing focus explains why
    // nothing is noted.
    Step(0.5f, {gui_test::KeyDown(kKeyP, 'p')});
    EXPECT_TRUE(Journal().empty()) << "no focus yet";
    Step(0.1f, {gui_test::KeyUp(kKeyP)});

    manager->SetFocusTo(menu);
    Step(0.1f, {gui_test::KeyDown(kKeyP, 'p')});
    EXPECT_EQ(Journal(), (Notes{"action SelectPlayer"}));
    // Releasing the key adds no second press.
    Step(0.1f, {gui_test::KeyUp(kKeyP)});
    EXPECT_EQ(Journal().size(), 1u);
}

TEST_F(CMenuScreenTest, TheMouseEnteringAButtonPlaysMouseOverAndLeavingPlaysNothing)
{
    // The virtual backend lets OpenDevice and playback run without real sound hardware.
    platform::audio::SetAudioBackend(platform::audio::AudioBackend::Virtual);
    TarnFramework::CAudioManager audio;
    ASSERT_TRUE(audio.OpenDevice());
    TarnFramework::EngineServices()->audioManager = &audio;
    test_support::TempFolder folder;
    const std::string wav = folder.Path() + "/over.wav";
    const std::vector<char> bytes = ConstantWav(kTestRate);
    std::ofstream(wav, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(audio.LoadSound("MouseOver", wav, 1.0f));
    // These handlers would write to the journal if the menu called them, so the empty journal at
    // the end shows that it does not.
    RunLua("function ScreenButtonMouseEnter(name) TestNote('enter ' .. name) end\n"
           "function ScreenButtonMouseLeave(name) TestNote('leave ' .. name) end\n");
    const auto playing = [&] { return audio.FindSound("MouseOver")->GetStream()->isPlaying(); };

    MakeMenu();
    Step(0.5f);
    EXPECT_FALSE(playing());
    // (140, 120) lies on the Play button.
    Step(0.1f, {gui_test::MouseMove(140, 120)});
    EXPECT_TRUE(playing());
    // Stopping the sound by hand means that any later "playing" must come from a new play call.
    audio.FindSound("MouseOver")->GetStream()->stop();
    Step(0.1f, {gui_test::MouseMove(300, 220)});
    EXPECT_FALSE(playing());
    EXPECT_TRUE(Journal().empty()) << "the menu tells the scripts nothing of its buttons";
    // Clears the engine's pointer before the local audio manager goes out of scope.
    TarnFramework::EngineServices()->audioManager = nullptr;
}

} // namespace
