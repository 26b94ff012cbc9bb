#include "platform/DisplayLoss.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// The path a lost display takes: the last words run once, then the process ends with code 1, and a watchdog ends
// it even when the last words never return, but not while they report progress. The process's end is recorded
// here instead of taken.

namespace
{

struct SEnds
{
    std::mutex lock;
    std::condition_variable changed;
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
    ends.changed.notify_all();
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
        // The watchdog of this test ends before the next test records anything.
        WaitForEnds(m_expectedEnds);
        platform::DisplayLoss::SetLastWords(nullptr);
        platform::ExitWatchdog::SetEnder(nullptr);
        platform::DisplayLoss::ResetForTests();
        SEnds& ends = Ends();
        const std::lock_guard<std::mutex> lock(ends.lock);
        ends.codes.clear();
        ends.threads.clear();
    }

    static bool WaitForEnds(std::size_t count)
    {
        SEnds& ends = Ends();
        std::unique_lock<std::mutex> lock(ends.lock);
        return ends.changed.wait_for(lock, std::chrono::seconds(20), [&] { return ends.codes.size() >= count; });
    }

    static std::vector<int> Codes()
    {
        SEnds& ends = Ends();
        const std::lock_guard<std::mutex> lock(ends.lock);
        return ends.codes;
    }

    std::size_t m_expectedEnds = 0;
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
    m_expectedEnds = 3; // the second report, the end after the last words, the watchdog

    ASSERT_EQ(endsSeenByLastWords.size(), 2u) << "the last words run once";
    EXPECT_TRUE(endsSeenByLastWords[0].empty());
    EXPECT_EQ(endsSeenByLastWords[1], std::vector<int>{1});
    EXPECT_EQ(Codes(), (std::vector<int>{1, 1}));
}

TEST_F(DisplayLossTest, WithoutLastWordsTheProcessEndsWithCodeOne)
{
    platform::DisplayLoss::Handle();
    m_expectedEnds = 2;
    EXPECT_EQ(Codes(), std::vector<int>{1});
}

TEST_F(DisplayLossTest, LastWordsThatHangAreCutOffByTheWatchdog)
{
    std::atomic<bool> endedWhileHanging{false};
    platform::DisplayLoss::SetLastWords([&] { endedWhileHanging = WaitForEnds(1); });
    platform::DisplayLoss::Handle();
    m_expectedEnds = 2;
    EXPECT_TRUE(endedWhileHanging);
    const SEnds& ends = Ends();
    ASSERT_FALSE(ends.threads.empty());
    EXPECT_NE(ends.threads.front(), std::this_thread::get_id()) << "the watchdog's thread ended the process";
    EXPECT_EQ(Codes(), (std::vector<int>{1, 1}));
}

// A save of thousands of players takes longer than the watchdog's grace time; each file written reports progress.
TEST_F(DisplayLossTest, LastWordsThatReportProgressFinishPastTheGraceTime)
{
    constexpr int kSteps = 20;
    constexpr auto kStep = std::chrono::milliseconds(platform::DisplayLoss::kGraceMs / 10);
    std::vector<int> endsWhenDone{-1};
    platform::DisplayLoss::SetLastWords(
        [&]
        {
            for (int step = 0; step < kSteps; ++step)
            {
                std::this_thread::sleep_for(kStep);
                platform::ExitWatchdog::ReportProgress();
            }
            endsWhenDone = Codes();
        });
    platform::DisplayLoss::Handle();
    m_expectedEnds = 2;
    EXPECT_TRUE(endsWhenDone.empty()) << "the watchdog waited for the last words that moved on";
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
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (Codes().empty() && std::chrono::steady_clock::now() < giveUp)
            {
                platform::ExitWatchdog::ReportProgress();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            endedWhileMoving = !Codes().empty();
        });
    platform::DisplayLoss::Handle();
    m_expectedEnds = 2;
    EXPECT_TRUE(endedWhileMoving);
    EXPECT_EQ(Codes(), (std::vector<int>{1, 1}));
}
