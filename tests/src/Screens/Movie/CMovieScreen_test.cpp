/*
 * Tests CMovieScreen on the real engine through the ScreenTest fixture. MakeScreen creates and
 * configures a screen, sets CFinishCounter as its delegate, steps zero time and clears the shared
 * journal, so the first note a test sees is the finish it causes. StepsUntilFinished and IsAlive
 * then observe that finish through the journal and the manager's entity list. The last test swaps
 * the engine's resource manager for one built from a script written to a temporary folder and
 * restores it afterwards.
 */
#include "src/Screens/Movie/CMovieScreen.h"

#include "src/Screens/CScreenExDelegate.h"

#include "game/entities/CAutoRegisterEntity.h"
#include "tests/src/Screens/ScreenTestFixture.h"
#include "tests/support/TestFiles.h"

#include "engine/ResDesc.h"
#include "engine/oakResourceManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

// The movie screen on the real engine: its end by time, by a key or click and by the script's Finish, its fade-out,
// and the resource groups it loads and frees.

namespace
{

using screen_test::ScreenTest;
using testing_support::ButtonDown;
using testing_support::KeyDown;
using testing_support::KeyUp;
using Notes = std::vector<std::string>;

class CFinishCounter : public CScreenExDelegate
{
public:
    void ScreenDidFinish(CScreenEx* screen) override { ScreenTest::Journal().push_back("finish " + screen->GetName()); }
    void RemoveScreen(CScreenEx*) override {}
};

class CMovieScreenTest : public ScreenTest
{
protected:
    CMovieScreen* MakeScreen(float duration, bool fadesOut = false)
    {
        CMovieScreen* screen = CreateMovieScreen("movie");
        screen->SetDuration(duration);
        screen->SetFadesOutOnEnd(fadesOut);
        screen->SetDelegate(&delegate);
        Step(0.0f); // joins the entity manager; no time passes
        Journal().clear();
        return screen;
    }

    // Only addresses are compared, so a pointer to a deleted screen can be checked without being
    // dereferenced.
    bool IsAlive(const TarnFramework::CEntity* entity) const
    {
        for (const TarnFramework::CEntity* e : manager->GetEntities())
            if (e == entity)
                return true;
        return false;
    }

    //! Steps of dt until the journal notes the finish; the number of steps, or -1 after limit steps.
    int StepsUntilFinished(float dt, int limit)
    {
        // Counting starts at 1, so the result equals the number of steps taken, including the one
        // that finished.
        for (int step = 1; step <= limit; ++step)
        {
            Step(dt);
            if (!Journal().empty())
                return step;
        }
        return -1;
    }

    CFinishCounter delegate;
};

TEST_F(CMovieScreenTest, ItStartsFadingInOnLayerOneBehindItsElements)
{
    CMovieScreen* screen = MakeScreen(5.0f);
    EXPECT_EQ(screen->GetName(), "movie");
    EXPECT_FLOAT_EQ(screen->GetZ(), -1.0f);
    EXPECT_FLOAT_EQ(screen->GetLayer(), 1.0f);
    EXPECT_FLOAT_EQ(screen->GetOpacity(), 0.0f);
    EXPECT_TRUE(screen->IsShowing());
    EXPECT_TRUE(screen->TerminatesOnAnyKey());
    EXPECT_FALSE(screen->FadesOutOnEnd());
    Step(0.25f);
    // Half opacity after 0.25 s means the fade-in takes 0.5 s, while the duration counts down from
    // 5 to 4.75.
    EXPECT_NEAR(screen->GetOpacity(), 0.5f, 1e-5f);
    EXPECT_NEAR(screen->GetDuration(), 4.75f, 1e-5f);
}

TEST_F(CMovieScreenTest, TheTimeEndsItOnceAtOnceOrAfterTheFadeOut)
{
    struct SCase
    {
        float duration;
        bool fadesOut;
        int finishStep; // steps of 0.125 s
    };
    // Without a duration the first update ends the screen. With the fade-out the screen finishes 0.45 s later
    // (a timed action, added after the timer's pass, runs in the update after the one that uses up its delay),
    // or sooner when the fade-out is over sooner: a full fade takes 0.5 s, a screen still fading in less.
    const SCase cases[] = {{0.0f, false, 1}, {2.0f, false, 16}, {0.0f, true, 2}, {2.0f, true, 20}};
    for (const SCase& c : cases)
    {
        CMovieScreen* screen = MakeScreen(c.duration, c.fadesOut);
        EXPECT_EQ(StepsUntilFinished(0.125f, 40), c.finishStep) << c.duration << " " << c.fadesOut;
        EXPECT_TRUE(screen->IsFinished());
        // Two further steps show that no second finish is noted and that the screen has been
        // deleted.
        Step(0.1f);
        Step(0.1f);
        EXPECT_EQ(Journal(), (Notes{"finish movie"})) << "one finish";
        EXPECT_FALSE(IsAlive(screen)) << "deleted after its finish";
        Journal().clear();
    }
}

TEST_F(CMovieScreenTest, TheFadeOutQueuesItsFinishOnce)
{
    CMovieScreen* screen = MakeScreen(0.5f, true);
    // Using up the whole 0.5 s in one step starts the fade-out.
    Step(0.5f);
    EXPECT_TRUE(screen->IsHiding());
    for (int i = 0; i < 4; ++i)
    {
        // Each update holds the one queued finish rather than adding another.
        EXPECT_EQ(screen->GetTimer().GetActions().size(), 1u) << "update " << i;
        Step(0.125f);
    }
    // The queued finish runs one update after its delay is used up.
    Step(0.125f);
    EXPECT_EQ(Journal(), (Notes{"finish movie"}));
}

TEST_F(CMovieScreenTest, AKeyOrButtonPressedInAFrameEndsItOnce)
{
    // A space key, a left and a right button, and an Escape key pressed and released in the same
    // frame.
    const std::vector<platform::Message> presses[] = {
        {KeyDown(0x20, ' ')}, {ButtonDown(1, 10, 10)}, {ButtonDown(2, 10, 10)}, {KeyDown(0x1B), KeyUp(0x1B)}};
    for (const auto& press : presses)
    {
        CMovieScreen* screen = MakeScreen(10.0f);
        Step(0.1f);
        EXPECT_TRUE(Journal().empty());
        Step(0.1f, press);
        EXPECT_EQ(Journal(), (Notes{"finish movie"}));
        Step(0.1f);
        EXPECT_FALSE(IsAlive(screen));
        EXPECT_EQ(Journal(), (Notes{"finish movie"}));
        Journal().clear();
        // Releasing the pressed keys and buttons lets the next case start with nothing held.
        Step(0.1f, {testing_support::ButtonUp(1, 10, 10), testing_support::ButtonUp(2, 10, 10), KeyUp(0x20)});
    }
}

TEST_F(CMovieScreenTest, AKeyCutsTheFadeOutShortAndTheTimeEndingInTheSameFrameAddsNothing)
{
    MakeScreen(0.2f, true);
    // This step uses up the 0.2 s and starts the fade-out, which the key in the next frame cuts
    // short.
    Step(0.2f);
    Step(0.1f, {KeyDown(0x20, ' ')});
    EXPECT_EQ(Journal(), (Notes{"finish movie"}));
    for (int i = 0; i < 6; ++i)
        Step(0.1f);
    EXPECT_EQ(Journal(), (Notes{"finish movie"})) << "the fade's queued finish finds the screen finished";
    Journal().clear();
    Step(0.0f, {testing_support::KeyUp(0x20)});

    MakeScreen(0.1f);
    // The time running out and the key arriving in the same 0.1 s step still give one finish.
    Step(0.1f, {KeyDown(0x20, ' ')});
    EXPECT_EQ(Journal(), (Notes{"finish movie"}));
    Step(0.0f, {testing_support::KeyUp(0x20)});
}

TEST_F(CMovieScreenTest, WithoutTerminatingOnAnyKeyOnlyTheTimeOrTheScriptEndsIt)
{
    CMovieScreen* screen = MakeScreen(0.5f);
    screen->SetTerminatesOnAnyKey(false);
    Step(0.125f, {KeyDown(0x20, ' '), ButtonDown(1, 5, 5)});
    Step(0.125f, {KeyUp(0x20), testing_support::ButtonUp(1, 5, 5)});
    EXPECT_TRUE(Journal().empty());
    // Two of the four 0.125 s steps in 0.5 s have passed, so the time ends it two steps later.
    EXPECT_EQ(StepsUntilFinished(0.125f, 10), 2);

    screen = MakeScreen(10.0f);
    screen->SetTerminatesOnAnyKey(false);
    Step(0.1f);
    // Finish notes the end at once, without waiting for an update.
    screen->Finish();
    EXPECT_EQ(Journal(), (Notes{"finish movie"}));
}

TEST_F(CMovieScreenTest, FinishingDestroysAndHidesEverythingAttached)
{
    CMovieScreen* screen = MakeScreen(10.0f);
    auto* element = new CAutoRegisterEntity();
    screen->AttachElement(element);
    Step(0.1f);
    screen->Finish();
    EXPECT_FALSE(screen->IsVisible());
    EXPECT_FALSE(element->IsAlive());
    // The screen and the element leave the manager's list only at the next update.
    Step(0.0f);
    EXPECT_FALSE(IsAlive(screen));
    EXPECT_FALSE(IsAlive(element));
}

TEST_F(CMovieScreenTest, PrecacheAndPurgeLoadAndFreeAGroupOrAll)
{
    test_support::TempFolder dir;
    gui_test::WriteSolidTga(dir.File("a.tga"), 4, 4, 0xFFFF0000);
    gui_test::WriteSolidTga(dir.File("b.tga"), 4, 4, 0xFF00FF00);
    {
        std::ofstream script(dir.File("test.res"));
        // Texture a is in resource group 2 and b in group 3, so each call below can be checked per
        // group.
        script << "Texture \"a\" { filename = \"" << dir.File("a.tga") << "\" resgroup = 2 }\n"
               << "Texture \"b\" { filename = \"" << dir.File("b.tga") << "\" resgroup = 3 }\n";
    }
    oakResourceManager resources(dir.File("test.res").c_str());
    TarnFramework::SEngineServices* services = TarnFramework::EngineServices();
    oakResourceManager* saved = services->resourceManager;
    services->resourceManager = &resources;
    // A texture counts as loaded while its descriptor holds a nonzero handle.
    const auto loaded = [&](const char* name) { return resources.FindResDesc(RES_TEXTURE, name)->handle != 0; };

    CMovieScreen* screen = MakeScreen(10.0f);
    screen->Precache(2);
    EXPECT_TRUE(loaded("a"));
    EXPECT_FALSE(loaded("b"));
    // Group 0 stands for every group: Precache(0) loads b as well, and Purge(0) below frees a as
    // well.
    screen->Precache(0);
    EXPECT_TRUE(loaded("b"));
    screen->Purge(3);
    EXPECT_TRUE(loaded("a"));
    EXPECT_FALSE(loaded("b"));
    screen->Purge(0);
    EXPECT_FALSE(loaded("a"));
    // The checks above are EXPECTs, so this restore runs even when one of them fails.
    services->resourceManager = saved;
}

} // namespace
