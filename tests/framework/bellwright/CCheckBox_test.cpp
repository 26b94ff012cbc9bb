/*
 * Exercises the script-built check box through Lua and injected mouse input. A click inside its
 * rectangle flips the state and calls the Lua action, which notes the new state in the journal.
 * SetUp creates the box in script and keeps a typed pointer to it. TearDown drops the script
 * reference before the base fixture shuts down. The last test checks that opacity dims only the
 * on-image.
 */
#include "framework/bellwright/CCheckBox.h"

#include "tests/framework/bellwright/GuiScriptSupport.h"
#include "tests/framework/bellwright/GuiTestFixture.h"

#include <gtest/gtest.h>

namespace
{

using Bellwright::CCheckBox;
using gui_test::Journal;
using gui_test::RunLua;

class CCheckBoxTest : public gui_test::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Journal().clear();
        // The 20 x 20 rectangle starting at (100, 100) contains the point (110, 110) that the
        // tests click and sample.
        RunLua("box = CreateCheckBox()\n"
               "box:SetRect(100, 100, 20, 20)\n"
               "function OnBox(b) TestNote('action ' .. b:GetState()) end\n"
               "box:SetAction('OnBox')\n");
        box = luabind::object_cast<CCheckBox*>(
            luabind::globals(Bellwright::CScriptManager::Instance()->GetState())["box"]);
        manager->Update(0.0f);
    }

    void TearDown() override
    {
        RunLua("box = nil");
        GuiTest::TearDown();
    }

    CCheckBox* box = nullptr;
};

TEST_F(CCheckBoxTest, AClickFlipsTheStateThenPerformsTheAction)
{
    Click(110, 110);
    Click(110, 110);
    // Any non-zero state counts as on. From 5 the next click gives 0, which is why "action 0"
    // appears a second time.
    RunLua("box:SetState(5)");
    Click(110, 110);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"action 1", "action 0", "action 0"}));
}

TEST_F(CCheckBoxTest, ADisabledBoxStillFlipsButStaysSilent)
{
    RunLua("box:SetEnabled(false)");
    Click(110, 110);
    EXPECT_EQ(box->GetState(), 1);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(CCheckBoxTest, AReleaseOffTheBoxDoesNothing)
{
    Inject({gui_test::MouseMove(110, 110)});
    Frame();
    // The button goes down inside the box but comes up at (10, 10), outside it, so the state stays
    // 0 and the journal stays empty.
    Inject({gui_test::ButtonDown(1, 110, 110)});
    Frame();
    Inject({gui_test::MouseMove(10, 10)});
    Frame();
    Inject({gui_test::ButtonUp(1, 10, 10)});
    Frame();
    EXPECT_EQ(box->GetState(), 0);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(CCheckBoxTest, TheOnImageFadesWithTheEntityAndTheOffImageDoesNot)
{
    test_support::TempFolder images;
    gui_test::WriteSolidTga(images.File("on.tga"), 4, 4, 0xFFFFFFFF);
    gui_test::WriteSolidTga(images.File("off.tga"), 4, 4, 0xFF00FF00);
    box->SetOffTexture(images.File("off.tga"));
    box->SetOpacity(0.5f);
    box->SetState(1);
    Frame();
    EXPECT_TRUE(gui_test::Near(Pixel(110, 110), 0xFF00FF00)) << "on without an on-image shows the off-image";
    box->SetOnTexture(images.File("on.tga"));
    Frame();
    // White at half opacity comes out near 0x80 per channel; the last argument allows a tolerance
    // of 3.
    EXPECT_TRUE(gui_test::Near(Pixel(110, 110), 0xFF808080, 3));
    box->SetState(0);
    Frame();
    EXPECT_TRUE(gui_test::Near(Pixel(110, 110), 0xFF00FF00));
}

} // namespace
