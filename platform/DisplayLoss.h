#pragma once

#include <functional>

// What happens when the connection to the display breaks (the X server ended, the user logged out). Xlib would
// end the process with exit(), and the destructors that run then wait forever on the dead connection. Instead the
// program's last words run (saving what can still be saved) and the process ends at once, with exit code 1 as
// Xlib's would be. A watchdog ends it a second after the loss even when the last words hang.

namespace platform
{

class DisplayLoss
{
public:
    static constexpr int kExitCode = 1;
    static constexpr int kGraceMs = 1000; //!< longest time the process lives on after the loss

    //! What runs when the display is lost, on the thread that noticed it; empty for nothing.
    static void SetLastWords(std::function<void()> lastWords);
    //! The display is gone: runs the last words once and ends the process.
    static void Handle();

    //! How the process is ended (by default _exit); tests record the end instead.
    static void SetEnder(void (*ender)(int exitCode));
    //! Forgets a loss that a test simulated.
    static void ResetForTests();
};

} // namespace platform
