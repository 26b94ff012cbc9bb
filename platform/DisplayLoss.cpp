/*
 * Runs the program's last words once when the display is lost, then ends the process under the
 * exit watchdog, whose grace and total CPU limits tests can shorten. SetLastWords stores the
 * callback under a mutex; Handle takes it out, starts the watch, calls it and ends.
 */
#include "platform/DisplayLoss.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace platform
{
namespace
{

std::mutex g_lastWordsLock;
std::function<void()> g_lastWords; // guarded by g_lastWordsLock
std::atomic<bool> g_happened{false};
std::atomic<int> g_graceMs{DisplayLoss::kGraceMs};
std::atomic<int> g_mostMs{DisplayLoss::kMostMs};

// Leaves the stored callback empty, so it can run at most once, and it runs outside the lock.
std::function<void()> TakeLastWords()
{
    const std::lock_guard<std::mutex> lock(g_lastWordsLock);
    return std::exchange(g_lastWords, nullptr);
}

} // namespace

void DisplayLoss::SetLastWords(std::function<void()> lastWords)
{
    const std::lock_guard<std::mutex> lock(g_lastWordsLock);
    g_lastWords = std::move(lastWords);
}

void DisplayLoss::Handle()
{
    // A loss noticed again while the last words run (they touched the display after all) ends at once.
    if (g_happened.exchange(true))
    {
        ExitWatchdog::EndNow();
        return;
    }
    // The watch starts before the last words, on this thread's CPU clock, so a hang inside them is
    // cut off.
    ExitWatchdog::Watch(g_graceMs.load(), g_mostMs.load(), "the display was lost");
    if (const std::function<void()> lastWords = TakeLastWords())
        lastWords();
    // Also ends when no last words were set, or once they returned.
    ExitWatchdog::EndNow();
}

void DisplayLoss::ResetForTests()
{
    // Clears the flag, so a later simulated loss takes the full path again instead of ending at
    // once.
    g_happened = false;
    ExitWatchdog::StopForTests();
    SetTimesForTests(kGraceMs, kMostMs);
}

void DisplayLoss::SetTimesForTests(int graceMs, int mostMs)
{
    g_graceMs = graceMs;
    g_mostMs = mostMs;
}

} // namespace platform
