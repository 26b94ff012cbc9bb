#pragma once

// The one watchdog of the program's end. Once a close request came (the window's close, SIGINT, SIGTERM, SIGHUP)
// or the display was lost, the game has to end; code that no script hook reaches (a script's error handler, a
// finaliser the collector runs, a long search inside C) could keep it from ever getting there. The watchdog ends
// the process when the way out goes too long without reporting progress: the engine reports each round of its
// loop and saving reports each file, so a long save that keeps moving finishes. The process ends with _exit:
// what was saved before stays as it was (every save replaces its file whole), and standard error says why. The
// game's log is not written then: the thread that writes it is the one that hangs.

namespace platform
{

class ExitWatchdog
{
public:
    static constexpr int kExitCode = 1;
    //! Longest time the way out may go without progress after a close request.
    static constexpr int kCloseGraceMs = 5000;

    //! From now on each close request starts the watch; for a program that never refuses one. Starts the
    //! watchdog's thread.
    static void WatchCloseRequests();
    //! A close request came. Safe to call from a signal handler.
    static void NoteCloseRequest();
    //! Starts the watch (or tightens one running): the process ends once graceMs pass without progress, and
    //! mostMs from now at the latest (0: no latest time). why says after what the game did not end ("the display
    //! was lost"); a text that lives as long as the program.
    static void Watch(int graceMs, int mostMs, const char* why);
    //! The way out moved on (a frame, a file written). Cheap, and harmless while nothing is watched.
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
