/*
 * Tests a text field that is created in Lua with an observer on its TextChanged notification and
 * an action, both of which write to the journal. Each test types through injected key events, one
 * frame per key. It checks which characters the field accepts under its flags and its length
 * limit, and that every change posts one notification. It also checks that only Enter, never a
 * click, performs the action, how the text and caret are drawn, and that a posted notification
 * does not keep a reference to the field.
 */
#include "framework/bellwright/CTextField.h"

#include "tests/framework/bellwright/GuiScriptSupport.h"
#include "tests/framework/bellwright/GuiTestFixture.h"

#include <gtest/gtest.h>

namespace
{

using Bellwright::CTextField;
using gui_test::Journal;
using gui_test::RunLua;

// The key code sent for Enter, here with character 13.
constexpr int kEnter = 0x0D;

class CTextFieldTest : public gui_test::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Journal().clear();
        RunLua("field = CreateTextField()\n"
               "field:SetRect(50, 50, 200, 30)\n"
               "field:SetAttribute('SystemFont', 'Font name')\n"
               "function OnFieldChanged(n) TestNote('changed ' .. n:GetObject():GetText()) end\n"
               "function OnFieldAction(f) TestNote('action ' .. f:GetText()) end\n"
               "NotificationCenter:AddObserver('OnFieldChanged', 'TextChanged', field)\n"
               "field:SetAction('OnFieldAction')\n");
        field = luabind::object_cast<CTextField*>(
            luabind::globals(Bellwright::CScriptManager::Instance()->GetState())["field"]);
        manager->Update(0.0f);
    }

    void TearDown() override
    {
        // The observer is removed while the global still names the field, before the fixture tears
        // down the manager.
        RunLua("NotificationCenter:RemoveObserver('OnFieldChanged', 'TextChanged', field)\nfield = nil");
        GuiTest::TearDown();
    }

    // Uses key 0x41 for every byte, so only the character byte decides acceptance.
    void TypeByte(unsigned char c)
    {
        Inject({gui_test::KeyDown(0x41, c)});
        Frame();
    }

    // Key code 8 with character 8, the backspace.
    void Press8()
    {
        Inject({gui_test::KeyDown(8, 8)});
        Frame();
    }

    CTextField* field = nullptr;
};

TEST_F(CTextFieldTest, AnEditableFieldTakesLettersDigitsAndSeparatorsAndPostsEachChange)
{
    Type("ab");
    EXPECT_EQ(field->GetText(), "") << "not editable by default";
    RunLua("field:SetEditable(true)");
    // Twelve characters, each one accepted and each posting one change.
    Type("a1 (x)-[y]_.");
    // None of these three is accepted, so the journal stays at 12 entries.
    Type("/,~");
    EXPECT_EQ(field->GetText(), "a1 (x)-[y]_.");
    EXPECT_EQ(Journal().size(), 12u);
    EXPECT_EQ(Journal().front(), "changed a");
    EXPECT_EQ(Journal().back(), "changed a1 (x)-[y]_.");

    Journal().clear();
    RunLua("field:SetAcceptsSeparatorCharacters(false)");
    // With separators off, the blank and the full stop are refused and only q is added.
    Type(" .q");
    EXPECT_EQ(field->GetText(), "a1 (x)-[y]_.q");
}

TEST_F(CTextFieldTest, CyrillicLettersNeedTheirFlag)
{
    RunLua("field:SetEditable(true)");
    TypeByte(0xC0);
    TypeByte(0xFF);
    EXPECT_EQ(field->GetText(), "");
    RunLua("field:SetAcceptsCyrillicCharacters(true)");
    TypeByte(0xC0);
    TypeByte(0xFF);
    // This byte is refused even with the flag set.
    TypeByte(0xA8); // Io is not among them
    EXPECT_EQ(field->GetText(), "\xC0\xFF");
}

TEST_F(CTextFieldTest, TheLengthLimitStopsTypingButNotSetTextAndBackspaceStillWorks)
{
    RunLua("field:SetEditable(true)\nfield:SetMaxLength(3)");
    Type("abcd");
    EXPECT_EQ(field->GetText(), "abc");
    EXPECT_EQ(Journal().size(), 3u) << "the refused letter posts nothing";
    Press8();
    EXPECT_EQ(field->GetText(), "ab");
    EXPECT_EQ(Journal().back(), "changed ab");
    RunLua("field:SetText('')");
    Journal().clear();
    // Backspace on an empty field and setting an empty text again both change nothing, so nothing
    // is posted.
    Press8();
    RunLua("field:SetText('')");
    EXPECT_TRUE(Journal().empty()) << "nothing changed, nothing posted";
    // SetText is not cut to the maximum length.
    RunLua("field:SetText('longer than three')");
    EXPECT_EQ(field->GetText(), "longer than three");
}

TEST_F(CTextFieldTest, EnterPerformsTheActionWhileAClickNever)
{
    RunLua("field:SetEditable(true)\nfield:SetText('go')");
    Journal().clear();
    Click(100, 60);
    EXPECT_TRUE(Journal().empty());
    Inject({gui_test::KeyDown(kEnter, 13)});
    Frame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"action go"}));
    RunLua("field:SetEnabled(false)");
    // The key-up comes first so that the Enter is a fresh press. Disabled, the field must not act,
    // so the journal keeps its one entry.
    Inject({gui_test::KeyUp(kEnter), gui_test::KeyDown(kEnter, 13)});
    Frame();
    EXPECT_EQ(Journal().size(), 1u);
}

TEST_F(CTextFieldTest, TheTextAndCaretAreDrawnCentredInTheRectangle)
{
    RunLua("field:SetText('WWWW')");
    Frame();
    const int plain = LitPixels(50, 50, 200, 30);
    EXPECT_GT(plain, 0);
    EXPECT_EQ(LitPixels(50, 50, 200, 30), LitPixels(0, 0, kWidth, kHeight)) << "all inside the rectangle";
    // The left and right halves of the rectangle must hold about as many lit pixels as each other,
    // to within a fifth of the total.
    EXPECT_NEAR(LitPixels(50, 50, 100, 30), LitPixels(150, 50, 100, 30), plain / 5) << "centred";
    RunLua("field:SetEditable(true)");
    Frame();
    EXPECT_GT(LitPixels(50, 50, 200, 30), plain) << "the caret";
    // 1200 characters of percent sequences. The frame has only to complete.
    RunLua("field:SetText(string.rep('%s%n', 600))");
    Frame();
}

TEST_F(CTextFieldTest, ThePostedNotificationLetsGoOfTheField)
{
    RunLua("field:SetText('x')");
    // Once SetText has posted its notification, nothing but the field itself still holds it.
    EXPECT_EQ(field->GetRefCount(), 1) << "only the field's own reference is left";
    RunLua("NotificationCenter:RemoveObserver('OnFieldChanged', 'TextChanged', field)");
    // The observer is removed first. Destroy and an Update then take the entity out before the Lua
    // global is dropped.
    field->Destroy();
    manager->Update(0.0f);
    RunLua("field = nil");
}

} // namespace
