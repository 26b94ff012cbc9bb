#include "platform/DisplayLoss.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

namespace platform
{
namespace
{

using Clock = std::chrono::steady_clock;

std::mutex g_lastWordsLock;
std::function<void()> g_lastWords; // guarded by g_lastWordsLock
std::atomic<bool> g_happened{false};
std::atomic<void (*)(int)> g_ender{&::_exit};
std::atomic<Clock::rep> g_lastProgress{0}; // Clock's time since its epoch
std::atomic<int> g_graceMs{DisplayLoss::kGraceMs};
std::atomic<int> g_mostMs{DisplayLoss::kMostMs};

std::function<void()> TakeLastWords()
{
    const std::lock_guard<std::mutex> lock(g_lastWordsLock);
    return std::exchange(g_lastWords, nullptr);
}

Clock::time_point LastProgress()
{
    return Clock::time_point(Clock::duration(g_lastProgress.load()));
}

// Sleeps until the last words went kGraceMs without progress, or kMostMs passed since the loss, then ends.
void Watch(void (*end)(int))
{
    const Clock::time_point latest = Clock::now() + std::chrono::milliseconds(g_mostMs.load());
    const std::chrono::milliseconds grace(g_graceMs.load());
    for (;;)
    {
        const Clock::time_point deadline = std::min(LastProgress() + grace, latest);
        if (Clock::now() >= deadline)
            break;
        std::this_thread::sleep_until(deadline);
    }
    end(DisplayLoss::kExitCode);
}

} // namespace

void DisplayLoss::SetLastWords(std::function<void()> lastWords)
{
    const std::lock_guard<std::mutex> lock(g_lastWordsLock);
    g_lastWords = std::move(lastWords);
}

void DisplayLoss::Handle()
{
    void (*const end)(int) = g_ender.load();
    // A loss noticed again while the last words run (they touched the display after all) ends at once.
    if (g_happened.exchange(true))
    {
        end(kExitCode);
        return;
    }
    ReportProgress();
    std::thread(&Watch, end).detach();
    if (const std::function<void()> lastWords = TakeLastWords())
        lastWords();
    end(kExitCode);
}

void DisplayLoss::ReportProgress()
{
    g_lastProgress = Clock::now().time_since_epoch().count();
}

void DisplayLoss::SetEnder(void (*ender)(int exitCode))
{
    g_ender = ender ? ender : &::_exit;
}

void DisplayLoss::ResetForTests()
{
    g_happened = false;
    SetTimesForTests(kGraceMs, kMostMs);
}

void DisplayLoss::SetTimesForTests(int graceMs, int mostMs)
{
    g_graceMs = graceMs;
    g_mostMs = mostMs;
}

} // namespace platform
