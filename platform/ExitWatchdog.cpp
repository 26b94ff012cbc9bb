#include "platform/ExitWatchdog.h"

#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform
{
namespace
{

using Nanoseconds = std::int64_t;
using Ender = void (*)(int);

constexpr Nanoseconds kPerMs = 1000000;
constexpr Nanoseconds kPerSecond = 1000000000;
// How often the watchdog reads the exiting thread's clock while it watches: the most it can overrun a grace by.
constexpr Nanoseconds kLookEvery = 50 * kPerMs;

// Only lock-free atomics and a semaphore: a signal handler starts the watch, and the watchdog's thread may still
// look at them while the program's static objects are destroyed.
std::atomic<bool> g_closeRequestsWatched{false};
std::atomic<clockid_t> g_closeClock{CLOCK_MONOTONIC}; // the CPU clock of the thread that runs the way out
std::atomic<bool> g_watching{false};
std::atomic<unsigned> g_watchNumber{0};          // counts the watches begun, so the watchdog sees a new one
std::atomic<clockid_t> g_clock{CLOCK_MONOTONIC}; // the watched thread's CPU clock
std::atomic<int> g_graceMs{0};
std::atomic<int> g_mostMs{0}; // 0: no limit
std::atomic<unsigned> g_progress{0};
std::atomic<const char*> g_why{""};
std::atomic<Ender> g_ender{&::_exit};
std::atomic<Ender> g_watchEnder{&::_exit};
sem_t g_wake; // posted when a watch starts or tightens

static_assert(std::atomic<clockid_t>::is_always_lock_free && std::atomic<Ender>::is_always_lock_free &&
                  std::atomic<unsigned>::is_always_lock_free,
              "the watch is started from signal handlers");

// A forked child has no watchdog thread even when its parent had one, so the start is per process.
std::mutex g_startLock;
pid_t g_threadOwner = 0; // the process whose watchdog thread runs; guarded by g_startLock

Nanoseconds ToNanoseconds(const timespec& time)
{
    return static_cast<Nanoseconds>(time.tv_sec) * kPerSecond + time.tv_nsec;
}

Nanoseconds Now()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return ToNanoseconds(now);
}

clockid_t CallingThreadClock()
{
    clockid_t clock = CLOCK_MONOTONIC;
    // Without its own clock the thread's grace runs in wall time.
    if (pthread_getcpuclockid(pthread_self(), &clock) != 0)
        return CLOCK_MONOTONIC;
    return clock;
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

// What the watchdog's thread counts of one watch. The watched thread's clock is read only here; progress is a
// count that the thread looks at, so the CPU time between a report and the next look is never held against the
// way out.
class CAccount
{
public:
    explicit CAccount(unsigned watchNumber) : m_watchNumber(watchNumber) { Follow(g_clock.load()); }

    unsigned WatchNumber() const { return m_watchNumber; }

    //! Reads the watched thread's clock; false when the watch ran out.
    bool Look()
    {
        const clockid_t watched = g_clock.load();
        if (watched != m_watched)
            Follow(watched);
        const Nanoseconds now = Read();
        const Nanoseconds ran = now - m_lastRead;
        m_lastRead = now;
        m_sinceStart += ran;
        m_sinceProgress += ran;
        const unsigned progress = g_progress.load();
        if (progress != m_progress)
        {
            m_progress = progress;
            m_sinceProgress = 0;
        }
        return Left() > 0;
    }

    //! The CPU time left before the watch runs out; the thread cannot use it up faster in wall time.
    Nanoseconds Left() const
    {
        Nanoseconds left = g_graceMs.load() * kPerMs - m_sinceProgress;
        if (const int mostMs = g_mostMs.load())
            left = std::min(left, mostMs * kPerMs - m_sinceStart);
        return left;
    }

private:
    void Follow(clockid_t watched)
    {
        m_watched = watched;
        m_reading = watched;
        m_lastRead = Read();
        m_progress = g_progress.load();
    }

    // A thread that ended leaves no clock to read: the rest of the watch counts wall time.
    Nanoseconds Read()
    {
        timespec time = {};
        if (clock_gettime(m_reading, &time) != 0)
        {
            m_reading = CLOCK_MONOTONIC;
            clock_gettime(m_reading, &time);
            m_lastRead = ToNanoseconds(time);
        }
        return ToNanoseconds(time);
    }

    unsigned m_watchNumber;
    clockid_t m_watched = CLOCK_MONOTONIC; //!< the clock the watch names
    clockid_t m_reading = CLOCK_MONOTONIC; //!< the clock read: the watched one, or wall time once it is gone
    Nanoseconds m_lastRead = 0;
    Nanoseconds m_sinceStart = 0;
    Nanoseconds m_sinceProgress = 0;
    unsigned m_progress = 0;
};

void SleepAtMost(Nanoseconds time)
{
    const Nanoseconds deadline = Now() + std::clamp(time, Nanoseconds{1}, kLookEvery);
    const timespec until = {static_cast<std::time_t>(deadline / kPerSecond), static_cast<long>(deadline % kPerSecond)};
    sem_clockwait(&g_wake, CLOCK_MONOTONIC, &until);
}

[[noreturn]] void WatchForever()
{
    // The close signals go to the game's thread, where their handler may stop a running script.
    sigset_t closeSignals;
    sigemptyset(&closeSignals);
    for (const int number : {SIGHUP, SIGINT, SIGTERM})
        sigaddset(&closeSignals, number);
    pthread_sigmask(SIG_BLOCK, &closeSignals, nullptr);
    for (;;)
    {
        while (sem_wait(&g_wake) != 0 && errno == EINTR)
        {
        }
        if (!g_watching.load())
            continue;
        CAccount account(g_watchNumber.load());
        while (g_watching.load() && g_watchNumber.load() == account.WatchNumber())
        {
            if (!account.Look())
                End();
            else
                SleepAtMost(account.Left());
        }
        if (g_watching.load())
            sem_post(&g_wake); // a new watch began meanwhile
    }
}

bool StartThread(std::string& whyNot)
{
    const std::lock_guard<std::mutex> lock(g_startLock);
    if (g_threadOwner == ::getpid())
        return true;
    sem_init(&g_wake, 0, 0);
    try
    {
        std::thread(&WatchForever).detach();
    }
    catch (const std::system_error& error)
    {
        whyNot = error.what();
        return false;
    }
    g_threadOwner = ::getpid();
    return true;
}

// Needs the thread started; safe in a signal handler. A watch running takes the new clock only when told to.
void StartWatch(clockid_t clock, bool takeClock, int graceMs, int mostMs, const char* why)
{
    if (!g_watching.load())
    {
        g_clock = clock;
        g_graceMs = graceMs;
        g_mostMs = mostMs;
        g_why = why;
        g_watchEnder = g_ender.load();
        ++g_watchNumber;
        g_watching = true;
    }
    else
    {
        if (takeClock)
            g_clock = clock;
        if (graceMs < g_graceMs.load())
        {
            g_graceMs = graceMs;
            g_why = why;
        }
        const int running = g_mostMs.load();
        if (mostMs > 0 && (running == 0 || mostMs < running))
        {
            g_mostMs = mostMs;
            g_why = why;
        }
    }
    sem_post(&g_wake);
}

} // namespace

bool ExitWatchdog::WatchCloseRequests(std::string& whyNot)
{
    if (!StartThread(whyNot))
        return false;
    g_closeClock = CallingThreadClock();
    g_closeRequestsWatched = true;
    return true;
}

void ExitWatchdog::NoteCloseRequest()
{
    if (g_closeRequestsWatched.load())
        StartWatch(g_closeClock.load(), false, kCloseGraceMs, 0, "a close request");
}

void ExitWatchdog::Watch(int graceMs, int mostMs, const char* why)
{
    std::string whyNot;
    if (!StartThread(whyNot))
    {
        std::fprintf(stderr, "Failed to start the exit watchdog: %s (after %s nothing ends a hang)\n", whyNot.c_str(),
                     why);
        return;
    }
    StartWatch(CallingThreadClock(), true, graceMs, mostMs, why);
}

void ExitWatchdog::ReportProgress()
{
    g_progress.fetch_add(1, std::memory_order_relaxed);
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
