/*
 * Reads and spends the calling thread's CPU time so that the exit watchdog's CPU-time limit can be
 * exercised. StepsKeepTheWayOutMoving arms the watchdog with an ender that only records the end,
 * then alternates busy work with the caller's step.
 */
#include "tests/support/CpuTime.h"

#include "platform/ExitWatchdog.h"

#include <pthread.h>

#include <atomic>

namespace testing_support
{
namespace
{

std::atomic<bool> g_wayOutEnded{false};

void RecordWayOutEnd(int)
{
    g_wayOutEnded = true;
}

} // namespace

clockid_t ThisThreadCpuClock()
{
    clockid_t clock = CLOCK_THREAD_CPUTIME_ID;
    // If this call fails, clock keeps CLOCK_THREAD_CPUTIME_ID, which also measures the calling
    // thread.
    pthread_getcpuclockid(pthread_self(), &clock);
    return clock;
}

std::int64_t ReadClock(clockid_t clock)
{
    timespec time = {};
    clock_gettime(clock, &time);
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

void RunBusy(std::chrono::milliseconds cpuTime, const std::function<bool()>& stop,
             std::chrono::milliseconds progressStep)
{
    constexpr std::int64_t kPerMs = 1000000;
    const clockid_t clock = ThisThreadCpuClock();
    const std::int64_t start = ReadClock(clock);
    std::int64_t nextProgress = start + progressStep.count() * kPerMs;
    // Bounds are in nanoseconds; for example, 150 ms gives 150,000,000.
    for (std::int64_t now = start; now < start + cpuTime.count() * kPerMs; now = ReadClock(clock))
    {
        if (stop && stop())
            return;
        if (progressStep.count() > 0 && now >= nextProgress)
        {
            platform::ExitWatchdog::ReportProgress();
            nextProgress = now + progressStep.count() * kPerMs;
        }
    }
}

bool StepsKeepTheWayOutMoving(const std::function<void()>& step)
{
    constexpr int kGraceMs = 300;
    constexpr int kSteps = 6;
    g_wayOutEnded = false;
    platform::ExitWatchdog::SetEnder(&RecordWayOutEnd);
    platform::ExitWatchdog::Watch(kGraceMs, 0, "a test's request");
    // Each stretch is 150 ms, half the 300 ms grace, but six together take 900 ms, so only the
    // progress the steps report keeps the watchdog from ending.
    for (int i = 0; i < kSteps && !g_wayOutEnded; ++i)
    {
        RunBusy(std::chrono::milliseconds(kGraceMs / 2), [] { return g_wayOutEnded.load(); });
        step();
    }
    platform::ExitWatchdog::StopForTests();
    platform::ExitWatchdog::SetEnder(nullptr);
    return !g_wayOutEnded;
}

} // namespace testing_support
