#include "platform/ExitWatchdog.h"

#include "tests/support/CpuTime.h"
#include "tests/support/FailingSystemCall.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

// After a close request the process ends once its way out keeps busy without moving on, and only then: a way out
// that keeps reporting progress, or that waits off the CPU (a slow disk, a stopped process), finishes. The time
// counted is the CPU time of the thread that runs the way out. The end is recorded here instead of taken, except
// in the child processes that stand for a whole game.

namespace
{

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::atomic<int> g_ends{0};
std::atomic<clockid_t> g_wayOutClock{CLOCK_MONOTONIC};
std::atomic<std::int64_t> g_wayOutCpuAtEnd{0}; // nanoseconds

void RecordEnd(int exitCode)
{
    EXPECT_EQ(exitCode, platform::ExitWatchdog::kExitCode);
    g_wayOutCpuAtEnd = testing_support::ReadClock(g_wayOutClock.load());
    ++g_ends;
}

bool Ended()
{
    return g_ends != 0;
}

//! Keeps this thread busy for the CPU time given, or until an end was recorded; with a step, reports progress
//! after each.
void RunBusy(milliseconds cpuTime, milliseconds progressStep = milliseconds(0))
{
    testing_support::RunBusy(cpuTime, &Ended, progressStep);
}

//! The CPU time this thread ran from the given reading until the recorded end.
milliseconds RanUntilTheEnd(std::int64_t from)
{
    return milliseconds((g_wayOutCpuAtEnd.load() - from) / 1000000);
}

class ExitWatchdogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_ends = 0;
        g_wayOutClock = testing_support::ThisThreadCpuClock();
        platform::ExitWatchdog::SetEnder(&RecordEnd);
    }

    void TearDown() override
    {
        platform::ExitWatchdog::StopForTests();
        platform::ExitWatchdog::SetEnder(nullptr);
    }
};

TEST_F(ExitWatchdogTest, ARequestEndsTheProcessOnceTheWayOutKeepsBusyWithoutMovingOnButNotBefore)
{
    constexpr milliseconds kGrace(platform::ExitWatchdog::kCloseGraceMs);
    platform::ExitWatchdog::NoteCloseRequest();
    RunBusy(kGrace + milliseconds(500));
    EXPECT_EQ(g_ends, 0) << "close requests are watched only once the program asks for it";

    std::string whyNot;
    ASSERT_TRUE(platform::ExitWatchdog::WatchCloseRequests(whyNot)) << whyNot;
    ::testing::internal::CaptureStderr();
    platform::ExitWatchdog::NoteCloseRequest();
    RunBusy(kGrace + milliseconds(1000), milliseconds(100));
    EXPECT_EQ(g_ends, 0) << "a way out that keeps moving is never cut off";
    // More requests are no progress.
    platform::ExitWatchdog::ReportProgress();
    const std::int64_t lastProgress = testing_support::ReadClock(g_wayOutClock.load());
    const Clock::time_point giveUp = Clock::now() + 6 * kGrace;
    while (g_ends == 0 && Clock::now() < giveUp)
    {
        platform::ExitWatchdog::NoteCloseRequest();
        RunBusy(milliseconds(20));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(g_ends, 1);
    EXPECT_GE(RanUntilTheEnd(lastProgress), kGrace);
    EXPECT_LT(RanUntilTheEnd(lastProgress), kGrace + milliseconds(1000));
    EXPECT_NE(said.find("The game did not finish closing in time after a close request: it is ended with exit code 1."),
              std::string::npos)
        << said;
}

// A slow disk, a program the way out waits for, a nap: the thread waits in the kernel, longer than the grace, and
// the way out still finishes. A loop after the wait is ended as soon as its own time runs out.
TEST_F(ExitWatchdogTest, AWayOutThatWaitsOffTheCpuIsNeverCutOff)
{
    constexpr milliseconds kGrace(300);
    constexpr auto kWait = 4 * kGrace;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const std::function<void()> waits[] = {
        [&] { std::this_thread::sleep_for(kWait); },
        // A read that the disk answers late.
        [&]
        {
            std::thread disk(
                [&]
                {
                    std::this_thread::sleep_for(kWait);
                    EXPECT_EQ(::write(pipeEnds[1], "x", 1), 1);
                });
            char byte = 0;
            EXPECT_EQ(::read(pipeEnds[0], &byte, 1), 1);
            disk.join();
        },
        // A write that waits until the disk takes it.
        [&]
        {
            const int size = ::fcntl(pipeEnds[1], F_GETPIPE_SZ);
            const std::string full(static_cast<std::size_t>(size), 'x');
            std::thread disk(
                [&]
                {
                    std::this_thread::sleep_for(kWait);
                    std::string taken(full.size() + 1, '\0');
                    std::size_t got = 0;
                    while (got < taken.size())
                    {
                        const ssize_t n = ::read(pipeEnds[0], &taken[got], taken.size() - got);
                        if (n <= 0)
                            break;
                        got += static_cast<std::size_t>(n);
                    }
                });
            EXPECT_EQ(::write(pipeEnds[1], full.data(), full.size()), static_cast<ssize_t>(full.size()));
            EXPECT_EQ(::write(pipeEnds[1], "x", 1), 1);
            disk.join();
        },
        // A program started and waited for.
        [&]
        {
            const pid_t child = ::fork();
            if (child == 0)
            {
                ::usleep(static_cast<useconds_t>(kWait.count() * 1000));
                ::_exit(0);
            }
            int status = 0;
            EXPECT_EQ(::waitpid(child, &status, 0), child);
        },
    };
    platform::ExitWatchdog::Watch(static_cast<int>(kGrace.count()), 0, "a test's request");
    for (const std::function<void()>& wait : waits)
        wait();
    EXPECT_EQ(g_ends, 0);

    const std::int64_t busyFrom = testing_support::ReadClock(g_wayOutClock.load());
    RunBusy(milliseconds(20000));
    ASSERT_EQ(g_ends, 1) << "a loop ends";
    EXPECT_LT(RanUntilTheEnd(busyFrom), kGrace + milliseconds(500));
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

// A debugger, a terminal's job control or a cgroup freezer stops the process right after the request, for longer
// than the grace. The way out, with its own time barely begun, finishes after the process goes on. The process is
// a child that ends itself as the game would, with the real ender.
TEST_F(ExitWatchdogTest, AProcessStoppedDuringItsWayOutFinishesOnceItGoesOn)
{
    constexpr milliseconds kGrace(500);
    constexpr int kFinished = 0;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        platform::ExitWatchdog::SetEnder(nullptr);
        platform::ExitWatchdog::Watch(static_cast<int>(kGrace.count()), 0, "a test's request");
        // Busy before it says ready, so the watch counts already when the stop lands: counted in wall time, the
        // stop would use up the grace.
        RunBusy(kGrace / 5);
        static_cast<void>(::write(ready[1], "x", 1));
        // Work of half the grace that reports no progress: the wall time the stop takes comes on top of it.
        RunBusy(kGrace / 2);
        ::_exit(kFinished);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGSTOP);
    std::this_thread::sleep_for(4 * kGrace);
    ::kill(child, SIGCONT);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kFinished);
}

// The watchdog's thread started by the parent does not exist in a forked child, which starts its own; a thread
// that cannot start (a limit on threads) leaves the child running unwatched, told why.
TEST_F(ExitWatchdogTest, EachProcessStartsItsOwnThreadAndGoesOnWithoutOneThatCannotStart)
{
    std::string whyNot;
    ASSERT_TRUE(platform::ExitWatchdog::WatchCloseRequests(whyNot)) << whyNot;
    // The parent's thread watches once before any fork: a thread forked away in the middle of its own start
    // leaves the sanitizer's bookkeeping of new threads half done in the child.
    platform::ExitWatchdog::Watch(1, 0, "a test's request");
    RunBusy(milliseconds(5000));
    ASSERT_TRUE(Ended()) << "the parent's watchdog never ran";
    platform::ExitWatchdog::StopForTests();
    g_ends = 0;
    enum EChildEnd
    {
        kLoopedOn = 2,
        kWentOnUnwatched = 3,
        kToldWrong = 4,
    };
    const auto runChild = [](bool limitThreads)
    {
        const pid_t child = ::fork();
        if (child != 0)
            return child;
        platform::ExitWatchdog::StopForTests();
        platform::ExitWatchdog::SetEnder(nullptr);
        const auto watch = []
        {
            std::string why;
            const bool started = platform::ExitWatchdog::WatchCloseRequests(why);
            if (started != why.empty())
                ::_exit(kToldWrong);
            // A loop after a request: the watchdog ends it with its code, if it runs.
            platform::ExitWatchdog::Watch(100, 0, "a test's request");
            RunBusy(milliseconds(started ? 5000 : 1000));
            ::_exit(started ? kLoopedOn : kWentOnUnwatched);
        };
        if (limitThreads)
            testing_support::RunWithFailingSystemCall(SYS_clone3, EAGAIN, watch);
        else
            watch();
        ::_exit(kToldWrong);
    };
    const struct
    {
        bool limitThreads;
        int exitCode;
    } cases[] = {
        {false, platform::ExitWatchdog::kExitCode},
        {true, kWentOnUnwatched},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.limitThreads);
        const pid_t child = runChild(each.limitThreads);
        ASSERT_GE(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), each.exitCode);
    }
}

} // namespace
