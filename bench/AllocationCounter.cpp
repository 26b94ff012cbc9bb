// The benchmarks' replacement of operator new, counting the calls of threads that asked for it. It sits in a
// file of its own so that no caller's code is inlined into it.

#include "BenchSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
thread_local bool g_counting = false;
std::atomic<long> g_allocations{0};
} // namespace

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
