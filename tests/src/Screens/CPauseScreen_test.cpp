/*
 * Tests the pause screen under the shared screen fixture, with a white background entity added
 * first so that the veil's fade shows in sampled pixels. A recording listener writes each answer
 * into the fixture's journal, so a test can compare the exact answers given. Each test opens the
 * pause screen through OpenPause, whose zero-length update lets the entity manager take the screen
 * in before any Step. The tests cover the fades of the veil and of the font, closing on the first
 * key or click with one answer, leaving the level's focus and timers alone, and closing silently
 * when the focus goes elsewhere.
 */
#include "src/Screens/CPauseScreen.h"

#include "src/Base/CQuestionListener.h"

#include "framework/tarn/CSpriteEntity.h"
#include "tests/src/Screens/ScreenTestFixture.h"

#include "engine/oakFont.h"
#include "engine/oakSprite.h"

#include <gtest/gtest.h>

namespace
{

using screen_test::ScreenTest;
using Notes = std::vector<std::string>;

class CRecordingListener : public CQuestionListener
{
public:
    // Each callback adds one line, "answer" or "answer2" followed by the answer and the value, so
    // a test can tell which callback ran.
    void OnQuestionAnswer(const std::string& answer, std::int32_t value) override
    {
        ScreenTest::Journal().push_back("answer " + answer + " " + std::to_string(value));
    }
    void OnQuestionAnswer2(const std::string& answer, std::int32_t value) override
    {
        ScreenTest::Journal().push_back("answer2 " + answer + " " + std::to_string(value));
    }
};

//! A white picture over the whole test screen, under everything else, so that the veil shows.
class CBackground : public TarnFramework::CSpriteEntity
{
public:
    CBackground()
    {
        CreateSpriteFromTexture("");
        // With the hot spot at the top-left corner, the scale of 320 by 240 stretches the sprite
        // from the origin over the whole test screen.
        m_sprite->SetHotSpot(0.0f, 0.0f);
        SetScaleX(320.0f);
        SetScaleY(240.0f);
        SetZ(-100.0f);
    }
};

class CPauseScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        manager->Add(new CBackground());
        // The zero-length update joins the background before any test opens a screen.
        manager->Update(0.0f);
    }

    //! A pause screen as the level opens it, joined to the entity manager.
    CPauseScreen* OpenPause()
    {
        // The screen is never added to the manager here; the zero-length update is what brings it
        // into the manager's entities.
        auto* pause = new CPauseScreen(&listener);
        manager->Update(0.0f);
        return pause;
    }

    //! True while the entity manager still holds the entity (nothing is dereferenced).
    bool IsAlive(const TarnFramework::CEntity* screen) const
    {
        // Returns false once the manager has dropped the entity from its list, which is how the
        // tests see that a fade-out ended and the screen was deleted.
        for (const TarnFramework::CEntity* e : manager->GetEntities())
            if (e == screen)
                return true;
        return false;
    }

    CRecordingListener listener;
};

TEST_F(CPauseScreenTest, TheVeilFadesInOverEverything)
{
    CPauseScreen* pause = OpenPause();
    EXPECT_EQ(pause->GetName(), "PauseScreen");
    EXPECT_EQ(pause->GetChildren().size(), 2u) << "the veil and the area that takes the mouse";
    // No fade time has passed at the first draw, so the sampled pixel is still the plain white
    // background.
    Step(0.0f);
    EXPECT_TRUE(gui_test::Near(Pixel(10, 10), 0xFFFFFFFF)) << "transparent at first";
    // After a quarter second the veil is partly in; the tolerance of 3 absorbs rounding in the
    // blend.
    Step(0.25f);
    EXPECT_TRUE(gui_test::Near(Pixel(10, 10), 0xFFB3B3B3, 3)) << std::hex << Pixel(10, 10);
    Step(0.25f);
    // After half a second in all the veil has reached its final shade, checked at the opposite
    // corner to show that it covers the whole screen.
    EXPECT_TRUE(gui_test::Near(Pixel(300, 230), 0xFF666666, 3)) << std::hex << Pixel(300, 230);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(CPauseScreenTest, TheWordFadesWithTheScreen)
{
    CPauseScreen* pause = OpenPause();
    pause->SetFadeSpeedMultiplier(1.0f);
    Step(0.5f);
    // The font comes from the resource manager, not from the screen, so the check sees the colour
    // the pause screen left on the shared default font.
    oakFont* font = Bellwright::CResourceManager::Instance()->GetFont("data/Font/default.fnt", true).GetValue();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetColor(), 0x7FFF0000u);
}

TEST_F(CPauseScreenTest, TheFirstPressClosesItAndTellsTheListenerOnce)
{
    struct SCase
    {
        const char* name;
        platform::Message press;
    };
    const SCase cases[] = {{"a key", gui_test::KeyDown(0x20, ' ')}, {"a click", gui_test::ButtonDown(1, 50, 50)}};
    for (const SCase& c : cases)
    {
        // The journal is cleared for each case because every case runs in the same fixture.
        Journal().clear();
        CPauseScreen* pause = OpenPause();
        // A single press both answers the listener through the second callback and starts the
        // fade-out.
        Step(0.1f, {c.press});
        EXPECT_EQ(Journal(), (Notes{"answer2 SetPaused 0"})) << c.name;
        EXPECT_TRUE(pause->IsHiding());
        // Keys and buttons are released first, so the second press arrives as a new down event
        // while the screen is fading out.
        Step(0.1f, {gui_test::KeyUp(0x20), gui_test::ButtonUp(1, 50, 50)});
        Step(0.1f, {c.press});
        EXPECT_EQ(Journal().size(), 1u) << c.name << ": a press during the fade-out";
        // Up to three more steps of a tenth let the fade-out end; the loop stops early once the
        // manager has dropped the screen.
        for (int i = 0; i < 3 && IsAlive(pause); ++i)
            Step(0.1f);
        EXPECT_FALSE(IsAlive(pause)) << c.name;
        // The releases are sent after the screen is gone, so the next case starts with nothing
        // held down.
        Step(0.1f, {gui_test::KeyUp(0x20), gui_test::ButtonUp(1, 50, 50)});
    }
}

TEST_F(CPauseScreenTest, ItStopsNothingAndTakesNoFocusFromTheLevel)
{
    auto* level = new CScreenEx("level");
    auto* piece = new TarnFramework::CEntity();
    level->AttachElement(piece);
    // The timer fires once the level has run for a quarter second.
    level->GetTimer().Add([] { ScreenTest::Journal().push_back("level timer"); }, 0.25f, "test");
    manager->Update(0.0f);
    manager->SetFocusTo(level);

    CPauseScreen* pause = OpenPause();
    pause->SetLayer(50000.0f);
    // Four steps total 0.4 seconds, so the timer passes its 0.25-second delay exactly once.
    for (int i = 0; i < 4; ++i)
        Step(0.1f);
    EXPECT_TRUE(level->HasFocus());
    EXPECT_FALSE(pause->HasFocus());
    EXPECT_FALSE(piece->IsPaused());
    EXPECT_EQ(Journal(), (Notes{"level timer"})) << "the level's timer runs under the veil";

    // A later key press must not close the level or stop its child.
    Step(0.1f, {gui_test::KeyDown(0x1B)});
    Step(0.1f, {gui_test::KeyUp(0x1B)});
    EXPECT_TRUE(level->HasFocus());
    EXPECT_FALSE(piece->IsPaused());
    EXPECT_FALSE(level->IsHiding());
}

TEST_F(CPauseScreenTest, LosingTheFocusClosesItWithoutAMessage)
{
    CPauseScreen* pause = OpenPause();
    manager->SetFocusTo(pause);
    EXPECT_TRUE(pause->HasFocus());
    Step(0.1f);
    auto* other = new CScreenEx("other");
    manager->Update(0.0f);
    // Moving the focus to another screen starts the pause screen's fade-out without any answer.
    manager->SetFocusTo(other);
    EXPECT_TRUE(pause->IsHiding());
    Step(0.1f, {gui_test::KeyDown(0x20)});
    manager->ReleaseFocus(other); // the pause screen is the top again, fading out to its end
    Step(0.1f, {gui_test::KeyDown(0x41)});
    EXPECT_TRUE(Journal().empty());
}

} // namespace
