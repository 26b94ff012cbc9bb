/*
 * Tests the extended screen, which joins the entity manager on its own. It finishes exactly once,
 * whichever of Finish, ScreenDestroy or Destroy comes first, then reports to its delegate, runs
 * OnShow, owns a timer and takes attached elements. The hook screen writes its hooks and its
 * deletion to the journal. The recording delegate writes each report with the kind found by a
 * dynamic cast, so a report sent after the derived part was destroyed shows "plain". The second
 * fixture drives screens from Lua with the game entities' resources and checks drawn pixels and
 * who owns the animation entities.
 */
#include "src/Screens/CScreenEx.h"

#include "src/Base/Timer/IAction.h"
#include "src/Screens/CScreenExDelegate.h"

#include "game/entities/CAnimExEntity.h"
#include "game/entities/CAutoRegisterEntity.h"
#include "tests/game/entities/GameEntityTest.h"
#include "tests/src/Screens/ScreenTestFixture.h"

#include "engine/oakAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using screen_test::ScreenTest;
using Notes = std::vector<std::string>;

//! A screen kind that notes its hooks.
class CHookScreen : public CScreenEx
{
public:
    explicit CHookScreen(const std::string& name) : CScreenEx(name) {}
    // The deletion note shows when the manager deleted the screen, relative to the delegate's
    // calls.
    ~CHookScreen() override { ScreenTest::Journal().push_back(GetName() + " deleted"); }

    //! What a delegate asks to tell a whole screen from one whose derived part is gone.
    virtual std::string Kind() const { return "hook screen"; }

protected:
    void OnShow() override { ScreenTest::Journal().push_back(GetName() + " OnShow"); }
    void OnFinish() override { ScreenTest::Journal().push_back(GetName() + " OnFinish"); }
};

//! Notes what the screens report, and what kind of screen reports it.
class CRecordingDelegate : public CScreenExDelegate
{
public:
    void ScreenDidFinish(CScreenEx* screen) override
    {
        // While the base destructor runs, the object is no longer a hook screen, so the cast gives
        // null; "hook screen" in a note proves that the report came while the whole object still
        // existed.
        const auto* hook = dynamic_cast<CHookScreen*>(screen);
        ScreenTest::Journal().push_back("did finish " + screen->GetName() + " (" +
                                        (hook ? hook->Kind() : std::string("plain")) + ")");
    }
    void RemoveScreen(CScreenEx* screen) override { ScreenTest::Journal().push_back("remove " + screen->GetName()); }
};

class CScreenExTest : public ScreenTest
{
protected:
    //! A screen of the hook kind joined to the entity manager and reporting to the test's delegate.
    CHookScreen* MakeScreen(const std::string& name)
    {
        auto* screen = new CHookScreen(name);
        screen->SetDelegate(&delegate);
        manager->Update(0.0f);
        return screen;
    }

    CRecordingDelegate delegate; //!< outlives the screens, which the fixture's entity manager deletes
};

TEST_F(CScreenExTest, ItJoinsTheEntityManagerOnItsOwn)
{
    // The screen has no name and no delegate, and after one update it is the manager's only
    // entity, though the test never added it.
    CScreenEx* screen = CreateScreen();
    EXPECT_EQ(screen->GetName(), "");
    EXPECT_EQ(screen->GetDelegate(), nullptr);
    EXPECT_FALSE(screen->IsShowing());
    manager->Update(0.0f);
    ASSERT_EQ(manager->GetEntities().size(), 1u);
    EXPECT_EQ(manager->GetEntities()[0], screen);
}

TEST_F(CScreenExTest, AScreenFinishesOnce)
{
    struct SCase
    {
        const char* name;
        std::function<void(CScreenEx*)> act;
    };
    // Each order must give exactly one OnFinish and one delegate report.
    const SCase cases[] = {
        {"finish twice",
         [](CScreenEx* s)
         {
             s->Finish();
             s->Finish();
         }},
        {"finish then destroy",
         [](CScreenEx* s)
         {
             s->Finish();
             s->ScreenDestroy();
         }},
        {"destroy twice",
         [](CScreenEx* s)
         {
             s->ScreenDestroy();
             s->ScreenDestroy();
         }},
    };
    for (const SCase& c : cases)
    {
        Journal().clear();
        CHookScreen* screen = MakeScreen("s");
        c.act(screen);
        EXPECT_TRUE(screen->IsFinished());
        EXPECT_EQ(Journal(), (Notes{"s OnFinish", "did finish s (hook screen)"})) << c.name;
        // Deleting each case's screen leaves the manager empty for the next case.
        screen->Destroy();
        manager->Update(0.0f);
    }
}

TEST_F(CScreenExTest, AScreenDestroyedWithoutFinishingFinishesWholeBeforeItIsDeleted)
{
    CHookScreen* screen = MakeScreen("s");
    auto* child = new CAutoRegisterEntity();
    child->AttachTo(screen);
    manager->Update(0.0f);
    screen->Destroy(); // as a script's "Destroy" does, without a fade
    // Destroy by itself runs no hook; on the next update the screen finishes while still whole, is
    // deleted, and only then leaves its delegate.
    EXPECT_TRUE(Journal().empty());
    manager->Update(0.0f);
    EXPECT_EQ(Journal(), (Notes{"s OnFinish", "did finish s (hook screen)", "s deleted", "remove s"}));
    EXPECT_TRUE(manager->GetEntities().empty());
}

TEST_F(CScreenExTest, AScreenWithoutADelegateFinishesSilently)
{
    auto* screen = new CHookScreen("lonely");
    manager->Update(0.0f);
    screen->Finish();
    EXPECT_TRUE(screen->IsFinished());
    screen->Destroy();
    manager->Update(0.0f);
    // Without a delegate, only the hook and the deletion are noted.
    EXPECT_EQ(Journal(), (Notes{"lonely OnFinish", "lonely deleted"}));
}

TEST_F(CScreenExTest, AScreenDeletedAtShutdownOnlyLeavesItsDelegate)
{
    MakeScreen("s");
    // Deleting the manager deletes the screen without a finish report; only the removal from the
    // delegate remains.
    manager.reset();
    EXPECT_EQ(Journal(), (Notes{"s deleted", "remove s"}));
}

TEST_F(CScreenExTest, DestroyFadesOutFinishesAndStopsTheChildren)
{
    CHookScreen* screen = MakeScreen("s");
    auto* child = new CAutoRegisterEntity();
    child->AttachTo(screen);
    manager->Update(0.0f);
    screen->ScreenDestroy();
    // ScreenDestroy finishes the screen and stops its child at once, before the fade-out starts.
    EXPECT_EQ(Journal(), (Notes{"s OnFinish", "did finish s (hook screen)"}));
    EXPECT_TRUE(child->IsPaused());
    EXPECT_TRUE(screen->IsHiding());
    // Four updates of an eighth end the fade-out and delete the screen, and the update after that
    // brings the delegate's removal note.
    for (int i = 0; i < 4; ++i)
        manager->Update(0.125f);
    EXPECT_FALSE(screen->IsAlive());
    manager->Update(0.0f);
    EXPECT_EQ(Journal().back(), "remove s");
}

TEST_F(CScreenExTest, ShowRunsTheHookThenFadesInButScreenShowOnlyFades)
{
    CHookScreen* screen = MakeScreen("s");
    screen->SetOpacity(0.0f);
    screen->ScreenShow();
    // ScreenShow only fades, while Show runs OnShow and then fades; a quarter second at speed 2
    // gives 0.5.
    EXPECT_TRUE(Journal().empty());
    screen->Show();
    EXPECT_EQ(Journal(), (Notes{"s OnShow"}));
    EXPECT_TRUE(screen->IsShowing());
    manager->Update(0.25f);
    EXPECT_FLOAT_EQ(screen->GetOpacity(), 0.5f);
}

TEST_F(CScreenExTest, TheTimerRunsWithTheScreenWaitsWhilePausedAndIsClearedWithIt)
{
    CHookScreen* screen = MakeScreen("s");
    screen->GetTimer().Add([] { ScreenTest::Journal().push_back("fired"); }, 0.5f, "test");
    // The later action is kept through a shared pointer, so the test can see when the timer lets
    // go of it.
    std::shared_ptr<IAction> pending =
        screen->GetTimer().Add([] { ScreenTest::Journal().push_back("late"); }, 5.0f, "test");
    // The flag is set directly, pausing the timer while the screen still updates.
    screen->GetTimer().m_paused = true;
    screen->SetFadeSpeedMultiplier(1.0f);
    screen->SetOpacity(0.0f);
    screen->ScreenShow();
    // Four quarters at speed 1 take the opacity from 0 to 1, while the paused timer stays at zero.
    for (int i = 0; i < 4; ++i)
        manager->Update(0.25f);
    EXPECT_TRUE(Journal().empty()) << "the paused timer waits";
    EXPECT_FLOAT_EQ(screen->GetOpacity(), 1.0f) << "while the screen still fades";

    screen->GetTimer().m_paused = false;
    // After the timer starts again, 0.75 seconds passes the 0.5-second action once but falls far
    // short of the 5-second one.
    for (int i = 0; i < 3; ++i)
        manager->Update(0.25f);
    EXPECT_EQ(Journal(), (Notes{"fired"}));

    screen->Destroy();
    manager->Update(0.0f);
    EXPECT_EQ(pending.use_count(), 1) << "the screen's timer let go of its pending action";
    // The cancel comes after the screen's timer is gone, and the late action never runs.
    pending->Cancel();
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "late"), 0);
}

TEST_F(CScreenExTest, AttachElementHandsOverOnceAndRefusesNothing)
{
    CHookScreen* screen = MakeScreen("s");
    auto* managed = new CAutoRegisterEntity();
    // The self-registering entity and the plain one each end up a child of the screen, while the
    // null one is only logged.
    screen->AttachElement(managed);
    screen->AttachElement(nullptr);
    auto* fresh = new TarnFramework::CEntity();
    screen->AttachElement(fresh);
    manager->Update(0.0f);
    EXPECT_EQ(managed->GetParent(), screen);
    EXPECT_EQ(fresh->GetParent(), screen);
    // The screen and the two entities make three, each listed once.
    EXPECT_EQ(manager->GetEntities().size(), 3u) << "each entity once";
    EXPECT_NE(Log().find("Failed to attach an element to screen \"s\": no entity given"), std::string::npos);
}

//! Screens that make animation entities from Lua, drawn with the game entities' resource script and texture (see
//! GameEntityTest.h): "quads.bmp" has four coloured quadrants, "Quads" is an animation of its red and green frames.
class ScreenAnimationTest : public game_entity_test::GameEntityTest
{
};

TEST_F(ScreenAnimationTest, AScreenShowsAWholeTextureAndACopyOfANamedAnimation)
{
    using namespace game_entity_test;
    Run("T.screen = CreateScreen()\n"
        "T.picture = T.screen:CreateAnimation('" +
        Path("quads.bmp") +
        "')\n"
        "T.picture:SetXY(64, 64)\n"
        "T.frame = T.screen:CreateAnimationByRef('Quads')\n"
        "T.frame:SetXY(160, 64)\n");
    Step(0.0f);
    // The picture is centred on (64, 64), so these points fall in its top-left, top-right and
    // bottom-right quadrants.
    EXPECT_EQ(Pixel(40, 40), kRed);
    EXPECT_EQ(Pixel(88, 40), kGreen);
    EXPECT_EQ(Pixel(88, 88), kWhite) << "the whole texture, centred on the entity";
    EXPECT_EQ(Pixel(160, 64), kRed) << "the named animation's first frame";

    auto* screen = Get<CScreenEx*>("screen");
    auto* frame = Get<CAnimExEntity*>("frame");
    EXPECT_EQ(frame->GetParent(), screen);
    // CreateAnimationByRef gives the entity its own copy of the animation, so playing the copy
    // leaves the resource's animation on frame 0.
    EXPECT_NE(frame->GetAnimation(), resources->GetAnimation("Quads")) << "a copy of its own";
    Run("T.frame:Play()");
    Step(0.0f); // the first update after Play starts the frame clock
    // 1.5 seconds of play move the copy on to the green frame.
    Step(1.5f);
    EXPECT_EQ(Pixel(160, 64), kGreen);
    EXPECT_EQ(resources->GetAnimation("Quads")->GetFrame(), 0) << "the resource's animation stays as it was";
}

TEST_F(ScreenAnimationTest, WhatCannotBeFoundIsLoggedAndLeavesAnEntityThatDrawsNothing)
{
    Run("T.screen = CreateScreen()\n"
        "T.screen:SetName('menu')\n"
        "T.missing = T.screen:CreateAnimation('" +
        Path("no such picture.png") +
        "')\n"
        "T.unknown = T.screen:CreateAnimationByRef('NoSuchAnimation')\n"
        "T.missing:SetXY(64, 64)\n"
        "T.unknown:SetXY(64, 64)\n");
    // Both failures still return an entity, which has no animation; the failures are logged, and
    // the pixel stays black.
    EXPECT_FALSE(IsNil("missing"));
    EXPECT_FALSE(IsNil("unknown"));
    EXPECT_EQ(Get<CAnimExEntity*>("missing")->GetAnimation(), nullptr);
    EXPECT_EQ(Get<CAnimExEntity*>("unknown")->GetAnimation(), nullptr);
    EXPECT_TRUE(Logged("Failed to create an animation of screen \"menu\""));
    EXPECT_TRUE(Logged("NoSuchAnimation"));
    Step(0.0f);
    EXPECT_EQ(Pixel(64, 64), 0xFF000000u);
}

TEST_F(ScreenAnimationTest, AnEntityDetachedFromItsScreenOutlivesItWithoutItsAnimation)
{
    Run("T.screen = CreateScreen()\n"
        "T.picture = T.screen:CreateAnimation('" +
        Path("quads.bmp") +
        "')\n"
        "T.picture:SetXY(64, 64)\n"
        "T.picture:Detach()\n"
        "T.screen:Destroy()\n");
    // After two steps the destroyed screen is gone, while the detached entity remains without its
    // animation.
    Step(0.0f);
    Step(0.0f);
    EXPECT_EQ(manager->GetEntities().size(), 1u) << "only the detached entity is left";
    EXPECT_EQ(Get<CAnimExEntity*>("picture")->GetAnimation(), nullptr);
    EXPECT_EQ(Pixel(64, 64), 0xFF000000u);
}

TEST_F(ScreenAnimationTest, AttachingAnEntityAScriptMadeLeavesOneOwner)
{
    // The entity belongs to the script value until the screen hands it to the entity manager; whichever lets go
    // first, it is deleted once (the fixture checks that no entity is left or deleted twice).
    Run("T.screen = CreateScreen()\n"
        "T.made = AnimEntity()\n"
        "T.screen:AttachElement(T.made)\n"
        "T.kept = AnimEntity()\n"
        "T.screen:AttachElement(T.kept)\n"
        "T.made = nil\n"
        "collectgarbage()\n");
    Step(0.0f);
    // The screen and both attached entities remain, although the script dropped its value for the
    // first entity and collected garbage.
    EXPECT_EQ(manager->GetEntities().size(), 3u);
    Run("T.screen:Destroy()");
    Step(0.0f);
    EXPECT_TRUE(manager->GetEntities().empty());
    // The script lets go of the second entity only after the manager has deleted it, and the
    // fixture checks that it is not deleted twice.
    Run("T.kept = nil collectgarbage()");
}

} // namespace
