/*
 * Tests a credits screen that scrolls a fixed layout up through a clipping rectangle on the real
 * engine and closes on a button press. The fixture builds each screen through CreateCreditsScreen
 * and advances the engine with Step. Its helpers read the entity manager's entity list and focus
 * stack, so a test can see destruction and how focus is handed back.
 */
#include "src/Screens/CreditsScreen.h"

#include "src/Screens/CScreenController.h"

#include "game/entities/CAutoRegisterEntity.h"
#include "tests/src/Screens/ScreenTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

// The credits scroll through their rectangle on the real engine (the test window is 320 x 240), and a button
// closes them.

namespace
{

using screen_test::ScreenTest;

// The end-of-layout checks compare offsets against this height, and GetContentHeight is expected
// to equal it once drawn (twice it at scale 2).
constexpr float kLayoutHeight = 4755.0f; // the fixed layout at scale 1, origin to end

class CreditsScreenTest : public ScreenTest
{
protected:
    CreditsScreen* MakeCredits()
    {
        CreditsScreen* credits = CreateCreditsScreen();
        // One zero-length step lets the new screen join the entity manager, so the next Step
        // already scrolls it.
        Step(0.0f);
        return credits;
    }

    void TearDown() override
    {
        // The controller's screens are cleared before the base fixture's own teardown runs.
        controller.ClearScreens();
        ScreenTest::TearDown();
    }

    bool IsAlive(const TarnFramework::CEntity* entity) const
    {
        const auto& all = manager->GetEntities();
        return std::find(all.begin(), all.end(), entity) != all.end();
    }

    // A count above one would mean a screen was pushed onto the focus stack twice.
    long FocusCount(const TarnFramework::CEntity* entity) const
    {
        const auto& stack = manager->GetFocusStack();
        return std::count(stack.begin(), stack.end(), entity);
    }

    CScreenController controller;
};

// Offset 240 (kHeight) falls by 15 in 0.5 s, so the default speed is 30 pixels a second; the
// content height stays -1 until the first drawing measures it.
TEST_F(CreditsScreenTest, TheLayoutStartsBelowTheRectangleAndIsMeasuredByItsFirstDrawing)
{
    CreditsScreen* credits = CreateCreditsScreen();
    EXPECT_EQ(credits->GetName(), "credits");
    EXPECT_FLOAT_EQ(credits->GetOffset(), static_cast<float>(kHeight));
    EXPECT_FLOAT_EQ(credits->GetContentHeight(), -1.0f);
    EXPECT_TRUE(credits->IsClippingEnabled());
    EXPECT_FLOAT_EQ(credits->GetClippingRect().x2, static_cast<float>(kWidth));
    Step(0.0f); // joins the entity manager
    Step(0.5f);
    EXPECT_FLOAT_EQ(credits->GetOffset(), kHeight - 15.0f);
    EXPECT_FLOAT_EQ(credits->GetContentHeight(), kLayoutHeight);
}

// The offset runs far past -4755 without pausing, since an unmeasured height (-1) gives no end to
// reach.
TEST_F(CreditsScreenTest, NothingEndsBeforeTheFirstDrawing)
{
    CreditsScreen* credits = CreateCreditsScreen();
    credits->SetSpeed(10000.0f);
    manager->Update(0.0f);
    manager->Update(1.0f); // no drawing between the updates
    EXPECT_FLOAT_EQ(credits->GetOffset(), kHeight - 10000.0f);
    EXPECT_FALSE(credits->IsPaused());
}

// At 1000 px/s, four seconds leave the offset at -3760, whose end at -3760 + 4755 = 995 lies
// within reach; the fifth gives -4760, past the end, so a cyclic layout restarts at 240 and a
// non-cyclic one stops there.
TEST_F(CreditsScreenTest, AtTheEndTheLayoutComesAgainFromBelowOrStands)
{
    for (const bool cyclic : {true, false})
    {
        CreditsScreen* credits = MakeCredits();
        credits->SetCyclic(cyclic);
        credits->SetSpeed(1000.0f);
        for (int i = 0; i < 4; ++i)
            Step(1.0f);
        EXPECT_FLOAT_EQ(credits->GetOffset(), kHeight - 4000.0f) << "the end is still in the rectangle";
        Step(1.0f); // the origin passes -4755
        if (cyclic)
        {
            EXPECT_FLOAT_EQ(credits->GetOffset(), static_cast<float>(kHeight));
            Step(1.0f);
            EXPECT_FLOAT_EQ(credits->GetOffset(), kHeight - 1000.0f);
        }
        else
        {
            EXPECT_FLOAT_EQ(credits->GetOffset(), kHeight - 5000.0f);
            Step(1.0f);
            EXPECT_FLOAT_EQ(credits->GetOffset(), kHeight - 5000.0f) << "stopped";
            EXPECT_TRUE(credits->IsVisible()) << "and still drawn";
        }
        // Each loop pass removes its screen before the next one is made.
        credits->Destroy();
        Step(0.0f);
    }
}

// At -50 px/s the layout moves down by 10000 in 200 s and never meets its end; SetRect moves the
// clipping rectangle and resets the offset.
TEST_F(CreditsScreenTest, SpeedAndRectangleSteerTheScroll)
{
    CreditsScreen* credits = MakeCredits();
    credits->SetSpeed(0.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(credits->GetOffset(), static_cast<float>(kHeight));
    credits->SetSpeed(-50.0f);
    for (int i = 0; i < 200; ++i)
        Step(1.0f);
    EXPECT_FLOAT_EQ(credits->GetOffset(), kHeight + 10000.0f) << "downwards, never at the end";
    credits->SetRect(20.0f, 30.0f, 200.0f, 100.0f);
    EXPECT_FLOAT_EQ(credits->GetOffset(), 130.0f);
    EXPECT_FLOAT_EQ(credits->GetClippingRect().x1, 20.0f);
    EXPECT_FLOAT_EQ(credits->GetClippingRect().y2, 100.0f);
}

// The offset falls 30 in one second, as at scale 1, while the height doubles to 9510.
TEST_F(CreditsScreenTest, AScaledScreenStretchesTheLayoutNotTheSpeed)
{
    CreditsScreen* credits = MakeCredits();
    credits->SetScale(2.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(credits->GetOffset(), kHeight - 30.0f);
    EXPECT_FLOAT_EQ(credits->GetContentHeight(), 2.0f * kLayoutHeight);
}

TEST_F(CreditsScreenTest, AButtonClosesTheScreenAndTheControllerGivesTheFocusBackOnce)
{
    CScreenEx* menu = CreateScreen();
    CreditsScreen* credits = MakeCredits();
    auto* button = new CAutoRegisterEntity();
    credits->AttachElement(button);
    controller.SetCurrentScreen(menu);
    controller.SetCurrentScreen(credits);
    Step(0.1f);
    EXPECT_FALSE(credits->HasFocus()) << "the credits keep no focus flag";

    credits->OnButtonPressed("back");
    EXPECT_EQ(controller.GetCurrentScreen(), menu);
    EXPECT_EQ(FocusCount(menu), 1);
    EXPECT_EQ(FocusCount(credits), 0);
    EXPECT_TRUE(menu->HasFocus());
    // Setting the menu current again must not push it onto the focus stack a second time.
    controller.SetCurrentScreen(menu); // what the script's "ScreenDidFinish" does next
    Step(0.0f);
    EXPECT_FALSE(IsAlive(credits));
    EXPECT_FALSE(IsAlive(button));
    EXPECT_EQ(FocusCount(menu), 1);
    EXPECT_EQ(manager->GetFocusStack().size(), 1u);
}

// Focus here comes from the manager, not the controller; any button press hands it to the screen
// below.
TEST_F(CreditsScreenTest, ACreditsScreenGivenTheFocusByAScriptGivesItBack)
{
    CScreenEx* below = CreateScreen();
    CreditsScreen* credits = MakeCredits();
    manager->SetFocusTo(below);
    manager->SetFocusTo(credits);
    credits->ButtonPress("any");
    EXPECT_TRUE(below->HasFocus());
    Step(0.0f);
    EXPECT_FALSE(IsAlive(credits));
    EXPECT_EQ(manager->GetFocusStack().size(), 1u);
}

} // namespace
