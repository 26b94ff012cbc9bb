#pragma once

#include <chrono>
#include <ctime>

//! What one frame cost: wall-clock milliseconds, and milliseconds of processor time of all the process's threads
//! (the software rasterizer's included). Processor time counts the work alone, so other work on a shared machine
//! disturbs it far less than the wall clock.
struct FrameCost
{
    double wallMs = 0.0;
    double cpuMs = 0.0;
};

//! Measures from its construction.
class FrameTimer
{
public:
    FrameCost Elapsed() const
    {
        const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - m_wall;
        return {wall.count(), 1000.0 * static_cast<double>(std::clock() - m_cpu) / CLOCKS_PER_SEC};
    }

private:
    std::chrono::steady_clock::time_point m_wall = std::chrono::steady_clock::now();
    std::clock_t m_cpu = std::clock();
};
