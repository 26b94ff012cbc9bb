/*
 * Tests how text entities in the system font are placed, aligned, clipped, rotated, highlighted,
 * measured and split into pages. Each test makes an entity, joins it to the manager, draws one
 * frame and inspects the render target. It finds the extent of the drawn text with LitBounds and
 * compares positions against multiples of the font's line height. Other tests call the width and
 * page-splitting methods directly, or drive the entity through Lua to cover the script bindings
 * and the refusal of a null font.
 */
#include "framework/bellwright/CTextEntity.h"

#include "tests/framework/bellwright/GuiScriptSupport.h"
#include "tests/framework/bellwright/GuiTestFixture.h"

#include "engine/oakFont.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Bellwright::CTextEntity;
using gui_test::RunLua;

class CTextEntityTest : public gui_test::GuiTest
{
protected:
    //! A text entity in the system font, white, handed to the entity manager and joined.
    CTextEntity* MakeText(const std::string& text, float x, float y)
    {
        CTextEntity* entity = Bellwright::CreateTextEntityWOLocalization("SystemFont", text);
        entity->SetXY(x, y);
        // Update(0) joins the new entity to the manager, so the next Frame draws it.
        manager->Update(0.0f);
        return entity;
    }

    float LineHeight() const
    {
        return Bellwright::CResourceManager::Instance()->GetFont("SystemFont", true).GetValue()->GetHeight();
    }

    //! Leftmost and rightmost lit columns and topmost and bottommost lit rows of the frame.
    struct SBounds
    {
        // All four stay -1 when nothing is lit, which the tests guard with ASSERT_GE(left, 0).
        int left = -1, right = -1, top = -1, bottom = -1;
    };
    // Treats any pixel whose RGB bits are non-zero as lit and ignores alpha. Rows are scanned from
    // the top down, so top is set once, at the first lit row, and bottom is overwritten by each
    // later lit row.
    SBounds LitBounds() const
    {
        SBounds bounds;
        std::vector<std::uint32_t> argb(static_cast<std::size_t>(kWidth * kHeight));
        EXPECT_TRUE(Device()->ReadTarget(0, 0, 0, kWidth, kHeight, argb.data(), kWidth));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                if ((argb[static_cast<std::size_t>(y * kWidth + x)] & 0x00FFFFFF) == 0)
                    continue;
                if (bounds.left < 0 || x < bounds.left)
                    bounds.left = x;
                bounds.right = std::max(bounds.right, x);
                if (bounds.top < 0)
                    bounds.top = y;
                bounds.bottom = y;
            }
        return bounds;
    }
};

TEST_F(CTextEntityTest, CentredTextIsCentredOnTheEntityAndLeftTextStartsThere)
{
    CTextEntity* text = MakeText("HHHH", 160, 100);
    Frame();
    const SBounds centred = LitBounds();
    ASSERT_GE(centred.left, 0);
    EXPECT_NEAR((centred.left + centred.right) / 2.0, 160.0, 2.0);
    // With the default alignment the horizontal centre sits on x, and the first line straddles y
    // to within half a line height.
    EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 100.0, LineHeight() / 2.0) << "middle of the first line";

    text->SetTextAlignment(OAKTEXT_LEFT);
    Frame();
    EXPECT_NEAR(LitBounds().left, 160, 2);
}

TEST_F(CTextEntityTest, MiddleAlignmentCentresAllLinesOnTheEntity)
{
    MakeText("H\nH\nH", 160, 120)->SetTextAlignment(OAKTEXT_CENTER | OAKTEXT_MIDDLE);
    Frame();
    const SBounds bounds = LitBounds();
    // Three middle-aligned lines span 3 line heights, so the top may reach 120 - 1.5 lines, with
    // one pixel of slack.
    EXPECT_GE(bounds.top, static_cast<int>(120 - 1.5f * LineHeight()) - 1);
    EXPECT_NEAR((bounds.top + bounds.bottom) / 2.0, 120.0, LineHeight() / 2.0);
}

TEST_F(CTextEntityTest, TheHighlightColourShowsWhileTheMouseIsOver)
{
    RunLua("label = CreateTextEntityWOLocalization('SystemFont', 'HHHH')\n"
           "label:SetColor('0xFF0000FF')\n"
           "label:SetHighlightColor('0xFFFF0000')\n"
           "label:SetXY(160, 100)\n"
           "label:SetRect(100, 80, 120, 40)\n");
    manager->Update(0.0f);
    // Masking off alpha and taking the largest value favours the pixel with the highest red byte,
    // because red sits above green and blue.
    const auto dominant = [this]
    {
        const SBounds b = LitBounds();
        DWORD brightest = 0;
        for (int y = b.top; y <= b.bottom; ++y)
            for (int x = b.left; x <= b.right; ++x)
                brightest = std::max(brightest, Pixel(x, y) & 0x00FFFFFF);
        return brightest;
    };
    Frame();
    EXPECT_EQ(GETR(dominant()), 0u);
    Inject({gui_test::MouseMove(160, 100)});
    Frame();
    EXPECT_GT(GETR(dominant()), 0x80u);
    Inject({gui_test::MouseMove(5, 5)});
    Frame();
    EXPECT_EQ(GETR(dominant()), 0u);
    // Releases the script's reference before the fixture tears down the manager.
    RunLua("label = nil");
}

TEST_F(CTextEntityTest, ClippingKeepsTheTextInsideTheRectangle)
{
    CTextEntity* text = MakeText("HHHHHHHH", 160, 100);
    text->SetTextAlignment(OAKTEXT_LEFT);
    // The clip covers x 160 to 180. The left-aligned eight letters start at 160 and would run past
    // 180 without it.
    text->EnableClipping(160, 80, 20, 40);
    Frame();
    const SBounds bounds = LitBounds();
    EXPECT_GE(bounds.left, 160);
    EXPECT_LT(bounds.right, 180);
}

TEST_F(CTextEntityTest, ABoxedTextIgnoresRotationAndAFreeTextTurns)
{
    CTextEntity* text = MakeText("HHHHHHHH", 160, 100);
    // A quarter turn of about pi/2.
    text->SetAngle(1.5707963f);
    Frame();
    const SBounds turned = LitBounds();
    EXPECT_GT(turned.bottom - turned.top, turned.right - turned.left) << "a quarter turn stands the line up";
    // Once it has a border size, the text is drawn unrotated across its box, so it is wider again
    // than it is tall.
    text->SetBorderSize(200, 50);
    Frame();
    const SBounds boxed = LitBounds();
    EXPECT_GT(boxed.right - boxed.left, boxed.bottom - boxed.top);
}

TEST_F(CTextEntityTest, WidthsCountTheScreenScaleOnce)
{
    CTextEntity* text = MakeText("WWW", 0, 0);
    const float unscaled = text->GetWidth("WWW");
    ASSERT_GT(unscaled, 0.0f);
    text->SetScale(2.0f);
    EXPECT_FLOAT_EQ(text->GetWidth("WWW"), 2.0f * unscaled);
    EXPECT_FLOAT_EQ(text->GetWidth(), 2.0f * unscaled);
    // With a border size, GetWidth() reports the box width, 77, rather than the scaled text width.
    text->SetBorderSize(77.0f, 10.0f);
    EXPECT_EQ(text->GetWidth(), 77.0f);
}

TEST_F(CTextEntityTest, ExplodeTextBreaksBetweenSentencesWhereItCan)
{
    CTextEntity* text = MakeText("", 0, 0);
    const float line = LineHeight();
    EXPECT_EQ(text->ExplodeText("One. Two! Three?", 1000.0f, 10.0f * line),
              (std::vector<std::string>{"One. Two! Three?"}));
    // Each sentence fits with its leading blank plus one pixel, but the assert shows the next word
    // does not. The only break that fits is therefore between the sentences.
    const float width = std::max(text->GetWidth(" Alpha beta."), text->GetWidth(" Gamma delta.")) + 1.0f;
    ASSERT_LT(width, text->GetWidth(" Alpha beta. Gamma"));
    EXPECT_EQ(text->ExplodeText("Alpha beta. Gamma delta.", width, line),
              (std::vector<std::string>{"Alpha beta.", "Gamma delta."}));
    EXPECT_TRUE(text->ExplodeText("", width, line).empty());
}

TEST_F(CTextEntityTest, ExplodeWordsAlwaysMovesOn)
{
    CTextEntity* text = MakeText("", 0, 0);
    const float line = LineHeight();
    // The box fits " a b" but not the long word, and with 100 lines of height all words come back
    // as one page.
    EXPECT_EQ(text->ExplodeWords("a unbreakablewordwiderthanthebox b", text->GetWidth(" a b") + 1.0f, 100 * line),
              (std::vector<std::string>{"a unbreakablewordwiderthanthebox b"}));
    // A zero width makes every word its own entry, and negative sizes must still give one entry
    // per word.
    EXPECT_EQ(text->ExplodeWords("x y z", 0.0f, line), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(text->ExplodeWords("x y", -5.0f, -1.0f), (std::vector<std::string>{"x", "y"}));
    // A 3000-letter word plus a short sentence at width 50 is expected to come back as exactly two
    // pages.
    const std::vector<std::string> pages = text->ExplodeText(std::string(3000, 'w') + ". End.", 50.0f, line);
    EXPECT_EQ(pages.size(), 2u);
}

TEST_F(CTextEntityTest, FontsFromScriptsResetTheColoursAndANullFontIsRefused)
{
    RunLua("label = CTextEntity('scripted')\n"
           "label:SetHighlightColor('0xFF00FF00')\n"
           "label:SetFont('SystemFont')\n"
           "label:SetText('abc')\n"
           "text = label:GetText()\n"
           "pages = label:ExplodeText('One. Two.', 1000, 1000)\n"
           "pageCount = #pages\n");
    // Nil font and nil colour calls from script must not stop the later steps. The test then
    // collects the label so that nothing is left in Lua.
    RunLua("label:SetFont(nil)");
    RunLua("label:SetColor(nil)");
    RunLua("label = nil\ncollectgarbage('collect')");
    EXPECT_EQ(gui_test::LuaGlobal<std::string>("text"), "abc");
    EXPECT_EQ(gui_test::LuaGlobal<int>("pageCount"), 1);

    CTextEntity* text = MakeText("abc", 0, 0);
    const DWORD fontColour = text->GetColor();
    // A default CFontHandle must be refused. The font stays set, the colour is unchanged and the
    // failure is logged.
    text->SetFont(Bellwright::CFontHandle());
    EXPECT_TRUE(text->GetFont());
    EXPECT_EQ(text->GetColor(), fontColour);
    EXPECT_NE(Log().find("Failed to set the font of text entity"), std::string::npos);
}

TEST_F(CTextEntityTest, AVeryLongTextIsDrawnWithoutHarm)
{
    // 5000 letters followed by percent sequences. The test asks only that something is drawn in
    // the band from y 80 to 120.
    MakeText(std::string(5000, 'W') + "%s%n", 0, 100)->SetTextAlignment(OAKTEXT_LEFT);
    Frame();
    EXPECT_GT(LitPixels(0, 80, kWidth, 40), 0);
}

} // namespace
