/*
 * Tests the progress bar control through a GUI fixture. SetUp creates the bar from Lua with an
 * action and a key equivalent, then keeps a C++ pointer to it taken from the Lua global. The tests
 * check clamping of the progress value, where the filled part is drawn, and that the bar never
 * runs its action. Drawing is checked by reading screen pixels after Frame().
 */
#include "framework/bellwright/CProgressBar.h"

#include "tests/framework/bellwright/GuiScriptSupport.h"
#include "tests/framework/bellwright/GuiTestFixture.h"

#include <gtest/gtest.h>

namespace
{

using Bellwright::CProgressBar;
using gui_test::Journal;
using gui_test::RunLua;

class CProgressBarTest : public gui_test::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Journal().clear();
        RunLua("bar = CreateProgressBar()\n"
               "bar:SetRect(100, 100, 110, 30)\n"
               "function OnBar(b) TestNote('action') end\n"
               "bar:SetAction('OnBar')\n"
               "bar:SetKeyEquivalent(65)\n");
        // The Lua global "bar" keeps the control alive, so this raw pointer is valid until
        // TearDown clears the global.
        bar = luabind::object_cast<CProgressBar*>(
            luabind::globals(Bellwright::CScriptManager::Instance()->GetState())["bar"]);
        manager->Update(0.0f);
    }

    void TearDown() override
    {
        // Drops the script's reference before the base fixture tears down the GUI.
        RunLua("bar = nil");
        GuiTest::TearDown();
    }

    CProgressBar* bar = nullptr;
};

TEST_F(CProgressBarTest, ProgressIsClampedToZeroToOne)
{
    RunLua("bar:SetProgress(1.5)\nhigh = bar:GetProgress()\nbar:SetProgress(-0.2)\nlow = bar:GetProgress()");
    EXPECT_EQ(gui_test::LuaGlobal<float>("high"), 1.0f);
    EXPECT_EQ(gui_test::LuaGlobal<float>("low"), 0.0f);
    // InsetRect adds the insets to x and y and removes them twice from the size: with x 0, width
    // 100 and inset 5, x becomes 5 and width 90; with y 0, height 50 and inset 10, y becomes 10
    // and height 30.
    EXPECT_EQ(CProgressBar::InsetRect(Bellwright::Rect(0, 0, 100, 50), 5, 10), Bellwright::Rect(5, 10, 90, 30));
}

TEST_F(CProgressBarTest, TheFilledPartStretchesOverTheInnerRectangleUnderTheBackground)
{
    test_support::TempFolder images;
    gui_test::WriteSolidTga(images.File("fill.tga"), 4, 4, 0xFFFF0000);
    bar->SetProgressTexture(images.File("fill.tga"));
    // The bar spans 100..210 by 100..130. Insetting it by 5 gives an inner width of 100, so a
    // progress of 0.5 fills from 105 to 155.
    bar->SetProgress(0.5f);
    Frame();
    // Inner rectangle 105..205 by 105..125: filled up to x = 155.
    EXPECT_TRUE(gui_test::Near(Pixel(110, 115), 0xFFFF0000));
    EXPECT_TRUE(gui_test::Near(Pixel(150, 115), 0xFFFF0000));
    EXPECT_TRUE(gui_test::Near(Pixel(160, 115), kBackground));
    // x = 102 lies in the 5-pixel margin outside the inner rectangle.
    EXPECT_TRUE(gui_test::Near(Pixel(102, 115), kBackground)) << "margin";
    bar->SetProgress(0.0f);
    Frame();
    EXPECT_TRUE(gui_test::Near(Pixel(110, 115), kBackground)) << "zero width";

    gui_test::WriteSolidTga(images.File("frame.tga"), 4, 4, 0xFF0000FF);
    bar->SetProgress(1.0f);
    // At full progress the fill covers the whole inner rectangle, yet the pixel shows the
    // background image, so the background is drawn over the fill.
    bar->SetBackgroundTexture(images.File("frame.tga"));
    Frame();
    EXPECT_TRUE(gui_test::Near(Pixel(150, 115), 0xFF0000FF)) << "an opaque background hides the progress";
}

TEST_F(CProgressBarTest, ABarNeverActsButCoversTheControlsBelow)
{
    // The bar on layer 2 lies over the box on layer 1, at the same position.
    RunLua("box = CreateCheckBox()\nbox:SetRect(100, 100, 20, 20)\nbox:SetLayer(1)\nbar:SetLayer(2)\n"
           "function OnBox(b) TestNote('box') end\nbox:SetAction('OnBox')");
    manager->Update(0.0f);
    Click(110, 110);
    Inject({gui_test::KeyDown(65, 'a')});
    Frame();
    // Neither the click nor key 65, the bar's key equivalent, reached the box's action or the
    // bar's.
    EXPECT_TRUE(Journal().empty());
    RunLua("box = nil");
}

} // namespace
