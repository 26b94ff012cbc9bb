#include "src/Screens/CScreenEx.h"

#include "src/Base/Timer/Timer.h"
#include "src/Screens/CScreenExDelegate.h"

#include "framework/services/ScriptBinding.h"
#include "tests/src/Screens/ScreenTestFixture.h"

#include <gtest/gtest.h>

namespace
{

using gui_test::LuaGlobal;
using gui_test::RunLua;
using screen_test::ScreenTest;
using Notes = std::vector<std::string>;

//! Hands finished screens to the script function "ScreenDidFinish", as the game's screen controller does.
class CScriptDelegate : public CScreenExDelegate
{
public:
    void ScreenDidFinish(CScreenEx* screen) override
    {
        Bellwright::CScriptManager::Instance()->CallFunction<void>("ScreenDidFinish", screen);
    }
};

CScriptDelegate& ScriptDelegate()
{
    static CScriptDelegate delegate;
    return delegate;
}

//! Scripts of these tests make a screen report to the script delegate with TestReportTo(screen).
void TestReportTo(CScreenEx* screen)
{
    screen->SetDelegate(&ScriptDelegate());
}

//! A screen kind that notes the virtual operations scripts reach.
class CVirtualScreen : public CScreenEx
{
public:
    CVirtualScreen() : CScreenEx("virtual") {}
    void ButtonPress(const std::string& name) override { ScreenTest::Journal().push_back("pressed " + name); }

protected:
    void OnShow() override { ScreenTest::Journal().push_back("OnShow"); }
};

void RegisterTestHelpers()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::def("TestReportTo", &TestReportTo)];
}

const bool s_registered = Bellwright::AddScriptBinding(&RegisterTestHelpers);

class ScreenScriptTest : public ScreenTest
{
protected:
    void TearDown() override
    {
        RunLua("ScreenDidFinish = nil ScreenButtonMouseEnter = nil ScreenButtonMouseLeave = nil");
        ScreenTest::TearDown();
    }
};

TEST_F(ScreenScriptTest, EveryMethodOfTheScreenClassesWorksFromLua)
{
    auto* screen = new CVirtualScreen();
    manager->Update(0.0f);
    Bellwright::CScriptManager::Instance()->SetGlobal<CScreenEx*>("held", screen);
    RunLua("made = CreateScreen()\n"
           "made:SetName('made')\n"
           "TestNote('name ' .. made:GetName())\n"
           "made:SetFadeSpeedMultiplier(4)\n"
           "TestNote('speed ' .. made:GetFadeSpeedMultiplier())\n"
           "child = CreateAutoRegisterEntity()\n"
           "made:AttachElement(child)\n"
           "made:StopChildren()\n"
           "TestNote('stopped ' .. tostring(child:IsPaused()))\n"
           "made:ActivateChildren()\n"
           "TestNote('stopped ' .. tostring(child:IsPaused()))\n"
           "made:GetTimer():Clear()\n"
           "made:SetOpacity(0)\n"
           "made:ScreenShow()\n"
           "made:ScreenHide()\n"
           "made:Hide()\n"
           "TestNote('hidden ' .. tostring(made:IsHidden()))\n"
           "held:Show()\n"
           "held:ButtonPress('ok')\n"
           "held:Finish()\n"
           "held:ScreenDestroy()\n");
    EXPECT_EQ(Journal(),
              (Notes{"name made", "speed 4", "stopped true", "stopped false", "hidden true", "OnShow", "pressed ok"}));
    EXPECT_TRUE(screen->IsFinished());
    EXPECT_TRUE(screen->IsHiding()) << "ScreenDestroy reached the screen's own";
    auto* made = LuaGlobal<CScreenEx*>("made");
    manager->Update(0.0f);
    EXPECT_EQ(made->GetChildren().size(), 1u);
    EXPECT_EQ(manager->GetEntities().size(), 3u) << "the attached entity is owned once";
    EXPECT_EQ(Log().find("Lua error"), std::string::npos) << Log();
    RunLua("made = nil held = nil child = nil collectgarbage()");
}

TEST_F(ScreenScriptTest, ScreenDestroyFromLuaFinishesAndHandsTheWholeScreenToTheScript)
{
    RunLua("function ScreenDidFinish(screen) TestNote('did finish ' .. screen:GetName()) end\n"
           "s = CreateScreen()\n"
           "s:SetName('first')\n"
           "TestReportTo(s)\n"
           "s:ScreenDestroy()\n"
           "s:Finish()\n"
           "t = CreateScreen()\n"
           "t:SetName('second')\n"
           "TestReportTo(t)\n"
           "t:Destroy()\n");
    EXPECT_EQ(Journal(), (Notes{"did finish first"}));
    manager->Update(0.0f); // joins the screens made in this frame
    manager->Update(0.0f);
    EXPECT_EQ(Journal(), (Notes{"did finish first", "did finish second"}));
    RunLua("s = nil t = nil collectgarbage()");
}

TEST_F(ScreenScriptTest, MissingButtonScriptFunctionsAreLoggedAndIgnored)
{
    CScreenEx* screen = CreateScreen();
    screen->OnButtonMouseEnter("play");
    screen->OnButtonMouseLeave("play");
    EXPECT_NE(Log().find("Lua error"), std::string::npos);
}

//! A scripted sequence as the game's scripts build it: screens made in Lua with a button each, faded in, made to
//! report to a delegate, chained from "ScreenDidFinish"; driven frame by frame with injected input, the frames read
//! back.
class ScreenSequenceTest : public ScreenScriptTest
{
protected:
    static constexpr DWORD kColour = 0xFFFF8000;

    void SetUp() override
    {
        ScreenScriptTest::SetUp();
        const std::string texture = m_files.File("button.tga");
        gui_test::WriteSolidTga(texture, 40, 40, kColour);
        RunLua("function ScreenButtonMouseEnter(name) TestNote('enter ' .. name) end\n"
               "function ScreenButtonMouseLeave(name) TestNote('leave ' .. name) end\n"
               "function MakeScreen(name, x)\n"
               "    local s = CreateScreen()\n"
               "    s:SetName(name)\n"
               "    s:SetOpacity(0)\n"
               "    local look = CreateAnimationByTextureName('" +
               texture +
               "')\n"
               "    local button = CreateButton(look, look, look, name .. '_button', s)\n"
               "    button:SetXY(x, 120)\n"
               "    s:AttachElement(button)\n"
               "    s:Show()\n"
               "    TestReportTo(s)\n"
               "    return s\n"
               "end\n"
               "function ScreenDidFinish(screen)\n"
               "    TestNote('did finish ' .. screen:GetName())\n"
               "    if screen:GetName() == 'first' then second = MakeScreen('second', 240) end\n"
               "end\n"
               "first = MakeScreen('first', 80)\n");
        manager->Update(0.0f); // screens made by a script join at the end of the frame
    }

    void TearDown() override
    {
        RunLua("first = nil second = nil MakeScreen = nil collectgarbage()");
        ScreenScriptTest::TearDown();
    }

    //! How much of the button's colour a pixel at (x, 120) shows, 0..1, from its red channel.
    float Shown(int x) { return static_cast<float>(GETR(Pixel(x, 120))) / 255.0f; }

private:
    test_support::TempFolder m_files;
};

TEST_F(ScreenSequenceTest, ScreensFadeAnswerTheirButtonsRunTheirTimersAndChain)
{
    // Steps of an eighth of a second keep the fades exact: a quarter of the way per step, a full fade in 0.5 s.
    constexpr float kStep = 0.125f;
    auto* first = LuaGlobal<CScreenEx*>("first");
    first->GetTimer().Add([] { RunLua("TestNote('timer of ' .. first:GetName())"); }, 0.25f, "test");

    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f})
    {
        Step(kStep);
        EXPECT_NEAR(Shown(80), expected, 0.02f) << std::hex << Pixel(80, 120);
    }
    EXPECT_EQ(Journal(), (Notes{"timer of first"}));
    EXPECT_EQ(Shown(240), 0.0f) << "nothing else is drawn";

    Journal().clear();
    Step(kStep, {gui_test::MouseMove(80, 120)});
    Step(kStep, {gui_test::MouseMove(10, 10)});
    EXPECT_EQ(Journal(), (Notes{"enter first_button", "leave first_button"}));

    // The script ends the first screen inside a frame; it finishes at once and the script starts the second,
    // which joins at the end of that frame.
    Journal().clear();
    RunLua("first:ScreenDestroy()");
    manager->Update(0.0f);
    // Stopping the screen stops its button, which tells of a leave wherever the mouse is.
    EXPECT_EQ(Journal(), (Notes{"leave first_button", "did finish first"}));
    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f})
    {
        Step(kStep);
        EXPECT_NEAR(Shown(80), 1.0f - expected, 0.02f);
        EXPECT_NEAR(Shown(240), expected, 0.02f);
    }
    EXPECT_NE(manager->FindEntity("first"), nullptr);
    Step(kStep);
    EXPECT_EQ(manager->FindEntity("first"), nullptr) << "deleted in the update after its fade-out";

    Step(kStep, {gui_test::MouseMove(240, 120)});
    EXPECT_EQ(Journal(), (Notes{"leave first_button", "did finish first", "enter second_button"}));
}

} // namespace
