/*
 * Tests the fading and shortcut keys of the base screen entity. Setup puts a press screen with one
 * child under the entity manager and then makes the screen transparent. Fade runs n updates and
 * records the opacity after each one, and ExpectOpacities compares the results within 1e-5. The
 * tests cover the default fade speed, turning a fade back, fading out to deletion, fades from zero
 * opacity or at zero speed, and shortcut keys, which press buttons only while the screen has the
 * focus.
 */
#include "src/Screens/CScreenEntity.h"

#include "tests/src/Screens/ScreenTestFixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

using screen_test::ScreenTest;

//! A screen that notes its button presses with the opacity it has at that moment.
class CPressScreen : public CScreenEntity
{
public:
    CPressScreen() : CScreenEntity("screen") {}

    void ButtonPress(const std::string& name) override
    {
        std::ostringstream entry;
        // The opacity is written at the moment of the press, so a test can see whether this
        // frame's fade ran before the keys were handled.
        entry << name << " at " << GetOpacity();
        ScreenTest::Journal().push_back(entry.str());
        if (onPress)
            onPress(name);
    }

    // Writes straight into the base's map from key code to button name.
    void SetShortcut(int key, const std::string& button) { m_keyShortcuts[key] = button; }
    void ClearShortcuts() { m_keyShortcuts.clear(); }

    std::function<void(const std::string&)> onPress;
};

class CScreenEntityTest : public ScreenTest
{
protected:
    //! A screen with one child, both joined to the entity manager; the screen is transparent and idle.
    void SetUp() override
    {
        ScreenTest::SetUp();
        screen = new CPressScreen();
        child = new TarnFramework::CEntity();
        // The child is attached before both are added, and one zero-length update then joins them.
        child->AttachTo(screen);
        manager->Add(screen);
        manager->Add(child);
        manager->Update(0.0f);
        // Set after the update, so each test starts from a transparent screen.
        screen->SetOpacity(0.0f);
    }

    //! The screen's opacity after each of n updates of dt.
    std::vector<float> Fade(int n, float dt)
    {
        std::vector<float> opacities;
        for (int i = 0; i < n; ++i)
        {
            manager->Update(dt);
            opacities.push_back(screen->GetOpacity());
        }
        return opacities;
    }

    CPressScreen* screen = nullptr;
    TarnFramework::CEntity* child = nullptr;
};

void ExpectOpacities(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "update " << i;
}

TEST_F(CScreenEntityTest, AFadeInTakesFiveStepsOfATenthAtTheDefaultSpeed)
{
    // At the default multiplier of 2, opacity rises by 2 × 0.1 = 0.2 per tenth of a second, so it
    // reaches 1 after five steps.
    EXPECT_EQ(screen->GetFadeSpeedMultiplier(), 2.0f);
    // Hiding the screen and stopping the child first shows that ScreenShow unhides the screen and
    // restarts the child.
    screen->Hide();
    child->Stop();
    screen->ScreenShow();
    EXPECT_FALSE(screen->IsHidden());
    EXPECT_FALSE(child->IsPaused()) << "children are set going at the start";
    ExpectOpacities(Fade(4, 0.1f), {0.2f, 0.4f, 0.6f, 0.8f});
    EXPECT_TRUE(screen->IsShowing());
    // IsShowing stays true until the fifth step brings the opacity to 1.
    ExpectOpacities(Fade(1, 0.1f), {1.0f});
    EXPECT_FALSE(screen->IsShowing());
}

TEST_F(CScreenEntityTest, AnOpaqueScreenShowsAtOnce)
{
    screen->SetOpacity(1.0f);
    child->Stop();
    // Starting at full opacity, the fade has nothing to add and the opacity stays at 1.
    screen->ScreenShow();
    EXPECT_FALSE(child->IsPaused());
    ExpectOpacities(Fade(1, 0.1f), {1.0f});
}

TEST_F(CScreenEntityTest, HidingDuringAFadeInTurnsBackAndStopsTheChildrenAtOnce)
{
    // Steps of an eighth keep the sums exact.
    screen->ScreenShow();
    // Three eighths at speed 2 give 0.75; after ScreenHide each eighth removes 0.25, so the
    // opacity goes 0.5, 0.25, 0.
    Fade(3, 0.125f);
    screen->ScreenHide();
    EXPECT_TRUE(child->IsPaused());
    EXPECT_FALSE(screen->IsShowing());
    ExpectOpacities(Fade(3, 0.125f), {0.5f, 0.25f, 0.0f});
    EXPECT_TRUE(screen->IsHidden());
    EXPECT_TRUE(screen->IsPaused()) << "a hidden screen is stopped";
    EXPECT_TRUE(screen->IsAlive());

    // Showing again restarts both the screen and the child and fades up from 0 to 0.2 in a tenth.
    screen->ScreenShow();
    EXPECT_FALSE(screen->IsPaused());
    EXPECT_FALSE(child->IsPaused());
    ExpectOpacities(Fade(1, 0.1f), {0.2f});
}

TEST_F(CScreenEntityTest, ScreenDestroyFadesOutThenDeletesTheScreenWithItsChildren)
{
    screen->SetOpacity(1.0f);
    screen->ScreenDestroy();
    // From 1, each eighth removes 0.25. The fourth update reaches 0 and deletes the screen with
    // its child, and the next update clears them from the manager's list.
    ExpectOpacities(Fade(3, 0.125f), {0.75f, 0.5f, 0.25f});
    EXPECT_TRUE(screen->IsAlive());
    manager->Update(0.125f);
    EXPECT_FALSE(screen->IsAlive());
    EXPECT_FALSE(child->IsAlive());
    manager->Update(0.1f);
    EXPECT_TRUE(manager->GetEntities().empty());
}

TEST_F(CScreenEntityTest, AFadeOutFromNothingEndsAtOnceEvenOnAStoppedScreen)
{
    // A transparent screen has nothing to fade, so ScreenHide ends at once.
    screen->ScreenHide();
    EXPECT_TRUE(screen->IsHidden());
    EXPECT_TRUE(screen->IsPaused());
    EXPECT_FALSE(screen->IsHiding());

    // Hidden and stopped, the screen gets no updates; a destroy must still happen.
    screen->ScreenDestroy();
    // The destroy takes effect inside the call itself, because the stopped screen would never get
    // an update to finish it.
    EXPECT_FALSE(screen->IsAlive());
    manager->Update(0.1f);
    EXPECT_TRUE(manager->GetEntities().empty());
}

TEST_F(CScreenEntityTest, AFadeOutWhoseScreenIsMadeTransparentMeanwhileEnds)
{
    screen->SetOpacity(1.0f);
    screen->ScreenDestroy();
    manager->Update(0.1f);
    // Once the opacity is set to 0 during the fade-out, the next update ends the fade and deletes
    // the screen.
    screen->SetOpacity(0.0f);
    manager->Update(0.1f);
    EXPECT_FALSE(screen->IsAlive());
}

TEST_F(CScreenEntityTest, ASpeedOfZeroFreezesAFade)
{
    screen->ScreenShow();
    Fade(2, 0.1f);
    screen->SetFadeSpeedMultiplier(0.0f);
    // At speed 0 the opacity holds at 0.4; at speed 10, 0.05 seconds adds 0.5, giving 0.9.
    ExpectOpacities(Fade(3, 0.1f), {0.4f, 0.4f, 0.4f});
    screen->SetFadeSpeedMultiplier(10.0f);
    ExpectOpacities(Fade(1, 0.05f), {0.9f});
}

TEST_F(CScreenEntityTest, ShortcutKeysPressTheirButtonsOnlyWithTheFocusAfterTheFade)
{
    constexpr int kEscape = 0x1B;
    constexpr int kReturn = 0x0D;
    screen->SetShortcut(kEscape, "back");
    screen->SetShortcut(kReturn, "ok");
    // A multiplier of 100 finishes any fade within a single step of a tenth.
    screen->SetFadeSpeedMultiplier(100.0f);
    screen->ScreenShow();

    Step(0.1f, {gui_test::KeyDown(kEscape), gui_test::KeyUp(kEscape)});
    EXPECT_TRUE(Journal().empty()) << "without the focus";

    manager->SetFocusTo(screen);
    EXPECT_TRUE(screen->HasFocus());
    // Showing again from transparent makes the fade and the key presses fall in the same frame.
    screen->SetOpacity(0.0f);
    screen->ScreenShow();
    Step(0.1f,
         {gui_test::KeyDown(kEscape), gui_test::KeyDown(kReturn), gui_test::KeyUp(kEscape), gui_test::KeyUp(kReturn)});
    // The shortcuts are walked in ascending key code, so ok (kReturn) is pressed before back
    // (kEscape) whatever order the events came in.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"ok at 1", "back at 1"}))
        << "ascending key order, after this frame's fade";

    // A handler that drops the shortcuts while they are walked.
    Journal().clear();
    screen->onPress = [this](const std::string&) { screen->ClearShortcuts(); };
    Step(0.1f, {gui_test::KeyDown(kEscape), gui_test::KeyDown(kReturn)});
    // The handler clears the shortcuts during the first press, and the walk stops without pressing
    // back.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"ok at 1"}));

    manager->ReleaseFocus(screen);
    EXPECT_FALSE(screen->HasFocus());
}

} // namespace
