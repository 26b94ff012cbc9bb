#include "BenchSupport.h"

#include "platform/GraphicsDevice.h"
#include "platform/gl/GLDevice.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <new>
#include <string>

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

OAK* StartBenchEngine(const char* name, int width, int height, platform::GraphicsDevice*& device)
{
    platform::SetGraphicsDeviceFactory(
        [&device]
        {
            auto glDevice = std::make_unique<platform::GLDevice>();
            device = glDevice.get();
            return std::unique_ptr<platform::GraphicsDevice>(std::move(glDevice));
        });
    const std::string log = (std::filesystem::temp_directory_path() / (std::string(name) + ".log")).string();
    OAK* oak = oakCreate(OAK_VERSION);
    oak->System_SetState(OAK_LOGFILE, log.c_str());
    oak->System_SetState(OAK_WINDOWED, true);
    oak->System_SetState(OAK_USESOUND, false);
    oak->System_SetState(OAK_SCREENWIDTH, width);
    oak->System_SetState(OAK_SCREENHEIGHT, height);
    oak->System_SetState(OAK_FPS, OAKFPS_UNLIMITED);
    if (oak->System_Initiate())
        return oak;
    std::fprintf(stderr, "%s: %s\n", name, oak->System_GetErrorMessage());
    oak->System_Shutdown();
    oak->Release();
    return nullptr;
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
