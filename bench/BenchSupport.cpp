#include "BenchSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace
{
thread_local bool g_counting = false;
std::atomic<long> g_allocations{0};
} // namespace

void PrepareHeadlessRun()
{
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

void SetCountingAllocations(bool on)
{
    g_counting = on;
}

void ResetAllocationCount()
{
    g_allocations = 0;
}

long AllocationCount()
{
    return g_allocations.load();
}

double MedianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void* operator new(std::size_t size)
{
    if (g_counting)
        ++g_allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
