/*
 * Updates a moving average of frame work time and returns how far that average, once stretched,
 * exceeds fixed, or 0.
 */
#include "engine/FramePacer.h"

std::uint32_t FramePacer::ExtraDelay(std::uint32_t elapsed, std::uint32_t fixed)
{
    const float x = static_cast<float>(elapsed);
    float gain = 0.05f;
    if (x > 1.1f * m_average && m_average > 15.0f)
        gain = 0.4f;
    else if (x < m_average && x > 0.75f * m_average)
        gain = 0.001f;
    m_average += (x - m_average) * gain;

    const int whole = static_cast<int>(m_average);
    if (whole <= 0)
        return 0;
    // With an average of 300: 1000 % 300 = 100, so 300 / 0.9 gives 333, which is three frames a
    // second.
    const int target = static_cast<int>(whole / (1.0f - static_cast<float>(1000 % whole) / 1000.0f));
    const int extra = target - static_cast<int>(fixed);
    return extra > 0 ? static_cast<std::uint32_t>(extra) : 0;
}
