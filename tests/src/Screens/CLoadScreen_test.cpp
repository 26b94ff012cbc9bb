/*
 * Checks the load screen against the screen-test fixture. Each test runs in a temporary working
 * folder, so the screen reads its XML description from there. Open builds the screen as scripts do
 * and joins it to the manager. The tests then step frames with optional key and mouse input and
 * read the bar, the status line and the delegate's journal. The cases cover reading the
 * description, the fill-then-press flow, replacing the bar, the screen's own timer, a screen that
 * is never shown, and destruction through the fade-out.
 */
#include "src/Screens/CLoadScreen.h"

#include "src/Screens/CScreenExDelegate.h"

#include "framework/bellwright/CProgressBar.h"
#include "framework/bellwright/CTextEntity.h"
#include "framework/tarn/CAnimationEffector.h"
#include "framework/services/CLocalization.h"
#include "tests/support/TestFiles.h"
#include "tests/src/Screens/ScreenTestFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

using screen_test::ScreenTest;
using Notes = std::vector<std::string>;

// At 0.02 s a frame, 50 frames make one second.
constexpr float kFrame = 0.02f;
constexpr int kSpace = 0x20;

class CRecordingDelegate : public CScreenExDelegate
{
public:
    // Both callbacks write to the fixture's shared journal, so tests can check the order in which
    // the screen finished and was removed.
    void ScreenDidFinish(CScreenEx* screen) override { ScreenTest::Journal().push_back("did finish " + screen->GetName()); }
    void RemoveScreen(CScreenEx* screen) override { ScreenTest::Journal().push_back("removed " + screen->GetName()); }
};

class CLoadScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_workingFolder = std::filesystem::current_path();
        // The screen reads "data/Screens/LoadScreen.xml" relative to the working directory, so
        // moving into the temp folder lets each test decide whether that file exists and what it
        // contains.
        std::filesystem::current_path(m_folder.Path());
    }

    void TearDown() override
    {
        // Restores the directory before the base teardown so the teardown runs where the test
        // started.
        std::filesystem::current_path(m_workingFolder);
        ScreenTest::TearDown();
    }

    void WriteDescription(const std::string& text)
    {
        std::filesystem::create_directories("data/Screens");
        std::ofstream("data/Screens/LoadScreen.xml") << text;
    }

    //! A load screen as the scripts make it: shown, current (the test delegate) and joined.
    CLoadScreen* Open(Bellwright::CProgressBar* bar = nullptr)
    {
        auto* screen = new CLoadScreen("LOAD");
        screen->SetProgressBar(bar);
        screen->Show();
        screen->SetDelegate(&m_delegate);
        // A zero-length update lets the manager take in the new screen without advancing its
        // loading.
        manager->Update(0.0f);
        return screen;
    }

    //! Frames until the status line asks for a key; -1 when it does not within limit frames.
    int FramesUntilPressAnyKey(CLoadScreen* screen, int limit = 200)
    {
        for (int frame = 1; frame <= limit; ++frame)
        {
            Step(kFrame);
            // Only the counter is checked here. The status text is checked by the caller.
            if (screen->GetProgress() >= CLoadScreen::kProgressEnd)
                return frame;
        }
        return -1;
    }

    std::string Text(const std::string& key) const { return CLocalization::Instance()->GetString(key); }

private:
    test_support::TempFolder m_folder;
    std::filesystem::path m_workingFolder;
    CRecordingDelegate m_delegate;
};

TEST_F(CLoadScreenTest, ItReadsTheResourceNamesOfItsDescription)
{
    struct SCase
    {
        const char* name;
        const char* text; //!< null: no file
        std::vector<std::string> resources;
    };
    const SCase cases[] = {
        {"names in order, others ignored",
         "<Any><ResourceToCache>a.png</ResourceToCache><Other>x</Other>"
         "<Group><ResourceToCache>deep.png</ResourceToCache></Group><ResourceToCache>b.png</ResourceToCache></Any>",
         {"a.png", "b.png"}},
        {"damaged", "<Any><ResourceToCache>a.png</Any>", {}},
        {"missing", nullptr, {}},
    };
    for (const SCase& c : cases)
    {
        // The file is removed first so that each case starts without the previous case's file,
        // which gives the "missing" case an empty result.
        std::filesystem::remove("data/Screens/LoadScreen.xml");
        if (c.text)
            WriteDescription(c.text);
        auto* screen = new CLoadScreen("LOAD");
        EXPECT_EQ(screen->GetResourcesToCache(), c.resources) << c.name;
        // The screen is not deleted directly; Destroy followed by a zero-length update lets the
        // manager remove it before the next case makes another.
        screen->Destroy();
        manager->Update(0.0f);
    }
}

TEST_F(CLoadScreenTest, TheBarFillsInFramesThenAKeyFinishesAndDestroysTheScreen)
{
    auto* bar = Bellwright::CreateProgressBar();
    CLoadScreen* screen = Open(bar);
    Bellwright::CTextEntity* status = screen->GetStatusText();
    EXPECT_FLOAT_EQ(screen->GetOpacity(), 1.0f) << "opaque at once";
    EXPECT_EQ(status->GetParent(), screen);
    EXPECT_EQ(status->GetText(), Text("LOADING"));
    EXPECT_EQ(bar->GetParent(), screen);

    // Steps of 5 to 25: from 35 to 174 frames; keys while loading do nothing.
    Step(kFrame, {gui_test::KeyDown(kSpace, ' ')});
    EXPECT_GT(bar->GetProgress(), 0.0f);
    EXPECT_LT(bar->GetProgress(), 0.05f);
    Step(kFrame, {gui_test::KeyUp(kSpace), gui_test::ButtonDown(1, 10, 10)});
    Step(kFrame, {gui_test::ButtonUp(1, 10, 10)});
    const int frames = FramesUntilPressAnyKey(screen);
    // The three frames stepped above count toward the total, so they are added to the frames
    // counted by FramesUntilPressAnyKey.
    EXPECT_GE(frames + 3, 35);
    EXPECT_LE(frames + 3, 174);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 1.0f);
    EXPECT_EQ(status->GetText(), Text("PRESS_ANY_KEY"));
    EXPECT_TRUE(Journal().empty());

    // The line pulses: one scale effector swelling it to full size and back every second.
    float smallest = 2.0f;
    // The starting values lie outside the range being checked, so the first sample replaces both.
    float largest = 0.0f;
    // 50 frames of 0.02 s cover one second, which is one full pulse.
    for (int i = 0; i < 50; ++i)
    {
        Step(kFrame);
        smallest = std::min(smallest, status->GetScale());
        largest = std::max(largest, status->GetScale());
    }
    EXPECT_NEAR(smallest, 0.95f, 0.005f);
    EXPECT_NEAR(largest, 1.0f, 0.005f);

    // A press after loading has ended finishes the screen at once. The progress bar and the status
    // line are released in the same frame.
    Step(kFrame, {gui_test::KeyDown(kSpace, ' ')});
    EXPECT_EQ(Journal(), (Notes{"did finish LOAD"}));
    EXPECT_EQ(screen->GetProgressBar(), nullptr);
    EXPECT_EQ(screen->GetStatusText(), nullptr);
    Step(kFrame, {gui_test::KeyUp(kSpace)});
    EXPECT_EQ(Journal(), (Notes{"did finish LOAD", "removed LOAD"})) << "deleted without a fade-out";
}

TEST_F(CLoadScreenTest, APressInTheFrameThatEndsTheLoadingClosesIt)
{
    CLoadScreen* screen = Open();
    // Steps until the counter reaches its end, with no input at all during the loading.
    while (screen->GetProgress() + 25 < CLoadScreen::kProgressEnd)
        Step(kFrame);
    while (screen->GetProgress() < CLoadScreen::kProgressEnd)
        Step(kFrame);
    // The frame after the counter reached its end shows "press any key" and takes the press at once.
    Step(kFrame, {gui_test::ButtonDown(1, 10, 10)});
    EXPECT_EQ(Journal(), (Notes{"did finish LOAD"}));
}

TEST_F(CLoadScreenTest, ReplacingTheBarDestroysTheOldOneAndTheSameBarChangesNothing)
{
    auto* first = Bellwright::CreateProgressBar();
    CLoadScreen* screen = Open(first);
    // Passing the bar the screen already holds must not destroy it.
    screen->SetProgressBar(first);
    EXPECT_TRUE(first->IsAlive());
    EXPECT_EQ(first->GetParent(), screen);

    auto* second = Bellwright::CreateProgressBar();
    screen->SetProgressBar(second);
    EXPECT_FALSE(first->IsAlive());
    EXPECT_EQ(first->GetParent(), nullptr);
    EXPECT_EQ(second->GetParent(), screen);
    EXPECT_EQ(screen->GetProgressBar(), second);
    manager->Update(0.0f);
}

TEST_F(CLoadScreenTest, ItsOwnTimerRunsSoDelayedCallsAreMade)
{
    CLoadScreen* screen = Open();
    // Six frames of 0.02 s add up to 0.12 s, which is past the 0.1 s delay, so the call must have
    // run by the end of the loop.
    screen->GetTimer().Add([] { ScreenTest::Journal().push_back("delayed call"); }, 0.1f, "test");
    for (int i = 0; i < 6; ++i)
        Step(kFrame);
    EXPECT_EQ(Journal(), (Notes{"delayed call"}));
}

TEST_F(CLoadScreenTest, AScreenNeverShownKeepsItsLineFreeAndFinishingDestroysIt)
{
    auto* screen = new CLoadScreen("LOAD");
    // The screen joins the manager without Show or a delegate, so its status line gets a position
    // but no parent.
    manager->Update(0.0f);
    Bellwright::CTextEntity* status = screen->GetStatusText();
    EXPECT_EQ(status->GetParent(), nullptr);
    EXPECT_FLOAT_EQ(status->GetX(), 512.0f);
    EXPECT_FLOAT_EQ(status->GetY(), 698.0f);
    // Finish destroys the status line even though it was never attached.
    screen->Finish();
    EXPECT_FALSE(status->IsAlive());
    screen->Destroy();
    manager->Update(0.0f);
}

TEST_F(CLoadScreenTest, ScreenDestroyStopsTheLoadingAndFinishesThroughTheFadeOut)
{
    auto* bar = Bellwright::CreateProgressBar();
    CLoadScreen* screen = Open(bar);
    Step(kFrame);
    // The delegate hears of the finish at once, while removal waits for the fade-out.
    screen->ScreenDestroy();
    EXPECT_EQ(Journal(), (Notes{"did finish LOAD"}));
    EXPECT_FALSE(bar->IsAlive());
    const int progress = screen->GetProgress();
    // Two steps of 0.25 s plus one more frame let the fade-out complete before "removed LOAD" is
    // expected.
    Step(0.25f);
    EXPECT_EQ(screen->GetProgress(), progress) << "no more loading while it fades out";
    Step(0.25f);
    Step(kFrame);
    EXPECT_EQ(Journal(), (Notes{"did finish LOAD", "removed LOAD"}));
}

} // namespace
