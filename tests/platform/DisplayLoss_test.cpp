#include "platform/DisplayLoss.h"

#include "tests/support/CpuTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

// The path a lost display takes: the last words run once, then the process ends with code 1, and a watchdog ends
// it even when the last words never return, but not while they report progress or wait for a slow disk. The
// watchdog counts the CPU time of the thread that runs the last words. The process's end is recorded here instead
// of taken.

namespace
{

struct SEnds
{
    std::mutex lock;
    std::vector<int> codes;
    std::vector<std::thread::id> threads;
};

SEnds& Ends()
{
    static SEnds* ends = new SEnds(); // watchdogs of a test may still fire while the program ends
    return *ends;
}

void RecordEnd(int exitCode)
{
    SEnds& ends = Ends();
    const std::lock_guard<std::mutex> lock(ends.lock);
    ends.codes.push_back(exitCode);
    ends.threads.push_back(std::this_thread::get_id());
}

class DisplayLossTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::ExitWatchdog::SetEnder(&RecordEnd);
        platform::DisplayLoss::ResetForTests();
    }

    void TearDown() override
    {
        // Stopped before the next test records anything; the thread idles meanwhile, so the watchdog never ends it.
        platform::DisplayLoss::ResetForTests();
        platform::DisplayLoss::SetLastWords(nullptr);
        platform::ExitWatchdog::SetEnder(nullptr);
        SEnds& ends = Ends();
        const std::lock_guard<std::mutex> lock(ends.lock);
        ends.codes.clear();
        ends.threads.clear();
    }

    static std::vector<int> Codes()
    {
        SEnds& ends = Ends();
        const std::lock_guard<std::mutex> lock(ends.lock);
        return ends.codes;
    }

    static bool Ended() { return !Codes().empty(); }

    //! A hang that keeps the thread busy, the only kind the watchdog ends; true when an end came.
    static bool HangUntilEnded()
    {
        testing_support::RunBusy(std::chrono::seconds(20), &Ended);
        return Ended();
    }
};

} // namespace

TEST_F(DisplayLossTest, TheLastWordsRunOnceBeforeTheProcessEnds)
{
    std::vector<std::vector<int>> endsSeenByLastWords;
    platform::DisplayLoss::SetLastWords(
        [&]
        {
            endsSeenByLastWords.push_back(Codes());
            // Touching the display again while the process ends reports the loss a second time: it ends at once.
            platform::DisplayLoss::Handle();
            endsSeenByLastWords.push_back(Codes());
        });
    platform::DisplayLoss::Handle();

    ASSERT_EQ(endsSeenByLastWords.size(), 2u) << "the last words run once";
    EXPECT_TRUE(endsSeenByLastWords[0].empty());
    EXPECT_EQ(endsSeenByLastWords[1], std::vector<int>{1});
    EXPECT_EQ(Codes(), (std::vector<int>{1, 1}));
}

TEST_F(DisplayLossTest, WithoutLastWordsTheProcessEndsWithCodeOne)
{
    platform::DisplayLoss::Handle();
    EXPECT_EQ(Codes(), std::vector<int>{1});
}

TEST_F(DisplayLossTest, LastWordsThatHangAreCutOffByTheWatchdog)
{
    std::atomic<bool> endedWhileHanging{false};
    platform::DisplayLoss::SetLastWords([&] { endedWhileHanging = HangUntilEnded(); });
    platform::DisplayLoss::Handle();
    EXPECT_TRUE(endedWhileHanging);
    const SEnds& ends = Ends();
    ASSERT_FALSE(ends.threads.empty());
    EXPECT_NE(ends.threads.front(), std::this_thread::get_id()) << "the watchdog's thread ended the process";
    EXPECT_EQ(Codes(), (std::vector<int>{1, 1}));
}

// A save of thousands of players runs longer than the watchdog's grace time; each file written reports progress.
TEST_F(DisplayLossTest, LastWordsThatReportProgressFinishPastTheGraceTime)
{
    constexpr auto kGrace = std::chrono::milliseconds(platform::DisplayLoss::kGraceMs);
    std::vector<int> endsWhenDone{-1};
    platform::DisplayLoss::SetLastWords(
        [&]
        {
            testing_support::RunBusy(2 * kGrace, &Ended, kGrace / 10);
            endsWhenDone = Codes();
        });
    platform::DisplayLoss::Handle();
    EXPECT_TRUE(endsWhenDone.empty()) << "the watchdog waited for the last words that moved on";
    EXPECT_EQ(Codes().size(), 1u);
}

// A file that takes longer than both of the watchdog's times to reach a slow disk: the thread waits in the kernel
// meanwhile, and the last words finish.
TEST_F(DisplayLossTest, LastWordsThatWaitForASlowDiskFinish)
{
    platform::DisplayLoss::SetTimesForTests(200, 400);
    std::vector<int> endsWhenDone{-1};
    platform::DisplayLoss::SetLastWords(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            endsWhenDone = Codes();
        });
    platform::DisplayLoss::Handle();
    EXPECT_TRUE(endsWhenDone.empty()) << "the watchdog waited for the last words that waited for the disk";
    EXPECT_EQ(Codes().size(), 1u);
}

// Last words that keep reporting progress but never end (a save in a loop) are cut off all the same.
TEST_F(DisplayLossTest, LastWordsThatNeverEndAreCutOffAtTheLatestTime)
{
    platform::DisplayLoss::SetTimesForTests(platform::DisplayLoss::kGraceMs, 300);
    std::atomic<bool> endedWhileMoving{false};
    platform::DisplayLoss::SetLastWords(
        [&]
        {
            testing_support::RunBusy(std::chrono::seconds(20), &Ended, std::chrono::milliseconds(10));
            endedWhileMoving = Ended();
        });
    platform::DisplayLoss::Handle();
    EXPECT_TRUE(endedWhileMoving);
    EXPECT_EQ(Codes(), (std::vector<int>{1, 1}));
}
