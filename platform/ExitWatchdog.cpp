#include "platform/ExitWatchdog.h"

#include <semaphore.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>

namespace platform
{
namespace
{

using Nanoseconds = std::int64_t;
using Ender = void (*)(int);

constexpr Nanoseconds kPerMs = 1000000;
constexpr Nanoseconds kPerSecond = 1000000000;

// Only lock-free atomics and a semaphore: a signal handler starts the watch, and the watchdog's thread may still
// look at them while the program's static objects are destroyed.
std::atomic<bool> g_closeRequestsWatched{false};
std::atomic<bool> g_watching{false};
std::atomic<int> g_graceMs{0};
std::atomic<Nanoseconds> g_latest{0}; // 0: none
std::atomic<Nanoseconds> g_lastProgress{0};
std::atomic<const char*> g_why{""};
std::atomic<Ender> g_ender{&::_exit};
std::atomic<Ender> g_watchEnder{&::_exit};
sem_t g_wake; // posted when a watch starts or tightens

static_assert(std::atomic<Nanoseconds>::is_always_lock_free && std::atomic<Ender>::is_always_lock_free,
              "the watch is started from signal handlers");

// CLOCK_MONOTONIC, as the semaphore's timed wait takes it; clock_gettime may be called from a signal handler.
Nanoseconds Now()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<Nanoseconds>(now.tv_sec) * kPerSecond + now.tv_nsec;
}

Nanoseconds Deadline()
{
    const Nanoseconds stalled = g_lastProgress.load() + g_graceMs.load() * kPerMs;
    const Nanoseconds latest = g_latest.load();
    return latest != 0 ? std::min(stalled, latest) : stalled;
}

void SleepUntilDeadlineOrWake(Nanoseconds deadline)
{
    const timespec until = {static_cast<std::time_t>(deadline / kPerSecond), static_cast<long>(deadline % kPerSecond)};
    sem_clockwait(&g_wake, CLOCK_MONOTONIC, &until);
}

void End()
{
    const Ender end = g_watchEnder.load();
    // Written straight to the descriptor: the hanging thread may hold the lock of the stderr stream.
    char message[256];
    const int length = std::snprintf(message, sizeof message,
                                     "The game did not finish closing in time after %s: it is ended with exit code "
                                     "%d. What it saved before stays as it was.\n",
                                     g_why.load(), ExitWatchdog::kExitCode);
    if (length > 0)
    {
        const ssize_t written =
            ::write(STDERR_FILENO, message, std::min(static_cast<std::size_t>(length), sizeof message - 1));
        static_cast<void>(written);
    }
    g_watching = false;
    end(ExitWatchdog::kExitCode);
}

[[noreturn]] void WatchForever()
{
    for (;;)
    {
        while (sem_wait(&g_wake) != 0 && errno == EINTR)
        {
        }
        while (g_watching.load())
        {
            const Nanoseconds deadline = Deadline();
            if (Now() >= deadline)
                End();
            else
                SleepUntilDeadlineOrWake(deadline);
        }
    }
}

void StartThread()
{
    static std::once_flag started;
    std::call_once(started,
                   []
                   {
                       sem_init(&g_wake, 0, 0);
                       std::thread(&WatchForever).detach();
                   });
}

// Needs the thread started; safe in a signal handler.
void StartWatch(int graceMs, int mostMs, const char* why)
{
    const Nanoseconds now = Now();
    const Nanoseconds latest = mostMs > 0 ? now + mostMs * kPerMs : 0;
    if (!g_watching.load())
    {
        g_graceMs = graceMs;
        g_latest = latest;
        g_why = why;
        g_watchEnder = g_ender.load();
        g_lastProgress = now;
        g_watching = true;
    }
    else
    {
        if (graceMs < g_graceMs.load())
        {
            g_graceMs = graceMs;
            g_why = why;
        }
        const Nanoseconds running = g_latest.load();
        if (latest != 0 && (running == 0 || latest < running))
        {
            g_latest = latest;
            g_why = why;
        }
    }
    sem_post(&g_wake);
}

} // namespace

void ExitWatchdog::WatchCloseRequests()
{
    StartThread();
    g_closeRequestsWatched = true;
}

void ExitWatchdog::NoteCloseRequest()
{
    if (g_closeRequestsWatched.load())
        StartWatch(kCloseGraceMs, 0, "a close request");
}

void ExitWatchdog::Watch(int graceMs, int mostMs, const char* why)
{
    StartThread();
    StartWatch(graceMs, mostMs, why);
}

void ExitWatchdog::ReportProgress()
{
    g_lastProgress = Now();
}

void ExitWatchdog::EndNow()
{
    g_ender.load()(kExitCode);
}

void ExitWatchdog::SetEnder(void (*ender)(int exitCode))
{
    g_ender = ender ? ender : &::_exit;
}

void ExitWatchdog::StopForTests()
{
    g_closeRequestsWatched = false;
    g_watching = false;
}

} // namespace platform
