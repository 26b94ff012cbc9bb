#include "platform/ExitWatchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

// After a close request the process ends once its way out stops moving, and only then: a slow exit that keeps
// reporting progress finishes. The end is recorded here instead of taken.

namespace
{

using Clock = std::chrono::steady_clock;

std::atomic<int> g_ends{0};
std::atomic<Clock::rep> g_endedAt{0};

void RecordEnd(int exitCode)
{
    EXPECT_EQ(exitCode, platform::ExitWatchdog::kExitCode);
    g_endedAt = Clock::now().time_since_epoch().count();
    ++g_ends;
}

class ExitWatchdogTest : public ::testing::Test
{
protected:
    void SetUp() override { platform::ExitWatchdog::SetEnder(&RecordEnd); }

    void TearDown() override
    {
        platform::ExitWatchdog::StopForTests();
        platform::ExitWatchdog::SetEnder(nullptr);
    }
};

TEST_F(ExitWatchdogTest, ARequestEndsTheProcessOnceTheWayOutStopsMovingButNotBefore)
{
    constexpr auto kGrace = std::chrono::milliseconds(platform::ExitWatchdog::kCloseGraceMs);
    platform::ExitWatchdog::NoteCloseRequest();
    std::this_thread::sleep_for(kGrace + std::chrono::seconds(1));
    EXPECT_EQ(g_ends, 0) << "close requests are watched only once the program asks for it";

    platform::ExitWatchdog::WatchCloseRequests();
    ::testing::internal::CaptureStderr();
    platform::ExitWatchdog::NoteCloseRequest();
    const Clock::time_point movingUntil = Clock::now() + 2 * kGrace;
    while (Clock::now() < movingUntil)
    {
        platform::ExitWatchdog::ReportProgress();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(g_ends, 0) << "a way out that keeps moving is never cut off";
    // More requests are no progress.
    const Clock::time_point stopped = Clock::now();
    while (g_ends == 0 && Clock::now() < stopped + 3 * kGrace)
    {
        platform::ExitWatchdog::NoteCloseRequest();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(g_ends, 1);
    const auto waited = Clock::time_point(Clock::duration(g_endedAt.load())) - stopped;
    EXPECT_GE(waited, kGrace - std::chrono::milliseconds(200));
    EXPECT_LT(waited, kGrace + std::chrono::seconds(2));
    EXPECT_NE(said.find("The game did not finish closing in time after a close request: it is ended with exit code 1."),
              std::string::npos)
        << said;
}

} // namespace
