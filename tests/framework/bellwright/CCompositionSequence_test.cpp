/*
 * Tests the composition sequence, a timeline that owns elements and nested sequences and advances
 * them on each Update. It covers the duration and end action, speed, delayed start, cycling, pause
 * and resume, and rewinding. It also covers deferred parent links, single ownership, and drawing
 * order with clipping and opacity. The fixture owns one sequence through a unique_ptr, and the
 * helpers hand new elements to a sequence, which then owns them. OnEnd, defined in SetUp, notes
 * the sequence time in the journal, so the end action's timing and count can be read from Journal.
 * The last test builds a whole cut-scene in Lua and checks the result by pixels.
 */
#include "framework/bellwright/CCompositionSequence.h"

#include "framework/tarn/CEntityManager.h"

#include "tests/framework/bellwright/CompositionTestFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

using Bellwright::CCompositionElement;
using Bellwright::CCompositionSequence;
using composition_test::CompositionTest;
using gui_test::Journal;
using gui_test::RunLua;
using TarnFramework::CAnimationEffector;
using Strings = std::vector<std::string>;

const DWORD kRed = 0xFFFF0000;
const DWORD kGreen = 0xFF00FF00;

class CompositionSequenceTest : public CompositionTest
{
protected:
    void SetUp() override
    {
        CompositionTest::SetUp();
        // The time is formatted with two decimals, so the journal entries read like "end 2.50".
        RunLua("function OnEnd(seq) TestNote(string.format('end %.2f', seq:GetCurrentTime())) end");
    }

    void TearDown() override
    {
        // The note hook is cleared and the sequence deleted before the base fixture shuts down, so
        // no callback outlives the test.
        gui_test::OnNote() = nullptr;
        sequence.reset();
        CompositionTest::TearDown();
    }

    //! A sequence the test owns, with the end action OnEnd.
    CCompositionSequence& Sequence(float duration)
    {
        // Assigning a new sequence deletes any earlier one the fixture held.
        sequence = std::make_unique<CCompositionSequence>();
        sequence->SetName("scene");
        sequence->SetDuration(duration);
        sequence->SetEndAction("OnEnd");
        return *sequence;
    }

    //! An element without picture whose X runs from 0 to 100 over one second, added to the sequence.
    CCompositionElement* Mover(CCompositionSequence& owner, const std::string& name)
    {
        // The element is created with new and handed to the sequence through AddElement. X is
        // keyed from 0 at 0 s to 100 at 1 s, so X equals 100 times the effector time until it
        // clamps.
        auto* element = new CCompositionElement(nullptr);
        element->SetName(name);
        element->GetEffector()->SetKey(CAnimationEffector::CHANNEL_X, 0.0f, 0.0f);
        element->GetEffector()->SetKey(CAnimationEffector::CHANNEL_X, 1.0f, 100.0f);
        owner.AddElement(element);
        return element;
    }

    //! An element over a solid 20 x 20 picture with its top-left corner at (x, y), added to the sequence.
    CCompositionElement* Square(CCompositionSequence& owner, DWORD colour, float x, float y)
    {
        CCompositionElement* element =
            Bellwright::CreateCompositionElement(Solid(std::to_string(colour) + ".png", 20, 20, colour));
        element->SetXY(x, y);
        owner.AddElement(element);
        return element;
    }

    void Run(CCompositionSequence& s, int updates, float dt)
    {
        for (int i = 0; i < updates; ++i)
            s.Update(dt);
    }

    std::unique_ptr<CCompositionSequence> sequence;
};

TEST_F(CompositionSequenceTest, TheTimelineEndsOnTheStepPastItsDuration)
{
    CCompositionSequence& s = Sequence(2.0f);
    s.SetDestroysOnEnd(false);
    s.Play();
    // Four steps of 0.5 s land exactly on the 2 s duration without ending the sequence. The fifth
    // step passes it, so the end action sees 2.50, and the sequence stops instead of being
    // destroyed.
    Run(s, 4, 0.5f);
    EXPECT_EQ(s.GetCurrentTime(), 2.0f);
    EXPECT_TRUE(Journal().empty());
    s.Update(0.5f);
    EXPECT_EQ(Journal(), Strings{"end 2.50"});
    EXPECT_TRUE(s.IsPaused());
}

TEST_F(CompositionSequenceTest, WithoutADurationTheTimelineNeverEnds)
{
    sequence = std::make_unique<CCompositionSequence>();
    CCompositionElement* element = Mover(*sequence, "m");
    sequence->Play();
    // Thirty steps of 0.1 s give 3 s. Without a duration the timeline stays at 0, yet the element
    // still runs and clamps at X = 100.
    Run(*sequence, 30, 0.1f);
    EXPECT_EQ(sequence->GetCurrentTime(), 0.0f);
    EXPECT_FLOAT_EQ(element->GetX(), 100.0f);
    EXPECT_TRUE(sequence->IsAlive());
}

TEST_F(CompositionSequenceTest, TheEndActionRunsBeforeTheDestructionOrAfterTheStop)
{
    // Both end modes run through the entity manager: steps of 0.6 s pass the 1 s duration on the
    // second update.
    for (const bool destroys : {true, false})
    {
        TarnFramework::CEntity root;
        CCompositionSequence* s = Bellwright::CreateCompositionSequence();
        s->SetDuration(1.0f);
        s->SetEndAction("OnEnd");
        s->SetDestroysOnEnd(destroys);
        s->AttachTo(&root);
        manager->Update(0.0f);
        s->Play();
        Strings seen;
        // Records, at the moment the end action notes, whether the sequence is still alive and
        // whether it has stopped.
        gui_test::OnNote() = [&](const std::string&)
        { seen.push_back(std::string(s->IsAlive() ? "alive" : "destroyed") + (s->IsPaused() ? " stopped" : "")); };
        manager->Update(0.6f);
        manager->Update(0.6f);
        gui_test::OnNote() = nullptr;
        // When destroying, the action runs before the destruction, while the sequence is alive and
        // not stopped. When not destroying, it runs after the stop.
        EXPECT_EQ(seen, Strings{destroys ? "alive" : "alive stopped"}) << "destroys " << destroys;
        EXPECT_EQ(s->IsAlive(), !destroys);
        // A sequence that does not destroy itself must be destroyed by hand so that the next
        // update deletes it.
        if (!destroys)
            s->Destroy();
        manager->Update(0.6f); // deletes the sequence
        EXPECT_EQ(Journal().size(), 1u) << "the end action runs once";
        Journal().clear();
    }
}

TEST_F(CompositionSequenceTest, SpeedScalesTheTimelineAndTheElementsButNotTheSequencesOwnEffector)
{
    CCompositionSequence& s = Sequence(10.0f);
    CCompositionElement* element = Mover(s, "m");
    s.GetEffector()->SetKey(CAnimationEffector::CHANNEL_Y, 0.0f, 0.0f);
    s.GetEffector()->SetKey(CAnimationEffector::CHANNEL_Y, 1.0f, 100.0f);
    s.SetSpeed(2.0f);
    s.Play();
    // At speed 2, a step of 0.25 s advances the timeline and the element by 0.5 s (X = 50). The
    // sequence's own effector advances by only 0.25 s, so Y = 25.
    s.Update(0.25f);
    EXPECT_FLOAT_EQ(s.GetCurrentTime(), 0.5f);
    EXPECT_FLOAT_EQ(element->GetX(), 50.0f);
    EXPECT_FLOAT_EQ(s.GetY(), 25.0f);
}

TEST_F(CompositionSequenceTest, ADelayedStartHoldsEverythingThenStartsFromTheStartValues)
{
    CCompositionSequence& s = Sequence(5.0f);
    CCompositionElement* element = Mover(s, "m");
    element->SetX(42.0f);
    // PlayAt snaps the element to its start value of 0, overriding the X of 42 set just before.
    s.PlayAt(1.0f);
    EXPECT_EQ(element->GetX(), 0.0f);
    // Three steps of 0.25 s cover 0.75 s of the 1 s delay, so everything is held.
    Run(s, 3, 0.25f);
    EXPECT_EQ(element->GetX(), 0.0f);
    EXPECT_EQ(s.GetCurrentTime(), 0.0f);
    s.Update(0.25f); // the delay is over at 1 s: this step runs in full
    EXPECT_FLOAT_EQ(element->GetX(), 25.0f);
    EXPECT_FLOAT_EQ(s.GetCurrentTime(), 0.25f);
}

TEST_F(CompositionSequenceTest, ACyclicSequenceStartsAgainAndNeverCallsItsEndAction)
{
    CCompositionSequence& s = Sequence(1.0f);
    CCompositionElement* element = Mover(s, "m");
    s.SetCyclic(true);
    s.Play();
    // The fifth step of 0.25 s passes the 1 s duration, so the cyclic sequence rewinds to 0
    // instead of ending.
    Run(s, 5, 0.25f);
    EXPECT_EQ(s.GetCurrentTime(), 0.0f);
    EXPECT_EQ(element->GetX(), 0.0f) << "rewound to the start";
    Run(s, 30, 0.25f);
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(s.IsAlive());
}

TEST_F(CompositionSequenceTest, PauseHoldsResumeGoesOnAndResumeWithoutPauseRestarts)
{
    CCompositionSequence& s = Sequence(5.0f);
    CCompositionElement* element = Mover(s, "m");
    s.Play();
    s.Update(0.5f);
    // Updates made while paused are ignored, so X stays at the 50 reached after 0.5 s.
    s.Pause();
    Run(s, 3, 0.5f);
    EXPECT_FLOAT_EQ(element->GetX(), 50.0f);
    s.Resume();
    s.Update(0.25f);
    EXPECT_FLOAT_EQ(element->GetX(), 75.0f);
    EXPECT_FLOAT_EQ(s.GetCurrentTime(), 0.75f);
    // A Resume that does not follow a Pause restarts the sequence from the start.
    s.Resume();
    EXPECT_EQ(element->GetX(), 0.0f);
    EXPECT_EQ(s.GetCurrentTime(), 0.0f);
}

TEST_F(CompositionSequenceTest, StoppedElementsAndElementsUnderAPausedEntityAreSkipped)
{
    CCompositionSequence& s = Sequence(5.0f);
    CCompositionElement* stopped = Mover(s, "stopped");
    CCompositionElement* held = Mover(s, "held");
    CCompositionElement* runs = Mover(s, "runs");
    TarnFramework::CEntity pausedParent;
    held->AttachTo(&pausedParent);
    s.Play();
    // An element that is stopped, or attached under a stopped entity, is not advanced by the
    // sequence's Update. Only "runs" moves, to X = 50 after 0.5 s.
    stopped->Stop();
    pausedParent.Stop();
    s.Update(0.5f);
    EXPECT_EQ(stopped->GetX(), 0.0f);
    EXPECT_EQ(held->GetX(), 0.0f);
    EXPECT_FLOAT_EQ(runs->GetX(), 50.0f);
    // Detaching before the test ends keeps the element from outliving its link to the local
    // entity.
    held->Detach();
}

TEST_F(CompositionSequenceTest, ParentPairsAreLinkedAtTheNextResolutionOrDropped)
{
    CCompositionSequence& s = Sequence(5.0f);
    CCompositionElement* base = Mover(s, "base");
    CCompositionElement* child = Mover(s, "child");
    // Parent pairs are recorded by name and linked only at the next resolution, which Play and
    // Update perform. A pair whose names are equal is not recorded at all.
    s.RegisterParentInfo("child", "base");
    s.RegisterParentInfo("late", "base");
    s.RegisterParentInfo("base", "base");
    EXPECT_EQ(child->GetParentElement(), nullptr) << "not before the next resolution";
    s.Play();
    EXPECT_EQ(child->GetParentElement(), base);
    EXPECT_EQ(base->GetParentElement(), nullptr) << "equal names are not recorded";
    CCompositionElement* late = Mover(s, "late");
    // No element named "late" existed at the first resolution, so that pair was discarded and is
    // not retried once the element exists.
    s.Update(0.1f);
    EXPECT_EQ(late->GetParentElement(), nullptr) << "dropped at the first resolution";

    // The child already hangs from base, so making base a child of child would close a loop and is
    // refused.
    s.RegisterParentInfo("base", "child");
    s.Update(0.1f);
    EXPECT_EQ(base->GetParentElement(), nullptr) << "a loop is refused";
}

TEST_F(CompositionSequenceTest, TheLastElementOfAGivenNameIsFound)
{
    CCompositionSequence& s = Sequence(5.0f);
    Mover(s, "twin");
    CCompositionElement* second = Mover(s, "twin");
    // When two elements share a name, the one added last is returned, and the lookup is
    // case-sensitive.
    EXPECT_EQ(s.GetElementByName("twin"), second);
    EXPECT_EQ(s.GetElementByName("Twin"), nullptr);
}

TEST_F(CompositionSequenceTest, AnElementIsAddedOnceAndNeverToItself)
{
    CCompositionSequence& s = Sequence(5.0f);
    CCompositionElement* element = Mover(s, "m");
    // A second add of the same element, an add of the sequence itself and a null pointer are all
    // refused; the first two are logged.
    s.AddElement(element);
    s.AddElement(&s);
    s.AddElement(nullptr);
    EXPECT_EQ(s.GetElements().size(), 1u);
    EXPECT_NE(Log().find("\"m\" is already one of its elements"), std::string::npos);
    EXPECT_NE(Log().find("\"scene\" is the sequence itself or holds it"), std::string::npos);

    auto* inner = new CCompositionSequence();
    inner->SetName("inner");
    s.AddElement(inner);
    // inner is held by s, so adding s to inner would make each hold the other; it is refused.
    inner->AddElement(&s);
    EXPECT_TRUE(inner->GetElements().empty()) << "a sequence that holds it is refused";
}

TEST_F(CompositionSequenceTest, AnElementHasOneOwner)
{
    CCompositionSequence& first = Sequence(5.0f);
    CCompositionSequence second;
    CCompositionElement* element = Mover(first, "m");
    // Adding to another sequence takes the element away from its previous owner.
    second.AddElement(element);
    EXPECT_TRUE(first.GetElements().empty()) << "moved, not shared";
    EXPECT_EQ(element->GetOwner(), &second);

    // Removed elements stay with their sequence until another takes them; the leak check covers the rest.
    second.RemoveElement(element);
    // Removing an element that is no longer held has no effect.
    second.RemoveElement(element);
    EXPECT_TRUE(second.GetElements().empty());
    first.AddElement(element);
    EXPECT_EQ(first.GetElements().size(), 1u);
    // The removed element stays with second, which deletes it later.
    Mover(second, "dropped");
    second.RemoveElement(second.GetElementByName("dropped"));
}

TEST_F(CompositionSequenceTest, AnElementTheManagerHeldIsTakenFromIt)
{
    CCompositionSequence& s = Sequence(5.0f);
    auto* element = new CCompositionElement(nullptr);
    manager->Add(element);
    manager->Update(0.0f);
    auto* queued = new CCompositionElement(nullptr);
    manager->Add(queued);
    // Both the entity the manager already registered and the one still queued for it are taken
    // from the manager, so after the next update it holds none.
    s.AddElement(element);
    s.AddElement(queued);
    manager->Update(0.0f);
    EXPECT_TRUE(manager->GetEntities().empty());
}

TEST_F(CompositionSequenceTest, AnAttachedTopSequenceIsRunByTheManagerAndAHeldOneIsNot)
{
    TarnFramework::CEntity root;
    CCompositionSequence* top = Bellwright::CreateCompositionSequence();
    auto* held = new CCompositionSequence();
    top->AddElement(held);
    held->AttachTo(&root);
    top->AttachTo(&root);
    // Attaching twice still gives a single manager entry; the held sequence, though attached, is
    // run through its holder and not by the manager.
    top->AttachTo(&root);
    manager->Update(0.0f);
    ASSERT_EQ(manager->GetEntities().size(), 1u);
    EXPECT_EQ(manager->GetEntities().front(), top);
    held->Detach();
    // Detach and Destroy, followed by one more update, leave nothing for the fixture to clean up.
    top->Detach();
    top->Destroy();
    manager->Update(0.0f);
}

TEST_F(CompositionSequenceTest, ANestedSequenceThatEndsIsDeletedByItsHolderAfterOneEndAction)
{
    CCompositionSequence& s = Sequence(10.0f);
    auto* inner = new CCompositionSequence();
    inner->SetDuration(0.5f);
    inner->SetEndAction("OnEnd");
    s.AddElement(inner);
    s.Play();
    inner->Play();
    // Steps of 0.2 s pass the inner sequence's 0.5 s duration on the third step, at 0.6 s. Its end
    // action runs once, and the holder then removes and deletes it.
    Run(s, 4, 0.2f);
    EXPECT_EQ(Journal().size(), 1u);
    EXPECT_TRUE(s.GetElements().empty());
}

TEST_F(CompositionSequenceTest, ANestedSequenceIsShownAndHiddenByItsOwnFlagAtTheTopByTheEntitys)
{
    CCompositionSequence& s = Sequence(5.0f);
    auto* inner = new CCompositionSequence();
    s.AddElement(inner);
    inner->GetEffector()->SetLifeTime(1.0f, 2.0f);
    // Placed at the start, time 0 lies before the lifetime window of 1 s to 2 s, so the element
    // counts as hidden.
    inner->GetEffector()->SetToStart();
    EXPECT_FALSE(inner->IsElementVisible()) << "drawn by its holder, which reads the element flag";
    EXPECT_TRUE(inner->IsVisible());

    s.GetEffector()->SetLifeTime(1.0f, 2.0f);
    s.GetEffector()->SetToStart();
    EXPECT_FALSE(s.IsVisible()) << "a top sequence is drawn by the entity manager";
    EXPECT_TRUE(s.IsElementVisible());
}

TEST_F(CompositionSequenceTest, AnEndActionMayReplaceItself)
{
    // The end action sets a new end action while it runs; the next play of 0.6 s then ends through
    // OnEnd.
    RunLua("function Replacing(seq) seq:SetEndAction('OnEnd') TestNote('replaced') end");
    CCompositionSequence& s = Sequence(0.5f);
    s.SetEndAction("Replacing");
    s.SetDestroysOnEnd(false);
    s.Play();
    Run(s, 3, 0.2f);
    s.Play();
    Run(s, 3, 0.2f);
    EXPECT_EQ(Journal(), (Strings{"replaced", "end 0.60"}));
}

TEST_F(CompositionSequenceTest, RewindingMovesEveryElementAndTheTimeline)
{
    CCompositionSequence& s = Sequence(2.0f);
    CCompositionElement* element = Mover(s, "m");
    // Rewinding to the end moves the timeline to the 2 s duration and each element to its last
    // key.
    s.Rewind(true);
    EXPECT_EQ(element->GetX(), 100.0f);
    EXPECT_EQ(s.GetCurrentTime(), 2.0f);
    s.Rewind(0.5f);
    EXPECT_EQ(s.GetCurrentTime(), 0.5f);
    EXPECT_EQ(element->GetEffector()->GetTime(), 0.5f);
    // A time past the duration clamps to 2 s on the timeline.
    s.Rewind(9.0f);
    EXPECT_EQ(s.GetCurrentTime(), 2.0f);
    s.Rewind(false);
    EXPECT_EQ(element->GetX(), 0.0f);
    EXPECT_EQ(s.GetCurrentTime(), 0.0f);
}

TEST_F(CompositionSequenceTest, TheFirstElementIsDrawnOnTopInsideTheClippingRectangle)
{
    CCompositionSequence& s = Sequence(5.0f);
    Square(s, kRed, 40.0f, 40.0f);
    Square(s, kGreen, 50.0f, 50.0f);
    draw = [&] { s.Render(); };
    Frame();
    // The red square covers 40 to 59 and the green one 50 to 69. At (55, 55) they overlap, and the
    // first-added red is drawn on top.
    EXPECT_EQ(Pixel(55, 55), kRed);
    EXPECT_EQ(Pixel(65, 65), kGreen);

    // A clipping width of 60 cuts off everything from x = 60 on, which removes the green at x =
    // 65.
    s.SetClippingRect(0.0f, 0.0f, 60.0f, 240.0f);
    Frame();
    EXPECT_EQ(Pixel(55, 55), kRed);
    EXPECT_EQ(Pixel(65, 65), kBackground);
}

TEST_F(CompositionSequenceTest, TheSequencesOpacityIsHandedDownUnlessTurnedOff)
{
    CCompositionSequence& s = Sequence(5.0f);
    Square(s, kRed, 40.0f, 40.0f);
    draw = [&] { s.Render(); };
    s.SetOpacity(0.5f);
    Frame();
    // Half opacity on full red gives about 0x7F.
    EXPECT_TRUE(gui_test::Near(Pixel(50, 50), 0xFF7F0000)) << std::hex << Pixel(50, 50);
    s.SetConsiderParentOpacity(false);
    // Turning the handing-down off leaves the element's parent opacity at the last value passed to
    // it, so it is reset to 1 here by hand.
    s.GetElements().front()->SetParentOpacity(1.0f);
    Frame();
    EXPECT_EQ(Pixel(50, 50), kRed);
    s.SetOpacity(0.0f);
    Frame();
    EXPECT_EQ(Pixel(50, 50), kRed) << "the elements do not follow it any more";
}

TEST_F(CompositionSequenceTest, ElementsFollowAMovedSequence)
{
    CCompositionSequence& s = Sequence(5.0f);
    CCompositionElement* square = Square(s, kRed, 0.0f, 0.0f);
    // The square, parented to the sequence, sits at the sequence's position: 100 to 119, and later
    // 150 to 169.
    square->SetParentElement(&s);
    s.SetXY(100.0f, 100.0f);
    draw = [&] { s.Render(); };
    Frame();
    EXPECT_EQ(Pixel(110, 110), kRed);
    s.SetXY(150.0f, 100.0f);
    Frame();
    EXPECT_EQ(Pixel(110, 110), kBackground);
    EXPECT_EQ(Pixel(160, 110), kRed);
}

// A cut-scene as a script builds it: a square that slides right with a child hanging below it, a blinking nested
// sequence, a delayed start, a pause, clipping to the left half and an end action in Lua.
TEST_F(CompositionSequenceTest, AScriptedCutScene)
{
    const std::string red = Solid("red.png", 20, 20, kRed);
    const std::string green = Solid("green.png", 20, 20, kGreen);
    // Base X is keyed from 20 at 0 s to 220 at 2 s, so X = 20 + 100t. Base Y is 40, and the child
    // hangs 60 below it once the parent pair resolves.
    RunLua("scene = CreateCompositionSequence()\n"
           "scene:SetDuration(2)\n"
           "scene:SetDestroysOnEnd(false)\n"
           "scene:SetEndAction('OnEnd')\n"
           "scene:SetClippingRect(0, 0, 160, 240)\n"
           "local base = CreateCompositionElement('" +
           red +
           "')\n"
           "base:SetName('base')\n"
           "base:SetY(40)\n"
           "base:GetEffector():SetKey(1, 0, 20)\n"
           "base:GetEffector():SetKey(1, 2, 220)\n"
           "child = CreateCompositionElement('" +
           green +
           "')\n"
           "child:SetName('child')\n"
           "child:SetXY(0, 60)\n"
           "blink = CreateCompositionSequence()\n"
           "blink:SetDuration(0.5)\n"
           "blink:SetCyclic(true)\n"
           "blink:SetEndAction('OnEnd')\n"
           "scene:AddElement(base)\n"
           "scene:AddElement(child)\n"
           "scene:AddElement(blink)\n"
           "scene:RegisterParentInfo('child', 'base')\n"
           "scene:PlayAt(0.5)\n"
           "blink:Play()");
    ASSERT_EQ(Log().find("Lua error"), std::string::npos) << Log();
    auto* scene = gui_test::LuaGlobal<CCompositionSequence*>("scene");
    // The fixture takes ownership of the script-created scene, and the final Lua line drops the
    // script's reference to it.
    sequence.reset(scene);
    draw = [scene] { scene->Render(); };

    // Updated as the entity manager would: not while stopped.
    const auto step = [&](int updates)
    {
        // Updates stop as soon as the scene pauses, so a paused or ended scene does not advance
        // even if more steps are asked for.
        for (int i = 0; i < updates && !scene->IsPaused(); ++i)
            scene->Update(0.25f);
        Frame();
    };
    // The first 0.25 s step falls inside the 0.5 s delay, so base stays at X = 20 and covers 20 to
    // 39.
    step(1);
    EXPECT_EQ(Pixel(30, 50), kRed) << "held at its start during the delay";
    EXPECT_EQ(Pixel(30, 110), kGreen) << "the child hangs below its parent";
    // With the delay, four steps give 0.75 s of timeline, since the second step runs in full once
    // the delay is over: X = 95, covering 95 to 114.
    step(3);
    EXPECT_EQ(Pixel(105, 50), kRed) << "0.75 s in: x = 95";
    EXPECT_EQ(Pixel(105, 110), kGreen);
    EXPECT_EQ(Pixel(30, 50), kBackground);

    RunLua("scene:Pause()");
    // While paused, the step loop makes no updates at all.
    step(4);
    EXPECT_EQ(Pixel(105, 50), kRed) << "paused";
    RunLua("scene:Resume()");
    step(1);
    EXPECT_EQ(Pixel(130, 50), kRed) << "1 s in: x = 120";
    EXPECT_EQ(Pixel(110, 50), kBackground);
    step(1);
    // At 1.25 s base covers 145 to 164, but the clipping rectangle ends at x = 160.
    EXPECT_EQ(Pixel(150, 50), kRed) << "1.25 s in: x = 145";
    EXPECT_EQ(Pixel(162, 50), kBackground) << "clipped at 160";
    EXPECT_EQ(Pixel(162, 110), kBackground);

    // Three more steps reach exactly 2 s, which does not end the scene yet.
    step(3);
    EXPECT_TRUE(Journal().empty());
    // The next step, to 2.25 s, passes the duration; the scene stops, so the remaining steps do
    // nothing.
    step(10);
    EXPECT_EQ(Journal(), Strings{"end 2.25"}) << "once, from the scene, never from the cyclic blink";
    EXPECT_TRUE(scene->IsPaused());
    RunLua("scene = nil");
}

} // namespace
