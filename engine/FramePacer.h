#pragma once

#include <cstdint>

// Refines the frame cap: stretches the wait between frames so that a whole number of frames of the measured
// work time fills each second. Off unless OAK_FRAMEPACING is switched on.
class FramePacer
{
public:
    //! Extra milliseconds to wait beyond fixed; elapsed is what the last frame's callbacks took.
    std::uint32_t ExtraDelay(std::uint32_t elapsed, std::uint32_t fixed);

private:
    float m_average = 0.0f; //!< moving average of the frame work time, milliseconds
};
