#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>

// The exit watchdog counts the CPU time of the thread that runs the way out; tests keep a thread busy with these.

namespace testing_support
{

//! The calling thread's CPU clock.
clockid_t ThisThreadCpuClock();

//! What the clock reads, in nanoseconds.
std::int64_t ReadClock(clockid_t clock);

//! Keeps the calling thread busy on the CPU for the time given, or until stop (when given) answers true. With a
//! step, reports progress to the exit watchdog after each step of CPU time.
void RunBusy(std::chrono::milliseconds cpuTime, const std::function<bool()>& stop = nullptr,
             std::chrono::milliseconds progressStep = std::chrono::milliseconds(0));

//! Runs step several times with CPU work between, under an exit watch whose grace each stretch of work stays below
//! but all of it together exceeds: true when the watchdog let it finish, as each step counted as progress. An end
//! of the watchdog is recorded instead of taken.
bool StepsKeepTheWayOutMoving(const std::function<void()>& step);

} // namespace testing_support
