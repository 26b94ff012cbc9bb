/*
 * Tests a slider whose rectangle spans x 100 to 200 with a 20-pixel knob, driving it with injected
 * mouse events, one engine frame per event. Setup builds the slider in Lua, with an action that
 * writes the current value to the journal, and takes a C++ pointer to the same object. The tests
 * then check its values and journal entries against the 80-pixel track from 110 to 190. Value v
 * puts the knob centre at 110 + 80 v.
 */
#include "framework/bellwright/CSlider.h"

#include "tests/framework/bellwright/GuiScriptSupport.h"
#include "tests/framework/bellwright/GuiTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Bellwright::CSlider;
using gui_test::Journal;
using gui_test::RunLua;

class CSliderTest : public gui_test::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Journal().clear();
        // Track from x = 110 to 190: the knob of 20 stays 10 pixels clear of both ends of 100..200.
        RunLua("slider = CreateSlider()\n"
               "slider:SetRect(100, 100, 100, 20)\n"
               "slider:SetKnobSize(20)\n"
               "function OnSlide(s) TestNote(string.format('action %.2f', s:GetValue())) end\n"
               "slider:SetAction('OnSlide')\n");
        // The Lua global keeps the slider alive, and this pointer is cast from it. Update(0) joins
        // the new entity to the manager before the first frame.
        slider = luabind::object_cast<CSlider*>(
            luabind::globals(Bellwright::CScriptManager::Instance()->GetState())["slider"]);
        manager->Update(0.0f);
    }

    void TearDown() override
    {
        // Drops the script's reference while the entity manager still exists, because
        // GuiTest::TearDown resets that manager.
        RunLua("slider = nil");
        GuiTest::TearDown();
    }

    // Hovers first, then presses at fromX, moves once per frame and releases at the last x. toX
    // must not be empty, because back() is used.
    void DragTo(int fromX, std::vector<int> toX)
    {
        Inject({gui_test::MouseMove(fromX, 110)});
        Frame();
        Inject({gui_test::ButtonDown(1, fromX, 110)});
        Frame();
        for (int x : toX)
        {
            Inject({gui_test::MouseMove(x, 110)});
            Frame();
        }
        Inject({gui_test::ButtonUp(1, toX.back(), 110)});
        Frame();
    }

    CSlider* slider = nullptr;
};

TEST_F(CSliderTest, ADragPastEitherEndGivesExactlyZeroOrOne)
{
    // 150 would give (150 - 110) / 80 = 0.5, but 400 lies past the track, so the value is exactly
    // 1. Each drag adds only one journal entry.
    DragTo(110, {150, 400});
    EXPECT_EQ(slider->GetValue(), 1.0f);
    DragTo(190, {-50});
    EXPECT_EQ(slider->GetValue(), 0.0f);
    DragTo(110, {150});
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"action 1.00", "action 0.00", "action 0.50"}));
}

// 0.25 puts the knob centre at 110 + 0.25 * 80 = 130, so this click lands on the knob itself.
TEST_F(CSliderTest, APressWithoutMovingPerformsTheActionOnceAndKeepsTheValue)
{
    slider->SetValue(0.25f);
    Click(130, 110);
    EXPECT_EQ(slider->GetValue(), 0.25f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"action 0.25"}));
}

TEST_F(CSliderTest, ContinuousModeActsEveryFrameWithTheOldValueUntilTheRelease)
{
    RunLua("slider:SetContinuous(true)");
    DragTo(110, {130, 170});
    // The drag starts at the end of the press frame. The two moves and the release frame each act with the
    // value from before the drag; the release then commits and acts once more.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"action 0.00", "action 0.00", "action 0.00", "action 0.75"}));
}

TEST_F(CSliderTest, AKnobAsWideAsTheTrackNeverGivesANonFiniteValue)
{
    // With a knob of 100 or 150 the track length 100 - knob is zero or negative, yet the value
    // must stay exactly 0.
    for (int knob : {100, 150})
    {
        slider->SetKnobSize(knob);
        DragTo(120, {180});
        EXPECT_TRUE(std::isfinite(slider->GetValue()));
        EXPECT_EQ(slider->GetValue(), 0.0f);
    }
}

TEST_F(CSliderTest, SetValueStoresAnyValueAndClampOrdersItsBounds)
{
    RunLua("slider:SetValue(1.5)\nvalue = slider:GetValue()");
    EXPECT_EQ(gui_test::LuaGlobal<float>("value"), 1.5f);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(Bellwright::Clamp(2.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Bellwright::Clamp(-1.0f, 0.0f, 1.0f), 0.0f);
    // When the bounds are given high first, the expected result is the second bound, 0.
    EXPECT_EQ(Bellwright::Clamp(0.5f, 1.0f, 0.0f), 0.0f);
}

TEST_F(CSliderTest, TheKnobFadesWithTheEntityAndTheBackgroundDoesNot)
{
    test_support::TempFolder images;
    gui_test::WriteSolidTga(images.File("track.tga"), 4, 4, 0xFF0000FF);
    gui_test::WriteSolidTga(images.File("knob.tga"), 20, 20, 0xFFFF0000);
    slider->SetBackgroundTexture(images.File("track.tga"));
    slider->SetKnobTexture(images.File("knob.tga"));
    // A value of 1 centres the knob at 190, so pixel 190 is knob over background and pixel 120 is
    // background only.
    slider->SetValue(1.0f);
    slider->SetOpacity(0.5f);
    Frame();
    EXPECT_TRUE(gui_test::Near(Pixel(120, 110), 0xFF0000FF)) << "background";
    // Half red over full blue gives about 0x80 of each.
    EXPECT_TRUE(gui_test::Near(Pixel(190, 110), 0xFF800080, 3)) << "half the knob over the background";
    // The unloadable texture must be logged, and the following Frame must still complete.
    slider->SetKnobTexture("missing_knob");
    EXPECT_NE(Log().find("Failed to load control image \"missing_knob\""), std::string::npos);
    Frame();
}

} // namespace
