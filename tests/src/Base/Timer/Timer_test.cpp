/*
 * Checks the timer's frame-by-frame behaviour through a table of cases, each replayed over eight
 * fixed-length frames by TimerRun. A case's setup adds actions and may schedule code before chosen
 * frames. Run then writes which frame each callback ran in to the journal and records the list's
 * length after every frame, and both are compared with the case's expectations. Separate tests
 * cover destroying the timer while it still holds actions, a callback that throws, and an action's
 * accessors.
 */
#include "src/Base/Timer/Timer.h"

#include "src/Base/Timer/IAction.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

//! A timer driven as its owners drive it: one Update per frame of kStep seconds unless paused. Callbacks write
//! "<frame><tag>" to the journal; Before runs code at the start of a frame.
class TimerRun
{
public:
    // A quarter second keeps the worked delays exact in float: 0.5 s is two frames and 0.75 s
    // three.
    static constexpr float kStep = 0.25f;

    // The lambda captures this and reads m_frame only when it is called, so the entry carries the
    // frame in which the timer ran it, not the frame in which the case was set up. The TimerRun
    // must outlive the timer's use of the lambda.
    std::function<void()> Note(const std::string& tag)
    {
        return [this, tag] { journal.push_back(std::to_string(m_frame) + tag); };
    }
    // Also records the dt the timer passed, so a step of 0.25 from frame 1 with tag "t" writes
    // "1t0.25".
    std::function<void(float)> NoteStep(const std::string& tag)
    {
        return [this, tag](float dt)
        {
            std::ostringstream entry;
            entry << m_frame << tag << dt;
            journal.push_back(entry.str());
        };
    }
    // One action per frame; a second call for the same frame replaces the first.
    void Before(int frame, std::function<void()> action) { m_before[frame] = std::move(action); }

    //! The list's length after each frame, one digit per frame.
    std::string Run(int frames)
    {
        std::string sizes;
        // m_frame is the loop counter itself, so Note and NoteStep see the current frame during
        // both Before and Update.
        for (m_frame = 0; m_frame < frames; ++m_frame)
        {
            // Runs before the frame's Update so that a cancel or a pause scheduled for frame n
            // already counts in frame n.
            if (m_before.count(m_frame))
                m_before[m_frame]();
            // Pausing is handled here by skipping Update, so a paused frame consumes no time from
            // any action.
            if (!timer.m_paused)
                timer.Update(kStep);
            // Assumes the list never holds ten or more actions, since each frame adds only one
            // character.
            sizes += std::to_string(timer.GetActions().size());
        }
        return sizes;
    }

    Timer timer;
    std::vector<std::string> journal;
    // Cases that cancel from a Before or a callback reach the action through this member because
    // the lambdas capture only the run.
    std::shared_ptr<IAction> held; //!< an action a case keeps to cancel

private:
    int m_frame = 0;
    std::map<int, std::function<void()>> m_before;
};

struct TimerCase
{
    const char* name;
    // Called once on a fresh TimerRun before Run(8).
    std::function<void(TimerRun&)> setup;
    std::vector<std::string> calls; //!< the journal after eight frames
    const char* sizes;              //!< the list's length after each frame
};

// Cases with a delay of 0.5 s call in frame 2: frames 0 and 1 each take 0.25 s off, and frame 2 is
// the first update that finds nothing left. The action then leaves the list in frame 3, which is
// why the sizes end in "1110...".
const TimerCase kCases[] = {
    {"delay 0 calls once in the first update and leaves in the next",
     [](TimerRun& r) { r.timer.Add(r.Note("a"), 0.0f, "a"); },
     {"0a"},
     "10000000"},
    {"a delay calls in the first update that finds it used up",
     [](TimerRun& r) { r.timer.Add(r.Note("a"), 0.5f, "a"); },
     {"2a"},
     "11100000"},
    {"a delay that crosses zero calls in the update after",
     [](TimerRun& r) { r.timer.Add(r.Note("a"), 0.3f, "a"); },
     {"2a"},
     "11100000"},
    {"a run of 0.5 s calls on every frame until remaining is below zero",
     [](TimerRun& r) { r.timer.Add(r.Note("a"), 0.0f, "a", false, 0.0f, 0.5f); },
     {"0a", "1a", "2a"},
     "11100000"},
    {"an endless run calls on every frame",
     [](TimerRun& r) { r.timer.Add(r.Note("a"), 0.0f, "a", false, 0.0f, IAction::kEndless); },
     {"0a", "1a", "2a", "3a", "4a", "5a", "6a", "7a"},
     "11111111"},
    {"another negative remaining ends without a call",
     [](TimerRun& r) { r.timer.Add(r.Note("a"), 0.0f, "a", false, 0.0f, -2.0f); },
     {},
     "00000000"},
    {"a repeating action waits its interval, which ends when it reaches zero",
     [](TimerRun& r) { r.timer.Add(r.Note("a"), 0.0f, "a", true, 0.5f); },
     {"0a", "4a"},
     "11111111"},
    {"a repeating action without an interval runs every other frame",
     [](TimerRun& r) { r.timer.Add(r.Note("a"), 0.0f, "a", true, 0.0f); },
     {"0a", "2a", "4a", "6a"},
     "11111111"},
    {"a repeating action starts after its delay",
     [](TimerRun& r) { r.timer.Add(r.Note("a"), 0.5f, "a", true, 0.25f); },
     {"2a", "5a"},
     "11111111"},
    {"a time-dependent action gets the frame step while its duration runs",
     [](TimerRun& r) { r.timer.Add(r.NoteStep("t"), 0.5f, 0.0f, "t"); },
     {"0t0.25", "1t0.25", "2t0.25"},
     "11100000"},
    {"an endless time-dependent action ends with its duration",
     [](TimerRun& r) { r.timer.Add(r.NoteStep("t"), 0.5f, 0.25f, "t", false, 0.0f, IAction::kEndless); },
     {"1t0.25", "2t0.25", "3t0.25"},
     "11110000"},
    {"a cancelled pending action never runs; a second cancel changes nothing",
     [](TimerRun& r)
     {
         // Both actions wait 0.5 s, so frame 0 ends with two entries ("2"). Cancelling before
         // frame 1 drops a, and b is called in frame 2 and gone after frame 3.
         r.held = r.timer.Add(r.Note("a"), 0.5f, "a");
         r.timer.Add(r.Note("b"), 0.5f, "b");
         r.Before(1, [&r] { r.held->Cancel(); });
         r.Before(2, [&r] { r.held->Cancel(); });
     },
     {"2b"},
     "21100000"},
    {"cancelling an action that has ended changes nothing",
     [](TimerRun& r)
     {
         // a runs and leaves in frame 0 or 1, so the cancel before frame 2 finds it already off
         // the list. b's 0.75 s delay still gives a call in frame 3.
         r.held = r.timer.Add(r.Note("a"), 0.0f, "a");
         r.timer.Add(r.Note("b"), 0.75f, "b");
         r.Before(2, [&r] { r.held->Cancel(); });
     },
     {"0a", "3b"},
     "21110000"},
    {"an action cancelled by an earlier one's callback still gets this pass",
     [](TimerRun& r)
     {
         // The first callback cancels b, which was added after it, in the same pass; the journal
         // still shows b running in frame 0.
         r.timer.Add(
             [&r]
             {
                 r.Note("a")();
                 r.held->Cancel();
             },
             0.0f, "a");
         r.held = r.timer.Add(r.Note("b"), 0.0f, "b");
     },
     {"0a", "0b"},
     "10000000"},
    {"an action may cancel itself from its callback",
     [](TimerRun& r)
     {
         // The journal holds three entries after the third call, so the action cancels itself in
         // frame 2 and the list is empty from frame 2 on.
         r.held = r.timer.Add(
             [&r]
             {
                 r.Note("a")();
                 if (r.journal.size() == 3)
                     r.held->Cancel();
             },
             0.0f, "a", false, 0.0f, IAction::kEndless);
     },
     {"0a", "1a", "2a"},
     "11000000"},
    {"an action added from a callback is first updated in the next pass",
     [](TimerRun& r)
     {
         // The added c is already counted after frame 0 (size 2) but is not called until frame 1.
         r.timer.Add(
             [&r]
             {
                 r.Note("a")();
                 r.timer.Add(r.Note("c"), 0.0f, "c");
             },
             0.0f, "a");
     },
     {"0a", "1c"},
     "21000000"},
    {"a clear from a callback empties the list; later actions still get this pass",
     [](TimerRun& r)
     {
         // c has a 0.25 s delay and would run later, but the clear removes it, so only a and b
         // ever run and every size is 0.
         r.timer.Add(
             [&r]
             {
                 r.Note("a")();
                 r.timer.Clear();
             },
             0.0f, "a");
         r.timer.Add(r.Note("b"), 0.0f, "b");
         r.timer.Add(r.Note("c"), 0.25f, "c");
     },
     {"0a", "0b"},
     "00000000"},
    {"a paused timer stands still and continues where it stood",
     [](TimerRun& r)
     {
         // Frame 0 takes 0.25 s off. Frames 1 to 3 are skipped, frame 4 takes the rest, and the
         // call comes in frame 5, two frames later than without the pause.
         r.timer.Add(r.Note("a"), 0.5f, "a");
         r.Before(1, [&r] { r.timer.m_paused = true; });
         r.Before(4, [&r] { r.timer.m_paused = false; });
     },
     {"5a"},
     "11111100"},
    {"pausing during a repeat's interval stretches it",
     [](TimerRun& r)
     {
         // Called in frame 0. The interval then counts only over frames that Run updates, so
         // frames 2 and 3 add nothing and the next call falls in frame 5.
         r.timer.Add(r.Note("a"), 0.0f, "a", true, 0.25f);
         r.Before(2, [&r] { r.timer.m_paused = true; });
         r.Before(4, [&r] { r.timer.m_paused = false; });
     },
     {"0a", "5a"},
     "11111111"},
};

class TimerTable : public ::testing::TestWithParam<TimerCase>
{
};

// Eight frames is enough for every finite case to call, end and leave the list.
TEST_P(TimerTable, CallsAndDetachesFrameByFrame)
{
    TimerRun run;
    GetParam().setup(run);
    const std::string sizes = run.Run(8);
    EXPECT_EQ(run.journal, GetParam().calls);
    EXPECT_EQ(sizes, GetParam().sizes);
}

// gtest accepts only letters, digits and underscores in test names, so each other character of the
// description becomes '_'.
INSTANTIATE_TEST_SUITE_P(Timer, TimerTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TimerCase>& testCase)
                         {
                             std::string name;
                             for (const char* c = testCase.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(Timer, DestroyingTheTimerCancelsItsActionsWithoutRunningThem)
{
    int calls = 0;
    std::shared_ptr<IAction> held;
    {
        Timer timer;
        held = timer.Add([&calls] { ++calls; }, 0.0f, "pending");
        timer.Add([&calls] { ++calls; }, 1.0f, "later");
    }
    // A count of 1 shows that the destroyed timer released its reference and that only the local
    // copy remains.
    EXPECT_EQ(held.use_count(), 1) << "only the caller holds it now";
    held->Cancel();
    held->Update(0.1f);
    held->Update(0.1f);
    EXPECT_EQ(calls, 1) << "a held action still ticks when its holder updates it, but detaches nothing";
}

TEST(Timer, ACallbackThatThrowsLeavesThePassAndTheTimerWorksOn)
{
    Timer timer;
    std::vector<std::string> calls;
    timer.Add([] { throw std::runtime_error("boom"); }, 0.0f, "thrower");
    timer.Add([&calls] { calls.push_back("after"); }, 0.0f, "after");
    // The first callback throws from inside Update, so the second never runs in that pass.
    EXPECT_THROW(timer.Update(0.1f), std::runtime_error);
    EXPECT_TRUE(calls.empty()) << "the rest of the pass is skipped";
    timer.Update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
    EXPECT_EQ(timer.GetActions().size(), 1u) << "the thrower has ended; the other detaches in the next pass";
}

TEST(Timer, AccessorsOfAnAction)
{
    Timer timer;
    // The arguments are a callback, a delay of 2 s, a name, repeat on, an interval of 0.5 s and
    // 0.25 s remaining.
    std::shared_ptr<IAction> action = timer.Add([] {}, 2.0f, "label", true, 0.5f, 0.25f);
    EXPECT_EQ(action->GetName(), "label");
    EXPECT_EQ(action->GetDelay(), 2.0f);
    EXPECT_TRUE(action->IsRepeat());
    EXPECT_EQ(action->GetRemaining(), 0.25f);
    action->SetInterval(1.5f);
    EXPECT_EQ(action->GetInterval(), 1.5f);
    // Zeroing the delay lets the single update reach the remaining time: 0.25 - 0.5 gives -0.25.
    action->SetDelay(0.0f);
    timer.Update(0.5f);
    EXPECT_EQ(action->GetRemaining(), -0.25f);
}

} // namespace
