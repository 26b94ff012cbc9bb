#include "platform/DisplayLoss.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

namespace platform
{
namespace
{

std::mutex g_lastWordsLock;
std::function<void()> g_lastWords; // guarded by g_lastWordsLock
std::atomic<bool> g_happened{false};
std::atomic<void (*)(int)> g_ender{&::_exit};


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
    void (*const end)(int) = g_ender.load();
    // A loss noticed again while the last words run (they touched the display after all) ends at once.
    if (g_happened.exchange(true))
    {
        end(kExitCode);
        return;
    }
    std::thread(
        [end]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(kGraceMs));
            end(kExitCode);
        })
        .detach();
    if (const std::function<void()> lastWords = TakeLastWords())
        lastWords();
    end(kExitCode);
}

void DisplayLoss::SetEnder(void (*ender)(int exitCode))
{
    g_ender = ender ? ender : &::_exit;
}

void DisplayLoss::ResetForTests()
{
    g_happened = false;
}

} // namespace platform
