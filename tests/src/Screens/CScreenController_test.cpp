/*
 * Tests the screen controller's stack of current screens, using real screens under the shared
 * fixture. Setup makes two noting screens, A and B, which the entity manager owns and which write
 * their focus gains and losses to the journal. Teardown clears the controller's screens before the
 * fixture's own teardown. The tests check the stack order and the order of focus calls, removing
 * current and non-current screens, setting no current screen, passing finished screens to the
 * script's ScreenDidFinish, and what clearing does to the screens' delegates.
 */
#include "src/Screens/CScreenController.h"

#include "src/Screens/CScreenEx.h"
#include "tests/src/Screens/ScreenTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The stack of current screens, the focus it hands out and the finished screens it passes to the scripts, on real
// screens under the entity manager.

namespace
{

using screen_test::ScreenTest;

//! A screen that notes in the journal when it gains or loses the focus.
class NotingScreen : public CScreenEx
{
public:
    explicit NotingScreen(const std::string& name) : CScreenEx(name) {}

    void OnFocusGained() override
    {
        // The base runs first so that its focus handling still happens, and only then is the note
        // added.
        CScreenEx::OnFocusGained();
        ScreenTest::Journal().push_back(GetName() + " gained");
    }
    void OnFocusLost() override
    {
        CScreenEx::OnFocusLost();
        ScreenTest::Journal().push_back(GetName() + " lost");
    }
};

class ScreenControllerTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        a = new NotingScreen("A");
        b = new NotingScreen("B");
        // The zero-length step lets the manager take in both screens.
        Step(0.0f);
    }

    void TearDown() override
    {
        // Clearing sets each stacked screen's delegate to null, as the last test shows, before the
        // base teardown deletes the screens.
        controller.ClearScreens();
        ScreenTest::TearDown();
    }

    // Turns a braced list into a vector, so that it compares directly with GetScreens.
    std::vector<CScreenEx*> Stack(std::initializer_list<CScreenEx*> screens) { return screens; }

    CScreenController controller;
    NotingScreen* a = nullptr; //!< owned by the entity manager
    NotingScreen* b = nullptr;
};

TEST_F(ScreenControllerTest, MakingScreensCurrentMovesTheFocusAndStacksThem)
{
    controller.SetCurrentScreen(a);
    // Each change notes "lost" on the old screen before "gained" on the new one, and the same
    // screen can be in the stack more than once.
    controller.SetCurrentScreen(b);
    controller.SetCurrentScreen(a);
    EXPECT_EQ(controller.GetCurrentScreen(), a);
    EXPECT_EQ(controller.GetScreens(), Stack({a, b, a}));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A gained", "A lost", "B gained", "B lost", "A gained"}));
    EXPECT_EQ(a->GetDelegate(), &controller);
    EXPECT_EQ(b->GetDelegate(), &controller);

    // The current screen again changes nothing.
    Journal().clear();
    // Making the current screen current again adds no stack entry and calls no focus hooks.
    controller.SetCurrentScreen(a);
    EXPECT_EQ(controller.GetScreens(), Stack({a, b, a}));
    EXPECT_EQ(Journal(), std::vector<std::string>());
}

TEST_F(ScreenControllerTest, RemovingTheCurrentScreenBringsBackTheOneBeforeIt)
{
    controller.SetCurrentScreen(a);
    controller.SetCurrentScreen(b);
    controller.SetCurrentScreen(a);
    Journal().clear();
    // Both of A's entries leave the stack, so the stack goes from A, B, A to B alone, and B
    // regains the focus.
    controller.RemoveScreen(a);
    EXPECT_EQ(controller.GetScreens(), Stack({b}));
    EXPECT_EQ(controller.GetCurrentScreen(), b);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A lost", "B gained"}));

    // The last one goes without a focus call.
    Journal().clear();
    controller.RemoveScreen(b);
    EXPECT_EQ(controller.GetCurrentScreen(), nullptr);
    EXPECT_EQ(controller.GetScreens(), Stack({}));
    EXPECT_EQ(Journal(), std::vector<std::string>());
}

TEST_F(ScreenControllerTest, RemovingAScreenThatIsNotCurrentChangesNeitherTheCurrentNorTheFocus)
{
    controller.SetCurrentScreen(a);
    controller.SetCurrentScreen(b);
    Journal().clear();
    // A was under B, so it leaves the stack while B keeps both the current place and the focus.
    controller.RemoveScreen(a);
    EXPECT_EQ(controller.GetCurrentScreen(), b);
    EXPECT_EQ(controller.GetScreens(), Stack({b}));
    EXPECT_EQ(Journal(), std::vector<std::string>());
}

TEST_F(ScreenControllerTest, NoCurrentScreenReleasesTheFocusAndKeepsTheStack)
{
    controller.SetCurrentScreen(a);
    Journal().clear();
    // A loses the focus but stays in the stack.
    controller.SetCurrentScreen(nullptr);
    EXPECT_EQ(controller.GetCurrentScreen(), nullptr);
    EXPECT_EQ(controller.GetScreens(), Stack({a}));
    EXPECT_EQ(Journal(), std::vector<std::string>{"A lost"});
}

TEST_F(ScreenControllerTest, AFinishedScreenGoesToTheScriptOnlyWhenItWasMadeCurrent)
{
    // TestNote puts the script's notes into the journal. B finishes too, but it was never made
    // current, so only A reaches the script.
    gui_test::RunLua("function ScreenDidFinish(screen) TestNote('finished ' .. screen:GetName()) end");
    controller.SetCurrentScreen(a);
    Journal().clear();
    a->Finish();
    b->Finish();
    EXPECT_EQ(Journal(), std::vector<std::string>{"finished A"});
}

TEST_F(ScreenControllerTest, AScreenDestroyedAfterTheScreensWereClearedReportsNothing)
{
    gui_test::RunLua("function ScreenDidFinish(screen) TestNote('finished ' .. screen:GetName()) end");
    controller.SetCurrentScreen(a);
    controller.SetCurrentScreen(b);
    controller.ClearScreens();
    EXPECT_EQ(a->GetDelegate(), nullptr);
    EXPECT_EQ(b->GetDelegate(), nullptr);
    Journal().clear();
    // A no longer has a delegate, so destroying it sends nothing to the script, yet the stack
    // still holds both pointers.
    a->Destroy();
    Step(0.0f);
    EXPECT_EQ(Journal(), std::vector<std::string>());
    EXPECT_EQ(controller.GetScreens(), Stack({a, b})) << "the stack itself is kept";
    controller.RemoveScreen(a); // gone: the fixture's own clearing must not reach it
}

} // namespace
