/*
 * Tests for CAnimationEffectorEx, an effector that adds a delayed start (PlayAt) and a life-time
 * window to the base animation effector. Most tests share SEffectorOnEntity, which moves a plain
 * entity's X linearly over one second. The window tests drive the effector time through
 * SetCurrentTime with UpdateLifeTime, through Update, or through SetToStart and SetToFinish, and
 * then check the parent's visibility. The final test drives the same calls from Lua and checks
 * that a script-owned effector detaches when collected.
 */
#include "framework/bellwright/CAnimationEffectorEx.h"

#include "framework/bellwright/CCompositionElement.h"
#include "framework/tarn/CEntity.h"

#include "tests/framework/bellwright/GuiScriptSupport.h"

#include <gtest/gtest.h>

namespace
{

using Bellwright::CAnimationEffectorEx;
using TarnFramework::CAnimationEffector;
using TarnFramework::CEntity;

//! An effector on a plain entity, moving X from 0 to 100 over one second.
struct SEffectorOnEntity
{
    // Keys at 0 s = 0 and 1 s = 100, so X is 100 × t; for example, 0.2 s gives 20.
    SEffectorOnEntity()
    {
        effector.AttachTo(&parent);
        effector.SetKey(CAnimationEffector::CHANNEL_X, 0.0f, 0.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_X, 1.0f, 100.0f);
    }

    CEntity parent;
    CAnimationEffectorEx effector;
};

TEST(AnimationEffectorExTest, ADelayedStartHoldsTheStartValuesUntilTheDelayRunsOut)
{
    SEffectorOnEntity s;
    s.parent.SetX(55.0f);
    // The delay starts counting only from the next Update; X is set to the first key at once,
    // which overwrites the 55.
    s.effector.PlayAt(0.5f);
    EXPECT_EQ(s.parent.GetX(), 0.0f) << "Play applies the start values at once";
    s.effector.Update(0.2f);
    // Two steps of 0.2 add up to 0.4, which is still under the 0.5 delay, so the time stays at 0.
    s.effector.Update(0.2f);
    EXPECT_EQ(s.effector.GetTime(), 0.0f);
    EXPECT_EQ(s.parent.GetX(), 0.0f);
    // The total reaches 0.6 and the delay ends; the full 0.2 step is applied, not just the 0.1
    // overshoot, so X becomes 20.
    s.effector.Update(0.2f);
    EXPECT_FLOAT_EQ(s.effector.GetTime(), 0.2f) << "the whole step of the frame the delay ends in";
    EXPECT_FLOAT_EQ(s.parent.GetX(), 20.0f);
    EXPECT_FALSE(s.effector.IsDelayedStart());
}

TEST(AnimationEffectorExTest, NoDelayAdvancesOnTheNextUpdateAsPlayWould)
{
    SEffectorOnEntity s;
    s.effector.PlayAt(0.0f);
    s.effector.Update(0.25f);
    EXPECT_FLOAT_EQ(s.parent.GetX(), 25.0f);
}

TEST(AnimationEffectorExTest, TheLifeTimeWindowShowsTheParentInsideAndHidesItOutside)
{
    SEffectorOnEntity s;
    // The key at 1.5 s makes the animation 1.5 s long; a window ending at 2 s stretches it to 2 s.
    s.effector.SetKey(CAnimationEffector::CHANNEL_X, 1.5f, 150.0f);
    s.effector.SetLifeTime(1.0f, 2.0f);
    EXPECT_EQ(s.effector.GetAnimationTime(), 2.0f) << "grows to the end of the window";
    s.effector.SetLifeTime(0.5f, 1.0f);
    EXPECT_EQ(s.effector.GetAnimationTime(), 2.0f) << "never shrinks";
    s.effector.SetLifeTime(1.0f, 2.0f);

    const struct
    {
        float time;
        bool shown;
    } cases[] = {{0.0f, false}, {0.99f, false}, {1.0f, true}, {1.5f, true}, {2.0f, true}, {2.01f, false}};
    for (const auto& c : cases)
    {
        s.effector.SetCurrentTime(c.time);
        s.effector.UpdateLifeTime();
        EXPECT_EQ(s.parent.IsVisible(), c.shown) << "time " << c.time;
    }

    s.effector.Play();
    // Time 0.5 lies before the window and hides the parent; the next step reaches 1.0 and shows
    // it.
    s.effector.Update(0.5f);
    EXPECT_FALSE(s.parent.IsVisible());
    s.effector.Update(0.5f);
    EXPECT_TRUE(s.parent.IsVisible()) << "updates apply the window too";
}

TEST(AnimationEffectorExTest, SetToFinishPastTheWindowHidesTheParentAtOnce)
{
    SEffectorOnEntity s;
    s.effector.SetKey(CAnimationEffector::CHANNEL_X, 3.0f, 300.0f);
    s.effector.SetLifeTime(0.0f, 1.0f);
    // The last key is at 3 s, which lies past the window end of 1 s; rewinding to 0 puts the time
    // back inside the window.
    s.effector.SetToFinish();
    EXPECT_EQ(s.parent.GetX(), 300.0f);
    EXPECT_FALSE(s.parent.IsVisible());
    s.effector.SetToStart();
    EXPECT_EQ(s.parent.GetX(), 0.0f);
    EXPECT_TRUE(s.parent.IsVisible());
    EXPECT_TRUE(s.effector.IsPaused()) << "both leave the effector stopped";
}

TEST(AnimationEffectorExTest, WithoutAWindowRewindingChangesNoVisibility)
{
    SEffectorOnEntity s;
    s.parent.SetVisible(false);
    s.effector.SetToFinish();
    // With no SetLifeTime call, neither rewind touches visibility, so the false set by the test
    // remains.
    s.effector.SetToStart();
    EXPECT_FALSE(s.parent.IsVisible());
}

TEST(AnimationEffectorExTest, AnEntityHiddenByAnAncestorKeepsItsFlagOutsideTheWindow)
{
    CEntity ancestor;
    SEffectorOnEntity s;
    s.parent.AttachTo(&ancestor);
    ancestor.Hide();
    s.effector.SetLifeTime(0.5f, 1.0f);
    // Time 0 lies outside the 0.5–1 window, yet the parent's own flag stays set; only the ancestor
    // hides it.
    s.effector.SetToStart();
    EXPECT_FALSE(s.parent.IsVisible());
    ancestor.Show();
    EXPECT_TRUE(s.parent.IsVisible()) << "its own flag was left set outside the window";

    ancestor.Hide();
    s.parent.SetVisible(false);
    s.effector.SetCurrentTime(0.75f);
    // Time 0.75 lies inside the window, so the parent's own flag is set even though the ancestor
    // still hides it.
    s.effector.UpdateLifeTime();
    ancestor.Show();
    EXPECT_TRUE(s.parent.IsVisible()) << "inside the window its own flag is set although an ancestor hides it";
}

TEST(AnimationEffectorExTest, OnACompositionElementTheWindowSwitchesTheElementsOwnFlag)
{
    // Whoever drives the effector (the element's update, a script rewinding it), the element's flag is the one
    // its sequence reads.
    Bellwright::CCompositionElement element(nullptr);
    // The element owns this effector; its window switches IsElementVisible and leaves the entity's
    // IsVisible alone.
    CAnimationEffectorEx& effector = *element.GetEffector();
    effector.SetKey(CAnimationEffector::CHANNEL_X, 2.0f, 10.0f);
    effector.SetLifeTime(0.0f, 1.0f);
    effector.SetToFinish();
    EXPECT_FALSE(element.IsElementVisible());
    EXPECT_TRUE(element.IsVisible()) << "the entity flag is not touched";
    effector.SetToStart();
    EXPECT_TRUE(element.IsElementVisible());
}

TEST(AnimationEffectorExTest, ScriptsBuildPlayAndRewindEffectors)
{
    CEntity parent;
    Bellwright::CScriptManager* scripts = Bellwright::CScriptManager::Instance();
    scripts->SetGlobal("parent", &parent);
    // The window ends at 1.5 and the animation time is 2, so SetToFinish lands past the window and
    // SetToStart lands back inside it; Stop keeps the time of 0.5 set just before it.
    gui_test::RunLua("eff = AnimationEffector()\n"
                     "eff:AttachTo(parent)\n"
                     "eff:SetMode(2)\n"
                     "eff:SetKey(1, 0, 10)\n"
                     "eff:SetKey(1, 1, 20)\n"
                     "eff:SetAnimationTime(2)\n"
                     "eff:SetLifeTime(0, 1.5)\n"
                     "eff:PlayAt(0.25)\n"
                     "startX = parent:GetX()\n"
                     "paused = eff:IsPaused()\n"
                     "eff:SetToFinish()\n"
                     "finishVisible = parent:IsVisible()\n"
                     "eff:SetToStart()\n"
                     "eff:SetCurrentTime(0.5)\n"
                     "eff:Stop()\n"
                     "stopped = eff:IsPaused()\n"
                     "eff:EraseAllKeys()");
    EXPECT_EQ(gui_test::LuaGlobal<float>("startX"), 10.0f);
    EXPECT_FALSE(gui_test::LuaGlobal<bool>("paused"));
    EXPECT_FALSE(gui_test::LuaGlobal<bool>("finishVisible")) << "time 2 lies past the window";
    EXPECT_TRUE(gui_test::LuaGlobal<bool>("stopped"));
    // Read before the script drops its reference, so the pointer is still live here.
    auto* effector = gui_test::LuaGlobal<CAnimationEffectorEx*>("eff");
    EXPECT_EQ(effector->GetParent(), &parent);
    EXPECT_EQ(effector->GetAnimationTime(), 2.0f);
    EXPECT_EQ(effector->GetTime(), 0.5f);
    EXPECT_TRUE(parent.IsVisible());

    // The script owns what it constructed: collecting it detaches it from the parent.
    gui_test::RunLua("eff = nil parent = nil collectgarbage()");
    // After collection the parent has no children, which shows the effector detached itself when
    // deleted.
    EXPECT_TRUE(parent.GetChildren().empty());
}

} // namespace
