#pragma once

#include <functional>

// What happens when the connection to the display breaks (the X server ended, the user logged out). Xlib would
// end the process with exit(), and the destructors that run then wait forever on the dead connection. Instead the
// program's last words run (saving what can still be saved) and the process ends at once, with exit code 1 as
// Xlib's would be. A watchdog ends it when the last words hang: a second after the loss, or after their last report
// of progress, so that a long save that keeps moving finishes; never later than a minute after the loss.

namespace platform
{

class DisplayLoss
{
public:
    static constexpr int kExitCode = 1;
    static constexpr int kGraceMs = 1000; //!< longest time the last words may go without reporting progress
    static constexpr int kMostMs = 60000; //!< longest time the process lives on after the loss

    //! What runs when the display is lost, on the thread that noticed it; empty for nothing.
    static void SetLastWords(std::function<void()> lastWords);
    //! The display is gone: runs the last words once and ends the process.
    static void Handle();
    //! The last words moved on (a file written): the watchdog gives them another kGraceMs from now. Cheap, and
    //! harmless while the display is there.
    static void ReportProgress();

    //! How the process is ended (by default _exit); tests record the end instead.
    static void SetEnder(void (*ender)(int exitCode));
    //! Forgets a loss that a test simulated, and brings back the watchdog's usual times.
    static void ResetForTests();
    //! Shorter watchdog times for a test.
    static void SetTimesForTests(int graceMs, int mostMs);
};

} // namespace platform
