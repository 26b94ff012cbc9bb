#include "engine/OAK_Impl.h"

#include "platform/Platform.h"

#include <cstdint>

namespace
{
std::uint32_t g_seed = 0; //!< the random state, shared by every user of the engine

std::uint32_t NextRandom()
{
    g_seed = g_seed * 214013u + 2531011u;
    return g_seed;
}
} // namespace

void OAK_Impl::Random_Seed(int seed)
{
    g_seed = seed ? static_cast<std::uint32_t>(seed) : platform::GetPlatform().TimeMs();
}

int OAK_Impl::Random_Int(int min, int max)
{
    const std::uint32_t state = NextRandom();
    // The span is taken in 64 bits: the whole int range has 2^32 values, and max < min has none (answered min).
    const std::int64_t span = static_cast<std::int64_t>(max) - min + 1;
    if (span <= 0)
        return min;
    const std::uint64_t value = ((state >> 15) ^ state) % static_cast<std::uint64_t>(span);
    return static_cast<int>(static_cast<std::int64_t>(value) + min);
}

float OAK_Impl::Random_Float(float min, float max)
{
    const std::uint32_t state = NextRandom();
    return min + static_cast<float>(state >> 16) * (1.0f / 65535.0f) * (max - min);
}

float OAK_Impl::Timer_GetTime()
{
    return m_time;
}

float OAK_Impl::Timer_GetDelta()
{
    return m_deltaTime;
}

int OAK_Impl::Timer_GetFPS()
{
    return m_fps;
}
