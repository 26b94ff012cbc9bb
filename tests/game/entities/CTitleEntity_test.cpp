/*
 * Tests the title entity, which spells a text as letter entities, each carrying one animation
 * effector, and also tests a letter entity on its own. MakeTitle adds a title to the entity
 * manager and registers it. Show calls ShowTitle and then a zero update, so the new letters and
 * effectors join the manager. RunFor advances time in slices of at most 0.05 s and then draws.
 * LitBounds reads the render target back and reports the box and the brightest red of its
 * non-black pixels. Together these let the cases check placement, timing, fading, dropping, scale
 * and opacity on screen.
 */
#include "game/entities/CTitleEntity.h"

#include "game/entities/CLetterEntity.h"

#include "framework/tarn/CAnimationEffector.h"
#include "tests/framework/bellwright/GuiTestFixture.h"
#include "tests/framework/tarn/AudioTestSupport.h"

#include "engine/oakFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

using TarnFramework::CAnimationEffector;

//! Titles and letters drawn on the GL device; time is advanced by the test alone.
class TitleTest : public gui_test::GuiTest
{
protected:
    // All bounds stay -1 while nothing is lit, and Lit tests only left.
    struct SBounds
    {
        int left = -1, right = -1, top = -1, bottom = -1;
        DWORD brightest = 0; //!< the largest red value lit
        bool Lit() const { return left >= 0; }
    };

    //! A title at (x, y), handed to the entity manager and joined.
    CTitleEntity* MakeTitle(float x, float y)
    {
        auto* title = new CTitleEntity();
        title->SetXY(x, y);
        manager->Add(title);
        manager->Update(0.0f);
        return title;
    }

    //! Shows the text and lets the entity manager take in the new letters and effectors.
    float Show(CTitleEntity* title, const std::string& text, int style)
    {
        const float end = title->ShowTitle(text, "SystemFont", style);
        manager->Update(0.0f);
        return end;
    }

    //! Advances every entity by seconds in steps of at most 0.05 s, then draws the entities.
    void RunFor(float seconds)
    {
        // For example, 0.12 s runs as 0.05, 0.05 and 0.02. The 1e-6 limit stops float leftovers
        // such as 0.1 - 0.05 - 0.05 from adding a tiny extra step.
        for (; seconds > 1e-6f; seconds -= 0.05f)
            manager->Update(std::min(seconds, 0.05f));
        Draw();
    }

    void Draw()
    {
        oak->Gfx_BeginScene();
        oak->Gfx_Clear(kBackground);
        manager->Render();
        oak->Gfx_EndScene();
    }

    //! What is lit in the columns [left, right).
    SBounds LitBounds(int left = 0, int right = kWidth) const
    {
        // This reads the whole target as ARGB words with a row stride of kWidth.
        std::vector<std::uint32_t> argb(static_cast<std::size_t>(kWidth * kHeight));
        EXPECT_TRUE(Device()->ReadTarget(0, 0, 0, kWidth, kHeight, argb.data(), kWidth));
        SBounds bounds;
        for (int y = 0; y < kHeight; ++y)
            for (int x = left; x < right; ++x)
            {
                const DWORD pixel = argb[static_cast<std::size_t>(y * kWidth + x)];
                // Any nonzero RGB counts as lit; alpha is ignored.
                if ((pixel & 0x00FFFFFF) == 0)
                    continue;
                bounds.left = bounds.left < 0 ? x : std::min(bounds.left, x);
                bounds.right = std::max(bounds.right, x);
                // Rows are scanned top to bottom, so the first lit row is the top and the last lit
                // row is the bottom. Columns restart on each row, so left needs a minimum.
                bounds.top = bounds.top < 0 ? y : bounds.top;
                bounds.bottom = y;
                bounds.brightest = std::max(bounds.brightest, GETR(pixel));
            }
        return bounds;
    }

    static oakFont* SystemFont()
    {
        return Bellwright::CResourceManager::Instance()->GetFont("SystemFont", true).GetValue();
    }

    static CAnimationEffector* EffectorOf(const CLetterEntity* letter)
    {
        // A letter that has no child, or more than one, yields nullptr, so the tests' ASSERT_NE
        // fails instead of using a wrong child.
        if (letter->GetChildren().size() != 1)
            return nullptr;
        return dynamic_cast<CAnimationEffector*>(letter->GetChildren().front());
    }
};

TEST_F(TitleTest, LettersStandSideBySideCentredOnTwentyAndEndAfterTheirLastKey)
{
    CTitleEntity* title = MakeTitle(100, 100);
    EXPECT_FLOAT_EQ(title->ShowTitle("WiM", "SystemFont", CTitleEntity::STYLE_FADE), 0.1f + 2.8f);
    ASSERT_EQ(title->GetLetters().size(), 3u);
    // The first letter starts half the string width left of x 20, relative to the title. Each
    // following letter starts after the previous letter's own width, added at the end of the loop.
    float x = 20.0f - SystemFont()->GetStringWidth("WiM") * 0.5f;
    for (const CLetterEntity* letter : title->GetLetters())
    {
        EXPECT_EQ(letter->GetParent(), title);
        EXPECT_FLOAT_EQ(letter->GetX(), x) << letter->GetLetter();
        ASSERT_NE(EffectorOf(letter), nullptr);
        EXPECT_EQ(EffectorOf(letter)->GetMode(), 0);
        const char single[2] = {letter->GetLetter(), '\0'};
        x += SystemFont()->GetStringWidth(single);
    }

    // Showing a new text adds letters rather than replacing them: 3 + 2 + 2 = 7.
    EXPECT_FLOAT_EQ(title->ShowTitle("ab", "SystemFont", CTitleEntity::STYLE_DROP), 0.05f + 4.3f);
    EXPECT_FLOAT_EQ(title->ShowTitle("ab", "SystemFont", CTitleEntity::STYLE_POP), 0.05f + 2.5f);
    EXPECT_EQ(title->GetLetters().size(), 7u) << "earlier letters stay";
}

TEST_F(TitleTest, AnEmptyTextOrAnUnknownStyleEndsAtOnce)
{
    CTitleEntity* title = MakeTitle(100, 100);
    // An empty text ends at 0 and creates no children at all.
    EXPECT_EQ(title->ShowTitle("", "SystemFont", CTitleEntity::STYLE_DROP), 0.0f);
    EXPECT_TRUE(title->GetChildren().empty());

    // Style 7 is none of the named styles. It still yields two letters with effectors, but their
    // animation time is 0.
    EXPECT_EQ(Show(title, "HI", 7), 0.0f);
    ASSERT_EQ(title->GetLetters().size(), 2u);
    CAnimationEffector* effector = EffectorOf(title->GetLetters()[1]);
    ASSERT_NE(effector, nullptr);
    EXPECT_EQ(effector->GetAnimationTime(), 0.0f) << "no keys";
    RunFor(0.5f);
    EXPECT_TRUE(LitBounds().Lit()) << "placed, registered and drawn all the same";
}

TEST_F(TitleTest, AStartingTitlePlaysItsSound)
{
    // The virtual backend is swapped in and the previous one is saved, so it can be restored at
    // the end.
    const platform::audio::AudioBackend saved = platform::audio::GetAudioBackend();
    platform::audio::SetAudioBackend(platform::audio::AudioBackend::Virtual);
    TarnFramework::CAudioManager audio;
    ASSERT_TRUE(audio.OpenDevice());
    test_support::TempFolder folder;
    const std::vector<char> wav = ConstantWav(kTestRate);
    const std::string path = folder.Write("appear.wav", std::string(wav.begin(), wav.end()));
    ASSERT_TRUE(audio.LoadSound("OnTitleLetterAppear", path, 1.0f));
    // The audio service points at this local manager and must be set back to null before audio
    // goes out of scope.
    TarnFramework::EngineServices()->audioManager = &audio;

    // Even an empty text is expected to start the sound registered under this name.
    MakeTitle(0, 0)->ShowTitle("", "SystemFont", CTitleEntity::STYLE_FADE);
    EXPECT_TRUE(audio.FindSound("OnTitleLetterAppear")->GetStream()->isPlaying());

    TarnFramework::EngineServices()->audioManager = nullptr;
    platform::audio::SetAudioBackend(saved);
}

TEST_F(TitleTest, DroppingLettersFallIntoPlaceStayAndVanish)
{
    CTitleEntity* title = MakeTitle(140, 200);
    Show(title, "H", CTitleEntity::STYLE_DROP);
    // The lit top of the resting glyph is expected between 150 and 158.
    const int restingTop = 200 - 30 - 20;

    Draw();
    EXPECT_FALSE(LitBounds().Lit()) << "it starts 180 pixels up, above the screen";
    RunFor(0.2f);
    const SBounds falling = LitBounds();
    ASSERT_TRUE(falling.Lit());
    // After 0.2 s, the top must still be more than 60 pixels above its resting place, that is,
    // above row 90.
    EXPECT_LT(falling.top, restingTop - 60);
    RunFor(2.0f);
    const SBounds resting = LitBounds();
    ASSERT_TRUE(resting.Lit());
    EXPECT_GE(resting.top, restingTop);
    EXPECT_LE(resting.top, restingTop + 8) << "the glyph's own margin";
    EXPECT_GE(resting.brightest, 0xFEu);
    RunFor(2.2f);
    EXPECT_FALSE(LitBounds().Lit()) << "faded out by 4.3 s";
}

TEST_F(TitleTest, FadingLettersComeInOneAfterTheOther)
{
    CTitleEntity* title = MakeTitle(140, 120);
    Show(title, "HH", CTitleEntity::STYLE_FADE);
    // The split column is the title's x of 140 plus the second letter's relative x, rounded.
    // LitBounds on each side then measures one letter alone.
    const int split = static_cast<int>(std::lround(140 + title->GetLetters()[1]->GetX()));

    Draw();
    EXPECT_FALSE(LitBounds().Lit());
    RunFor(0.1f); // the first letter is half way in, the second a quarter
    const SBounds first = LitBounds(0, split);
    const SBounds second = LitBounds(split, kWidth);
    ASSERT_TRUE(first.Lit());
    ASSERT_TRUE(second.Lit());
    // Halfway in, 255 becomes about 127, and a quarter of the way in it becomes about 63, each
    // within 3.
    EXPECT_NEAR(first.brightest, 127, 3);
    EXPECT_NEAR(second.brightest, 63, 3);
    RunFor(1.0f);
    EXPECT_GE(LitBounds(split, kWidth).brightest, 0xFEu);
    RunFor(2.0f);
    EXPECT_FALSE(LitBounds().Lit());
}

TEST_F(TitleTest, ALetterDrawsAtItsScaleAndItsParentsOpacityAndRestoresTheFont)
{
    // Here the letter hangs under a plain entity instead of a title. The shared font is given an
    // odd colour and rotation to check that drawing leaves them as they were.
    auto* parent = new TarnFramework::CEntity();
    parent->SetXY(100, 150);
    auto* letter = new CLetterEntity('H', "SystemFont");
    letter->AttachTo(parent);
    manager->Add(parent);
    manager->Add(letter);
    manager->Update(0.0f);
    oakFont* font = SystemFont();
    font->SetColor(0xFF102030);
    font->SetRotation(0.25f);

    Draw();
    const SBounds single = LitBounds();
    ASSERT_TRUE(single.Lit());
    EXPECT_GE(single.brightest, 0xFEu);
    EXPECT_EQ(font->GetColor(), 0xFF102030u);
    EXPECT_EQ(font->GetRotation(), 0.25f);
    EXPECT_EQ(font->GetScale(), 1.0f);

    // At scale 2 the letter's top-left corner moves 30 pixels up and the glyph doubles in size.
    letter->SetScale(2.0f);
    Draw();
    const SBounds doubled = LitBounds();
    // Worked numbers: the corner is at 100 at scale 1 and 70 at scale 2. The glyph's distance
    // below the corner doubles along with its size.
    const int cornerAtOne = 150 - 30 - 20;
    const int cornerAtTwo = cornerAtOne - 30;
    EXPECT_NEAR(doubled.top, cornerAtTwo + 2 * (single.top - cornerAtOne), 1);
    EXPECT_NEAR(doubled.bottom - doubled.top + 1, 2 * (single.bottom - single.top + 1), 2);
    EXPECT_NEAR(doubled.right - doubled.left + 1, 2 * (single.right - single.left + 1), 2);

    letter->SetScale(1.0f);
    parent->SetOpacity(0.5f);
    Draw();
    // A parent opacity of 0.5 takes a full 255 down to about 127.
    EXPECT_NEAR(LitBounds().brightest, 127, 1);
    // The font comes from the resource manager's single instance, so its colour and rotation are
    // put back for later tests.
    font->SetColor(0xFFFFFFFF);
    font->SetRotation(0.0f);
}

} // namespace
