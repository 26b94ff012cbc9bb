/*
 * Tests GUI controls: mouse-over and press tracking, when a click runs the Lua action, which
 * control gets the mouse when several overlap on different layers, hidden and disabled controls,
 * key equivalents, the action sound, the Lua bindings and how the rectangle follows the entity.
 * Controls are probes that journal their tracking callbacks, are given to the entity manager and
 * are then joined by one manager update. The fixture defines OnProbeAction, which notes "<name>
 * action", so the journal shows tracking and actions in the order they happened.
 */
#include "framework/bellwright/CGUIControl.h"

#include "framework/tarn/AddToEntityManager.h"
#include "framework/bellwright/CTextEntity.h"
#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/CEngine.h"
#include "platform/audio/Audio.h"
#include "tests/framework/bellwright/GuiScriptSupport.h"
#include "tests/framework/bellwright/GuiTestFixture.h"
#include "tests/framework/tarn/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using Bellwright::CGUIControl;
using gui_test::Journal;
using gui_test::RunLua;

//! A control that writes what tracking tells it into the journal.
class CProbeControl : public CGUIControl
{
public:
    // Position and rectangle start at the same point, with a square of the given size.
    explicit CProbeControl(const std::string& name, float x, float y, float size)
    {
        SetName(name);
        SetXY(x, y);
        SetRect(x, y, size, size);
    }
    void OnMouseOver(bool inside) override
    {
        Journal().push_back(m_name + (inside ? " over" : " out"));
        if (onMouseOver)
            onMouseOver(inside);
    }
    void OnMouseButton(bool down) override
    {
        Journal().push_back(m_name + (down ? " down" : " up"));
        // The base handler is called after the note because it decides whether a release completes
        // a click.
        CGUIControl::OnMouseButton(down);
    }
    std::function<void(bool)> onMouseOver;
};

//! An engine owner that holds nothing but an audio manager.
class CSoundOwner : public TarnFramework::CEngine
{
public:
    // Only the audio manager is set up; the sound test needs nothing else from the owner.
    CSoundOwner() { m_audioManager = new TarnFramework::CAudioManager; }
    TarnFramework::CAudioManager& Audio() { return *m_audioManager; }
};

class CGUIControlTest : public gui_test::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Journal().clear();
        RunLua("function OnProbeAction(control) TestNote(control:GetName() .. ' action') end");
    }

    //! A probe handed to the entity manager and joined.
    CProbeControl* AddProbe(const std::string& name, float x, float y, float size = 40.0f)
    {
        auto* probe = new CProbeControl(name, x, y, size);
        probe->SetAction("OnProbeAction");
        TarnFramework::AddToEntityManager(probe);
        // One update of the manager joins the new probe, so it is tracked from the next frame on.
        manager->Update(0.0f);
        return probe;
    }
};

TEST_F(CGUIControlTest, APressAndReleaseOverTheControlPerformsItsAction)
{
    AddProbe("probe", 100, 100);
    Click(120, 120);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"probe over", "probe down", "probe up", "probe action"}));
}

TEST_F(CGUIControlTest, APressThatLeavesTheControlBeforeTheReleaseIsNoClick)
{
    AddProbe("probe", 100, 100);
    Inject({gui_test::MouseMove(120, 120)});
    Frame();
    Inject({gui_test::ButtonDown(1, 120, 120)});
    Frame();
    // Leaving while pressed sends "out", and the later release outside the control reports "up"
    // with no action.
    Inject({gui_test::MouseMove(10, 10)});
    Frame();
    Inject({gui_test::ButtonUp(1, 10, 10)});
    Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"probe over", "probe down", "probe out", "probe up"}));

    Journal().clear();
    // The control never saw this press, so the release over it produces neither a press, a release
    // nor an action.
    Inject({gui_test::ButtonDown(1, 10, 10)});
    Frame();
    Inject({gui_test::MouseMove(120, 120)});
    Frame();
    Inject({gui_test::ButtonUp(1, 120, 120)});
    Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"probe over"})) << "a press begun elsewhere is not the control's";
}

TEST_F(CGUIControlTest, TheControlAboveTakesTheMouseAndTheOneBelowHearsOneLeave)
{
    CProbeControl* lower = AddProbe("lower", 100, 100);
    // The upper control starts at (110, 110), so (105, 105) is over the lower one alone. At (120,
    // 120) both cover the point and the higher layer takes the mouse; the lower one hears "out"
    // once, and the extra frames send no repeats.
    CProbeControl* upper = AddProbe("upper", 110, 110);
    lower->SetLayer(1.0f);
    upper->SetLayer(2.0f);
    Inject({gui_test::MouseMove(105, 105)});
    Frame();
    Inject({gui_test::MouseMove(120, 120)});
    Frame();
    Frame();
    Frame();
    Click(120, 120);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"lower over", "lower out", "upper over", "upper down", "upper up",
                                                   "upper action"}));
    EXPECT_FALSE(lower->IsMouseOver());
    EXPECT_FALSE(lower->IsPressed());
}

TEST_F(CGUIControlTest, AHiddenControlDoesNotCoverTheOnesBelow)
{
    AddProbe("lower", 100, 100)->SetLayer(1.0f);
    CProbeControl* upper = AddProbe("upper", 100, 100);
    upper->SetLayer(2.0f);
    // A hidden control is skipped when deciding which control gets the mouse, so the click reaches
    // the lower control.
    upper->SetVisible(false);
    Click(120, 120);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "lower action"), 1);
}

TEST_F(CGUIControlTest, ADisabledControlTracksTheMouseButStaysSilent)
{
    CProbeControl* probe = AddProbe("probe", 100, 100);
    // A disabled control still journals over, down and up but runs no action.
    probe->SetEnabled(false);
    Click(120, 120);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"probe over", "probe down", "probe up"}));
}

TEST_F(CGUIControlTest, AKeyEquivalentFiresOncePerPressWhereverTheMouseIs)
{
    CProbeControl* probe = AddProbe("probe", 100, 100);
    probe->SetKeyEquivalent(0x20);
    // A key held across two frames fires once; a release followed by a new press fires again, for
    // two actions.
    Inject({gui_test::KeyDown(0x20, ' ')});
    Frame();
    Frame();
    Inject({gui_test::KeyUp(0x20), gui_test::KeyDown(0x20, ' ')});
    Frame();
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "probe action"), 2);

    Journal().clear();
    // Zero clears the key equivalent, so '0' fires nothing. 0x120 lies outside the key table: it
    // is refused, the value stays 0 and the log reports it as 288.
    probe->SetKeyEquivalent(0);
    Inject({gui_test::KeyDown(0x30, '0')});
    Frame();
    probe->SetKeyEquivalent(0x120);
    EXPECT_EQ(probe->GetKeyEquivalent(), 0) << "a code outside the key table is refused";
    EXPECT_NE(Log().find("key code out of range (288)"), std::string::npos);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(CGUIControlTest, TheWalkSurvivesCallbacksThatCreateAndDeleteControls)
{
    // The upper control is updated first, so the lower one loses the mouse inside the upper one's walk.
    CProbeControl* upper = AddProbe("upper", 100, 100);
    CProbeControl* lower = AddProbe("lower", 100, 100);
    auto* doomed = new CProbeControl("doomed", 100, 100, 40);
    upper->SetLayer(2.0f);
    // The upper control starts hidden so that the lower one gets the mouse. Making it visible then
    // moves the mouse to it within the walk.
    upper->SetVisible(false);
    Inject({gui_test::MouseMove(110, 110)});
    Frame();
    ASSERT_TRUE(lower->IsMouseOver());

    std::vector<std::unique_ptr<CProbeControl>> created;
    // On losing the mouse, this callback deletes one control and makes 64 new ones while the walk
    // over the control list is still running.
    lower->onMouseOver = [&](bool inside)
    {
        if (inside)
            return;
        delete doomed;
        doomed = nullptr;
        for (int i = 0; i < 64; ++i)
            created.push_back(std::make_unique<CProbeControl>("new", 500, 500, 1));
    };
    upper->SetVisible(true);
    Frame();
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(created.size(), 64u);
    const auto& controls = CGUIControl::GetControls();
    // Deleted controls leave null entries that are removed from the list once the walk has
    // finished.
    EXPECT_EQ(std::count(controls.begin(), controls.end(), nullptr), 0) << "holes are swept after the walk";
    EXPECT_TRUE(upper->IsMouseOver());
    EXPECT_FALSE(lower->IsMouseOver());
}

TEST_F(CGUIControlTest, AnActionMayReplaceItselfWhileItRuns)
{
    CProbeControl* probe = AddProbe("probe", 100, 100);
    // FirstAction swaps in SecondAction while it runs, so the first click runs the first action
    // and the second click runs the new one.
    RunLua("function FirstAction(control) control:SetAction('SecondAction'); TestNote('first') end\n"
           "function SecondAction(control) TestNote('second') end");
    probe->SetAction("FirstAction");
    Click(120, 120);
    Click(120, 120);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "first"), 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "second"), 1);
}

TEST_F(CGUIControlTest, TheActionSoundPlaysBeforeTheAction)
{
    platform::audio::SetAudioBackend(platform::audio::AudioBackend::Virtual);
    CSoundOwner owner;
    TarnFramework::CAudioManager& audio = owner.Audio();
    ASSERT_TRUE(audio.OpenDevice());
    test_support::TempFolder folder;
    const std::string wav = folder.Path() + "/click.wav";
    // A generated WAV file is written to a temporary folder and loaded under the name "click".
    const std::vector<char> bytes = ConstantWav(kTestRate);
    std::ofstream(wav, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(audio.LoadSound("click", wav, 1.0f));
    // Every note, including the one the action makes, checks at that moment whether the click
    // sound is playing, which shows that the sound started before the action ran.
    gui_test::OnNote() = [&](const std::string&)
    { Journal().push_back(audio.FindSound("click")->GetStream()->isPlaying() ? "sound playing" : "silent"); };

    CProbeControl* probe = AddProbe("probe", 100, 100);
    probe->SetActionSound("click");
    Click(120, 120);
    // The note hook is shared, so it is cleared before the test ends.
    gui_test::OnNote() = nullptr;
    EXPECT_EQ(Journal().back(), "sound playing");
}

TEST_F(CGUIControlTest, ScriptsReachTheControlMethods)
{
    // SetAttribute takes the value first and the name second. Every setter is called from Lua, and
    // the getters are read back as globals.
    RunLua("label = CreateTextEntityWOLocalization('SystemFont', 'x')\n"
           "label:SetRect(10, 20, 30, 40)\n"
           "label:SetTag(7)\n"
           "label:SetKeyEquivalent(65)\n"
           "label:SetEnabled(false)\n"
           "label:SetAttribute(2.5, 'size')\n"
           "label:SetAttribute('Title', 'Font name')\n"
           "label:SetActionSound('click')\n"
           "label:SetAction('OnProbeAction')\n"
           "tag, key, enabled, hasAction = label:GetTag(), label:GetKeyEquivalent(), label:IsEnabled(), "
           "label:GetAction() ~= nil\n");
    EXPECT_EQ(gui_test::LuaGlobal<int>("tag"), 7);
    EXPECT_EQ(gui_test::LuaGlobal<int>("key"), 65);
    EXPECT_FALSE(gui_test::LuaGlobal<bool>("enabled"));
    EXPECT_TRUE(gui_test::LuaGlobal<bool>("hasAction"));
    auto* label = luabind::object_cast<Bellwright::CTextEntity*>(
        luabind::globals(Bellwright::CScriptManager::Instance()->GetState())["label"]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetRect(), Bellwright::Rect(10, 20, 30, 40));
    std::string font;
    float size = 0.0f;
    label->GetAttributes().GetAttribute("Font name", font);
    label->GetAttributes().GetAttribute("size", size);
    EXPECT_EQ(font, "Title");
    EXPECT_EQ(size, 2.5f);

    // Calls with wrong argument types are reported as Lua errors in the log.
    RunLua("label:SetAction(nil)\nlabel:SetRect('a')\nlabel:SetTag({})\nlabel = nil");
    EXPECT_NE(Log().find("Lua error"), std::string::npos);
}

TEST_F(CGUIControlTest, MovingTheEntityMovesTheRectangleButSetRectDoesNotMoveTheEntity)
{
    CProbeControl* probe = AddProbe("probe", 100, 100);
    // Moving the entity moves the rectangle to the same point and keeps its size, but SetRect
    // leaves the entity's position where it was.
    probe->SetXY(10, 15);
    EXPECT_EQ(probe->GetRect(), Bellwright::Rect(10, 15, 40, 40));
    probe->SetRect(50, 60, 5, 5);
    EXPECT_EQ(probe->GetX(), 10.0f);
}

} // namespace
