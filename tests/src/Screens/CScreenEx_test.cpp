#include "src/Screens/CScreenEx.h"

#include "src/Base/Timer/IAction.h"
#include "src/Screens/CScreenExDelegate.h"

#include "game/entities/CAutoRegisterEntity.h"
#include "tests/src/Screens/ScreenTestFixture.h"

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
    EXPECT_EQ(Journal(), (Notes{"lonely OnFinish", "lonely deleted"}));
}

TEST_F(CScreenExTest, AScreenDeletedAtShutdownOnlyLeavesItsDelegate)
{
    MakeScreen("s");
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
    EXPECT_EQ(Journal(), (Notes{"s OnFinish", "did finish s (hook screen)"}));
    EXPECT_TRUE(child->IsPaused());
    EXPECT_TRUE(screen->IsHiding());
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
    std::shared_ptr<IAction> pending =
        screen->GetTimer().Add([] { ScreenTest::Journal().push_back("late"); }, 5.0f, "test");
    screen->GetTimer().m_paused = true;
    screen->SetFadeSpeedMultiplier(1.0f);
    screen->SetOpacity(0.0f);
    screen->ScreenShow();
    for (int i = 0; i < 4; ++i)
        manager->Update(0.25f);
    EXPECT_TRUE(Journal().empty()) << "the paused timer waits";
    EXPECT_FLOAT_EQ(screen->GetOpacity(), 1.0f) << "while the screen still fades";

    screen->GetTimer().m_paused = false;
    for (int i = 0; i < 3; ++i)
        manager->Update(0.25f);
    EXPECT_EQ(Journal(), (Notes{"fired"}));

    screen->Destroy();
    manager->Update(0.0f);
    EXPECT_EQ(pending.use_count(), 1) << "the screen's timer let go of its pending action";
    pending->Cancel();
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "late"), 0);
}

TEST_F(CScreenExTest, AttachElementHandsOverOnceAndRefusesNothing)
{
    CHookScreen* screen = MakeScreen("s");
    auto* managed = new CAutoRegisterEntity();
    screen->AttachElement(managed);
    screen->AttachElement(nullptr);
    auto* fresh = new TarnFramework::CEntity();
    screen->AttachElement(fresh);
    manager->Update(0.0f);
    EXPECT_EQ(managed->GetParent(), screen);
    EXPECT_EQ(fresh->GetParent(), screen);
    EXPECT_EQ(manager->GetEntities().size(), 3u) << "each entity once";
    EXPECT_NE(Log().find("Failed to attach an element to screen \"s\": no entity given"), std::string::npos);
}

} // namespace
