#pragma once

#include <string>

// The one watchdog of the program's end. Once a close request came (the window's close, SIGINT, SIGTERM, SIGHUP,
// Alt+F4, the game's own Exit) or the display was lost, the game has to end; code that no script hook reaches (a
// script's error handler, a finaliser the collector runs, a long search inside C) could keep it from ever getting
// there. The watchdog ends the process when the thread that runs the way out keeps busy too long without reporting
// progress. That time is the thread's own CPU time, not wall time: a thread that waits in the kernel (a slow disk, a
// message box it waits for), a stopped process and one the system leaves unscheduled never run out of it, while a loop
// in C still ends a few seconds after the request. Progress is what the way out does for itself: the game's exit
// reports as it begins and as its save writes each file, the engine owner as it releases each part, so a long exit that
// keeps moving finishes. Nothing a script can ask for counts (a row logged, a save, a resource read, a setting written,
// a loop started, the exit asked for again): a script could repeat it forever where no hook reaches it, and is ended as
// any other loop. The process ends with _exit: what was saved before stays as it was (every save replaces its file
// whole), and standard error says why. The game's log is not written then: the thread that writes it is the one that
// hangs.

namespace platform
{

class ExitWatchdog
{
public:
    static constexpr int kExitCode = 1;
    //! Longest CPU time the way out may run without progress after a close request.
    static constexpr int kCloseGraceMs = 5000;

    //! From now on each close request starts the watch on the calling thread, the one that runs the way out; for a
    //! program that never refuses a request. Starts the watchdog's thread. When that cannot start (a limit on
    //! threads), returns false with the reason in whyNot: the program goes on, and close requests are not watched.
    [[nodiscard]] static bool WatchCloseRequests(std::string& whyNot);
    //! A close request came. Safe to call from a signal handler.
    static void NoteCloseRequest();
    //! Starts the watch on the calling thread (or tightens one running, which from now on watches the calling
    //! thread): the process ends once that thread ran graceMs of CPU time without progress, or mostMs in all since
    //! the watch began (0: no such limit). why says after what the game did not end ("the display was lost"); a
    //! text that lives as long as the program. When the watchdog's thread cannot start, standard error says why
    //! and nothing is watched.
    static void Watch(int graceMs, int mostMs, const char* why);
    //! The way out moved on by a step of its own (a file of its save written, a part of the engine released); never
    //! for work that a script can ask for. Cheap, safe from a signal handler, harmless while nothing is watched.
    static void ReportProgress();
    //! Ends the process now, with kExitCode.
    static void EndNow();

    //! How the process is ended (by default _exit); tests record the end instead. A watch keeps the ender it
    //! started with.
    static void SetEnder(void (*ender)(int exitCode));
    //! Stops the watch and leaves close requests unwatched again: a test's run of the program has ended, and the
    //! test goes on.
    static void StopForTests();
};

} // namespace platform
