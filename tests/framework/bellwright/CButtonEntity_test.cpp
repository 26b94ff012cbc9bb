/*
 * Tests the button entity. The areas covered are the order of listener calls, sound and script
 * action on a click; hit testing against the over sprite's alpha and the button's opacity; the
 * sprite drawn in each state; Stop and Go; key equivalents while hidden; script creation and
 * ownership; texture lifetimes of animations given to a button; and the caption child. SetUp
 * builds one 40 x 20 texture, three sprites over it tinted blue (up), green (over) and red (down),
 * and the script function OnOk. MakeButton places a button at (100, 100) and runs the entity
 * manager once. CJournalListener turns each listener callback into a journal line, so tests
 * compare exact sequences.
 */
#include "framework/bellwright/CButtonEntity.h"

#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/CButtonListener.h"
#include "framework/tarn/CEngine.h"
#include "platform/audio/Audio.h"
#include "tests/framework/bellwright/GuiScriptSupport.h"
#include "tests/framework/bellwright/GuiTestFixture.h"
#include "tests/framework/services/ImageFiles.h"
#include "tests/framework/tarn/AudioTestSupport.h"

#include "engine/oakSprite.h"

#include <gtest/gtest.h>

namespace
{

using Bellwright::CButtonEntity;
using gui_test::Journal;
using gui_test::RunLua;

class CJournalListener : public TarnFramework::CButtonListener
{
public:
    void OnButtonPressed(const std::string& name) override { Journal().push_back(name + " pressed"); }
    void OnButtonReleased(const std::string& name) override { Journal().push_back(name + " released"); }
    void OnButtonMouseEnter(const std::string& name) override { Journal().push_back(name + " enter"); }
    void OnButtonMouseLeave(const std::string& name) override { Journal().push_back(name + " leave"); }
};

class CSoundOwner : public TarnFramework::CEngine
{
public:
    // The audio manager is created into the engine's m_audioManager member and handed out by
    // reference for loading and playing sounds.
    CSoundOwner() { m_audioManager = new TarnFramework::CAudioManager; }
    TarnFramework::CAudioManager& Audio() { return *m_audioManager; }
};

class CButtonEntityTest : public gui_test::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Journal().clear();
        // 40 x 20 sprites: opaque except the left quarter, which is transparent.
        m_texture = oak->Texture_Create(40, 20);
        // The reported width is used as the row pitch of the locked buffer.
        const int pitch = oak->Texture_GetWidth(m_texture);
        DWORD* texels = oak->Texture_Lock(m_texture, false);
        ASSERT_NE(texels, nullptr);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                texels[y * pitch + x] = x < 10 ? 0x00000000 : 0xFFFFFFFF;
        oak->Texture_Unlock(m_texture);
        for (DWORD colour : {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u})
        {
            m_sprites.push_back(std::make_unique<oakSprite>(m_texture, 0.0f, 0.0f, 40.0f, 20.0f));
            m_sprites.back()->SetColor(colour);
        }
        // The expected journals show this note as "<name> action".
        RunLua("function OnOk(button) TestNote(button:GetName() .. ' action') end");
    }

    void TearDown() override
    {
        // The GUI goes down first, then the sprites, then the texture they draw from.
        GuiTest::TearDown();
        m_sprites.clear();
        oak->Texture_Free(m_texture);
    }

    //! A button at (100, 100) drawn with the test sprites, joined to the entity manager.
    CButtonEntity* MakeButton(TarnFramework::CButtonListener* buttonListener)
    {
        auto* button =
            Bellwright::CreateButton(m_sprites[0].get(), m_sprites[1].get(), m_sprites[2].get(), "ok", buttonListener);
        button->SetXY(100, 100);
        button->SetAction("OnOk");
        // A zero time step lets the manager take in the new button without moving time on.
        manager->Update(0.0f);
        return button;
    }

    oakSprite* Sprite(int i) { return m_sprites[static_cast<std::size_t>(i)].get(); }

    HTEXTURE m_texture = 0;
    std::vector<std::unique_ptr<oakSprite>> m_sprites;
    CJournalListener listener;
};

TEST_F(CButtonEntityTest, AClickTellsTheListenerThenPlaysTheSoundThenRunsTheAction)
{
    platform::audio::SetAudioBackend(platform::audio::AudioBackend::Virtual);
    CSoundOwner owner;
    ASSERT_TRUE(owner.Audio().OpenDevice());
    test_support::TempFolder folder;
    const std::string wav = folder.Path() + "/press.wav";
    const std::vector<char> bytes = ConstantWav(kTestRate);
    std::ofstream(wav, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(owner.Audio().LoadSound("press", wav, 1.0f));
    // The hook records, at the moment the action runs, whether the sound is already playing.
    gui_test::OnNote() = [&](const std::string&)
    { Journal().push_back(owner.Audio().FindSound("press")->GetStream()->isPlaying() ? "sound on" : "sound off"); };

    CButtonEntity* button = MakeButton(&listener);
    button->SetActionSound("press");
    // Local x 30 lies on the opaque part.
    Click(130, 110);
    gui_test::OnNote() = nullptr;
    // The sound is already on when the action's note is taken, so the sound starts before the
    // action runs.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"ok enter", "ok pressed", "ok released", "ok action", "sound on"}));
}

TEST_F(CButtonEntityTest, OnlyOpaquePixelsOfTheOverSpriteHit)
{
    CButtonEntity* button = MakeButton(&listener);
    // Local x 5 lies in the transparent quarter, 30 is opaque, and 45 is past the 40-pixel width.
    EXPECT_FALSE(button->HitTest(105, 110)) << "transparent quarter";
    EXPECT_TRUE(button->HitTest(130, 110));
    EXPECT_FALSE(button->HitTest(145, 110));
    // With the rectangle test on, the rectangle also counts, so the transparent corner hits.
    button->SetRect(100, 100, 40, 20);
    button->UseRectAndTextureTestpoint(true);
    EXPECT_TRUE(button->HitTest(105, 110));
    button->SetOpacity(0.0f);
    EXPECT_FALSE(button->HitTest(130, 110));
    // Opacity 0 blocks every hit, while any opacity above it, even 0.001, lets hits through.
    button->SetOpacity(0.001f);
    EXPECT_TRUE(button->HitTest(130, 110));
}

TEST_F(CButtonEntityTest, PressingAndLeavingBeforeTheReleaseRunsNoActionAndLeavesOnce)
{
    MakeButton(&listener);
    Inject({gui_test::MouseMove(130, 110)});
    Frame();
    Inject({gui_test::ButtonDown(1, 130, 110)});
    Frame();
    Inject({gui_test::MouseMove(10, 10)});
    Frame();
    Frame();
    Frame();
    Inject({gui_test::ButtonUp(1, 10, 10)});
    Frame();
    // Several frames off the button still give one leave, and a release away from it runs no
    // action.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"ok enter", "ok pressed", "ok leave", "ok released"}));
}

TEST_F(CButtonEntityTest, TheDrawnSpriteFollowsTheState)
{
    CButtonEntity* button = MakeButton(&listener);
    // Each check reads one channel at (130, 110), a point on the opaque part, so the tint shows
    // which sprite was drawn.
    Frame();
    EXPECT_EQ(GETB(Pixel(130, 110)), 0xFFu) << "up sprite";
    Inject({gui_test::MouseMove(130, 110)});
    Frame();
    EXPECT_EQ(button->GetCurrentSprite(), button->GetSpriteOver());
    EXPECT_EQ(GETG(Pixel(130, 110)), 0xFFu) << "over sprite";
    button->SetPressed(true);
    Frame();
    EXPECT_EQ(GETR(Pixel(130, 110)), 0xFFu) << "down sprite";
    button->SetPressed(false);
    button->SetEnabled(false);
    Frame();
    EXPECT_TRUE(gui_test::Near(Pixel(130, 110), 0xFFA5A5A5)) << "disabled: grey down sprite";
}

TEST_F(CButtonEntityTest, StopTellsTheListenerTheMouseLeftAndGoBringsItBack)
{
    CButtonEntity* button = MakeButton(&listener);
    Inject({gui_test::MouseMove(130, 110)});
    Frame();
    // Stop reports a leave while the mouse is over the button, and Go reports the enter again.
    button->Stop();
    button->Go();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"ok enter", "ok leave", "ok enter"}));
    EXPECT_FALSE(button->IsDown());
}

TEST_F(CButtonEntityTest, StopAwayFromTheMouseStillTellsTheListenerOfALeave)
{
    CButtonEntity* button = MakeButton(&listener);
    Inject({gui_test::MouseMove(10, 10)});
    Frame();
    Frame();
    button->Stop();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"ok leave"}));
    // While stopped, the mouse moving on gives no enter; the enter comes with Go.
    Inject({gui_test::MouseMove(130, 110)});
    Frame();
    button->Go();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"ok leave", "ok enter"}));
    EXPECT_TRUE(button->IsHovered());
}

TEST_F(CButtonEntityTest, AHiddenButtonAnswersItsKeyUnlessItIsDisabledWhenHidden)
{
    CButtonEntity* button = MakeButton(&listener);
    button->SetKeyEquivalent('K');
    button->SetVisible(false);
    Inject({gui_test::KeyDown('K', 'k')});
    Frame();
    button->DisableIfHidden(true);
    // The key is released first, so the second KeyDown is a fresh press; once DisableIfHidden is
    // on, the hidden button ignores it.
    Inject({gui_test::KeyUp('K'), gui_test::KeyDown('K', 'k')});
    Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"ok action"}));
}

TEST_F(CButtonEntityTest, ScriptsBuildButtonsThatTheEntityManagerOwns)
{
    Bellwright::CScriptManager* scripts = Bellwright::CScriptManager::Instance();
    scripts->SetGlobal("up", Sprite(0));
    scripts->SetGlobal("over", Sprite(1));
    scripts->SetGlobal("down", Sprite(2));
    // b is local and then set to nil and collected, yet the click still runs its action. byName is
    // built from empty sprite names for the failing setters below.
    RunLua("local b = CButtonEntity(up, over, down, 'made', nil)\n"
           "b:SetTitle('Play')\n"
           "b:SetMouseOverScale(1.2)\n"
           "title = b:GetTitle()\n"
           "sameSprite = b:GetSpriteUp() ~= nil\n"
           "b:SetXY(100, 100)\n"
           "b:SetAction('OnOk')\n"
           "factory = CreateButton(up, over, down, 'factory', nil)\n"
           "byName = CreateButton('', '', '', 'named', nil)\n"
           "b = nil\n"
           "collectgarbage('collect')\n");
    EXPECT_EQ(gui_test::LuaGlobal<std::string>("title"), "Play");
    EXPECT_TRUE(gui_test::LuaGlobal<bool>("sameSprite"));
    manager->Update(0.0f);
    Click(130, 110);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"made action"})) << "the collected script value left it alive";

    // Each failing setter logs its reason and raises a Lua error. Destroy on factory takes effect
    // when the manager next updates.
    RunLua("byName:SetSpriteUp('no such sprite')\n"
           "byName:SetSpriteOver(nil)\n"
           "byName:SetTitle(nil)\n"
           "factory:Destroy()\n");
    EXPECT_NE(Log().find("Failed to set the up sprite of button \"named\": no sprite \"no such sprite\""),
              std::string::npos);
    EXPECT_NE(Log().find("Failed to set the over sprite of button \"named\": no sprite given"), std::string::npos);
    EXPECT_NE(Log().find("Lua error"), std::string::npos);
    manager->Update(0.0f);
    // Both script references are dropped and collected.
    RunLua("factory = nil; byName = nil; collectgarbage('collect')");
}

TEST_F(CButtonEntityTest, AnimationsGivenToAButtonAndCollectedLeaveItsTexturesAlive)
{
    test_support::TempFolder folder;
    const std::string red = folder.Path() + "/red.png";
    const std::string green = folder.Path() + "/green.png";
    ASSERT_TRUE(image_files::WritePng(red, 40, 20, [](int, int) { return 0xFFFF0000u; }));
    ASSERT_TRUE(image_files::WritePng(green, 40, 20, [](int, int) { return 0xFF00FF00u; }));
    // One red animation serves as all three sprites; then the up sprite is replaced by a green
    // one. Dropping a and collecting leaves both textures held by the button.
    RunLua("local a = CreateAnimationByTextureName('" + red +
           "')\n"
           "pictured = CreateButton(a, a, a, 'pictured', nil)\n"
           "pictured:SetXY(100, 100)\n"
           "pictured:SetSpriteUp(CreateAnimationByTextureName('" +
           green +
           "'))\n"
           "a = nil\n"
           "collectgarbage('collect')\n");
    auto* button = gui_test::LuaGlobal<CButtonEntity*>("pictured");
    ASSERT_NE(button, nullptr);
    const HTEXTURE redTexture = button->GetSpriteOver()->GetTexture();
    const HTEXTURE greenTexture = button->GetSpriteUp()->GetTexture();
    Frame();
    EXPECT_TRUE(gui_test::Near(Pixel(100, 100), 0xFF00FF00)) << "up sprite from the collected green animation";
    button->SetPressed(true);
    Frame();
    EXPECT_TRUE(gui_test::Near(Pixel(100, 100), 0xFFFF0000)) << "down sprite from the collected red animation";

    // Replacing a sprite lets its texture go; destroying the button lets the rest go.
    RunLua("pictured:SetSpriteUp(pictured:GetSpriteDown())");
    EXPECT_EQ(oak->Texture_GetWidth(greenTexture, false), 0);
    EXPECT_GT(oak->Texture_GetWidth(redTexture, false), 0);
    RunLua("pictured:Destroy(); pictured = nil; collectgarbage('collect')");
    // The destroyed button is only removed when the manager updates, which is when the red texture
    // goes.
    manager->Update(0.0f);
    EXPECT_EQ(oak->Texture_GetWidth(redTexture, false), 0);
}

TEST_F(CButtonEntityTest, TheCaptionIsAChildThatDestroyChildrenDetaches)
{
    CButtonEntity* button = MakeButton(&listener);
    button->GetCaption()->SetFontByName("SystemFont");
    button->SetTitle("GO");
    // The caption is the button's single child once the title is set.
    ASSERT_EQ(button->GetChildren().size(), 1u);
    button->DestroyChildren();
    EXPECT_TRUE(button->GetChildren().empty());
    // The frames after DestroyChildren and after Destroy run with the caption gone; only their
    // running is checked.
    Frame();
    button->Destroy();
    Frame();
}

} // namespace
