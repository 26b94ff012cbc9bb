/*
 * Tests CRunLoop running on a fake engine platform. A RecordingDelegate writes each start, frame,
 * event and stop into the fixture's journal, and the render hook adds "render" for each frame that
 * is drawn. Together these show the order of callbacks, including with nested loops. Fake input is
 * pushed from inside frames, and stops are requested from frame callbacks or render hooks. A
 * further test checks how engine input events map to framework event types.
 */
#include "framework/bellwright/CRunLoop.h"

#include "framework/bellwright/CInputEvent.h"
#include "framework/bellwright/CPointer.h"
#include "framework/bellwright/CRunLoopDelegate.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/support/SharedTestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Bellwright::CInputEvent;
using Bellwright::CPointer;
using Bellwright::CRunLoop;
using engine_test::CurrentHooks;

namespace
{

//! Records every notification as "<name>.<what>" and runs onFrame in each frame.
class RecordingDelegate : public Bellwright::CRunLoopDelegate
{
public:
    // The journal is not owned and must outlive the delegate.
    RecordingDelegate(std::vector<std::string>* journal, const std::string& name) : m_journal(journal), m_name(name) {}

    void RunLoopWillStart(CRunLoop*) override { m_journal->push_back(m_name + ".start"); }
    void RunLoopDidStop(CRunLoop*) override { m_journal->push_back(m_name + ".stop"); }
    // onFrame receives the index before it is incremented, so the first frame is 0.
    void RunLoopFrame(CRunLoop* loop, float) override
    {
        m_journal->push_back(m_name + ".frame" + std::to_string(frames));
        if (onFrame)
            onFrame(loop, frames);
        ++frames;
    }
    void RunLoopDidReceiveEvent(CRunLoop*, CInputEvent* event) override
    {
        // Adds the numeric framework type, for example "loop.event7".
        m_journal->push_back(m_name + ".event" + std::to_string(event->GetType()));
    }

    std::function<void(CRunLoop*, int)> onFrame;
    int frames = 0;

private:
    std::vector<std::string>* m_journal;
    std::string m_name;
};

class CRunLoopTest : public engine_test::EngineTest
{
protected:
    void SetUp() override
    {
        // The engine is one per process: these tests start it on their own fake platform.
        testing_support::ReleaseSharedTestEngine();
        EngineTest::SetUp();
        Initiate();
        // Each drawn frame appears as "render" in the journal, between delegate frames.
        CurrentHooks().render = [this]
        {
            journal.push_back("render");
            return false;
        };
    }

    std::vector<std::string> journal;
};

// The key pushed in frame 0 is delivered after frame 1's callback. The move pushed in frame 1 is
// never recorded, because the stop requested in the same frame ends the loop first.
TEST_F(CRunLoopTest, StopRequestedInAFrameEndsTheLoopAtTheNextFrame)
{
    CPointer<CRunLoop> loop(new CRunLoop());
    RecordingDelegate delegate(&journal, "loop");
    loop->SetDelegate(&delegate);
    delegate.onFrame = [this](CRunLoop* running, int frame)
    {
        EXPECT_EQ(CRunLoop::GetCurrent(), running);
        // While running, the loop holds one reference on itself in addition to the test's
        // CPointer, and it drops that reference once it stops, which brings the count back to 1.
        EXPECT_EQ(running->GetRefCount(), 2) << "the running loop holds itself";
        EXPECT_TRUE(running->IsRunning());
        if (frame == 0)
            fake.PushKeyDown('A', 'a');
        if (frame == 1)
        {
            fake.PushMouseMove(5, 5);
            running->RequestStop();
        }
    };
    loop->Run();

    // Events reach the loop in the frame after the one that queued them; the stop comes before the last move.
    const std::vector<std::string> expected = {"loop.start",  "loop.frame0", "render",   "loop.frame1",
                                               "loop.event7", "render",      "loop.stop"};
    EXPECT_EQ(journal, expected);
    EXPECT_FALSE(loop->IsRunning());
    EXPECT_EQ(CRunLoop::GetCurrent(), nullptr);
    EXPECT_EQ(loop->GetRefCount(), 1);
}

// The inner loop runs inside the outer loop's frame 0 and gets its own frames 0 and 1, each
// followed by a render, then stops. Only after that does the outer frame 0 render, followed by
// outer frame 1. Once inner->Run returns, GetCurrent is the outer loop again.
TEST_F(CRunLoopTest, NestedLoopGetsEveryFrameUntilItStops)
{
    CPointer<CRunLoop> outer(new CRunLoop());
    CPointer<CRunLoop> inner(new CRunLoop());
    RecordingDelegate outerDelegate(&journal, "outer");
    RecordingDelegate innerDelegate(&journal, "inner");
    outer->SetDelegate(&outerDelegate);
    inner->SetDelegate(&innerDelegate);
    innerDelegate.onFrame = [](CRunLoop* loop, int frame)
    {
        if (frame == 1)
            loop->RequestStop();
    };
    outerDelegate.onFrame = [&](CRunLoop* loop, int frame)
    {
        if (frame == 0)
        {
            inner->Run();
            EXPECT_EQ(CRunLoop::GetCurrent(), outer.Get());
        }
        if (frame == 1)
            loop->RequestStop();
    };
    outer->Run();

    EXPECT_EQ(journal, (std::vector<std::string>{"outer.start", "outer.frame0", "inner.start", "inner.frame0", "render",
                                                 "inner.frame1", "render", "inner.stop", "render", "outer.frame1",
                                                 "render", "outer.stop"}));
}

// With no delegate, the queued key is still taken off the queue before the first frame is drawn. A
// stop requested in the second render ends the loop after exactly two frames.
TEST_F(CRunLoopTest, LoopWithoutDelegateDrainsTheQueueAndStops)
{
    CPointer<CRunLoop> loop(new CRunLoop());
    fake.PushKeyDown('A', 'a');
    int frames = 0;
    CurrentHooks().render = [&]
    {
        // The queue is empty again by the time the frame is drawn.
        oakInputEvent event;
        EXPECT_FALSE(oak->Input_GetEvent(&event));
        if (++frames == 2)
            loop->RequestStop();
        return false;
    };
    loop->Run();
    EXPECT_EQ(frames, 2);
    EXPECT_FALSE(loop->IsRunning());
}

// A close event pushed in frame 0, together with an exit hook that returns true, ends the engine
// loop without RequestStop. The loop must still leave the current-loop stack and report its stop.
TEST_F(CRunLoopTest, LoopLeavesTheStackWhenTheEngineLoopEndsOnItsOwn)
{
    CPointer<CRunLoop> loop(new CRunLoop());
    RecordingDelegate delegate(&journal, "loop");
    loop->SetDelegate(&delegate);
    delegate.onFrame = [this](CRunLoop*, int frame)
    {
        if (frame == 0)
            fake.PushClose();
    };
    CurrentHooks().exit = [] { return true; };
    oak->System_SetState(OAK_EXITFUNC, &engine_test::ExitHook);
    loop->Run();
    EXPECT_EQ(CRunLoop::GetCurrent(), nullptr);
    EXPECT_FALSE(loop->IsRunning());
    EXPECT_EQ(journal.back(), "loop.stop");
}

TEST(CInputEventTest, EngineEventsBecomeFrameworkTypes)
{
    struct Case
    {
        int engineType;
        int key;
        int frameworkType;
    };
    // The middle button and unknown engine types such as 0 and 99 map to kNone.
    const Case cases[] = {
        {INPUT_KEYDOWN, 'A', CInputEvent::kKeyDown},
        {INPUT_KEYUP, 'A', CInputEvent::kKeyUp},
        {INPUT_MBUTTONDOWN, OAKK_LBUTTON, CInputEvent::kMouseDown},
        {INPUT_MBUTTONDOWN, OAKK_RBUTTON, CInputEvent::kRightMouseDown},
        {INPUT_MBUTTONDOWN, OAKK_MBUTTON, CInputEvent::kNone},
        {INPUT_MBUTTONUP, OAKK_LBUTTON, CInputEvent::kMouseUp},
        {INPUT_MBUTTONUP, OAKK_RBUTTON, CInputEvent::kRightMouseUp},
        {INPUT_MBUTTONUP, OAKK_MBUTTON, CInputEvent::kNone},
        {INPUT_MOUSEMOVE, 0, CInputEvent::kMouseMove},
        {INPUT_MOUSEWHEEL, 0, CInputEvent::kScrollWheel},
        {0, 0, CInputEvent::kNone},
        {99, 0, CInputEvent::kNone},
    };
    for (const Case& c : cases)
    {
        // The fields are, in order, type, key, flags, character, wheel, x and y. Position and
        // wheel must be copied whatever the type maps to.
        oakInputEvent engineEvent{c.engineType, c.key, OAKINP_SHIFT, 'a', -2, 12.5f, 7.25f};
        const CInputEvent event(engineEvent);
        EXPECT_EQ(event.GetType(), c.frameworkType) << "engine type " << c.engineType << " key " << c.key;
        EXPECT_EQ(event.GetX(), 12.5f);
        EXPECT_EQ(event.GetY(), 7.25f);
        EXPECT_EQ(event.GetWheel(), -2);
    }
}

} // namespace
