#pragma once

#include "platform/ExitWatchdog.h"

#include <functional>

// What happens when the connection to the display breaks (the X server ended, the user logged out). Xlib would
// end the process with exit(), and the destructors that run then wait forever on the dead connection. Instead the
// program's last words run (saving what can still be saved) and the process ends at once, with exit code 1 as
// Xlib's would be. The exit watchdog ends it when the last words hang: once the thread that runs them was busy for
// a second since the loss or since their last report of progress, so that a long save that keeps moving finishes,
// and once it was busy for a minute in all. Both count that thread's CPU time, as every watch of the way out does:
// a save that waits on a slow disk, or a process that is stopped, is not cut off.

namespace platform
{

class DisplayLoss
{
public:
    static constexpr int kExitCode = ExitWatchdog::kExitCode;
    static constexpr int kGraceMs = 1000; //!< longest CPU time the last words may run without reporting progress
    static constexpr int kMostMs = 60000; //!< longest CPU time the last words may run in all

    //! What runs when the display is lost, on the thread that noticed it; empty for nothing.
    static void SetLastWords(std::function<void()> lastWords);
    //! The display is gone: runs the last words once and ends the process (ExitWatchdog::EndNow).
    static void Handle();

    //! Forgets a loss that a test simulated, stops its watch and brings back the usual times.
    static void ResetForTests();
    //! Shorter watchdog times for a test.
    static void SetTimesForTests(int graceMs, int mostMs);
};

} // namespace platform
