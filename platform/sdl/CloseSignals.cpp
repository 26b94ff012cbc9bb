/*
 * Routes SIGHUP, SIGINT and SIGTERM to one handler that raises a flag and tells the close
 * listener, the exit watchdog and any shown message box at once; the main loop then takes or reads
 * the flag. A signal found ignored at install stays ignored, and uncatching resets only those
 * still on this handler.
 */
#include "platform/sdl/CloseSignals.h"

#include "platform/CloseRequestListener.h"
#include "platform/ExitWatchdog.h"
#include "platform/sdl/MessageBoxChild.h"

#include <csignal>

namespace platform
{
namespace
{

volatile std::sig_atomic_t g_closeSignalCaught = 0;

const int kCloseSignals[] = {SIGHUP, SIGINT, SIGTERM};

extern "C" void OnCloseSignal(int)
{
    g_closeSignalCaught = 1;
    CloseRequestListener::Tell();
    ExitWatchdog::NoteCloseRequest();
    MessageBoxChild::CloseShown();
}

void (*HandlerOf(int number))(int)
{
    struct sigaction current = {};
    sigaction(number, nullptr, &current);
    return current.sa_handler;
}

} // namespace

void CatchCloseSignals()
{
    struct sigaction action = {};
    action.sa_handler = &OnCloseSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls restart rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int number : kCloseSignals)
    {
        if (HandlerOf(number) != SIG_IGN)
            sigaction(number, &action, nullptr);
    }
}

void UncatchCloseSignals()
{
    for (const int number : kCloseSignals)
    {
        if (HandlerOf(number) == &OnCloseSignal)
            signal(number, SIG_DFL);
    }
}

bool TakeCloseSignal()
{
    if (!g_closeSignalCaught)
        return false;
    g_closeSignalCaught = 0;
    return true;
}

bool HasCloseSignal()
{
    return g_closeSignalCaught != 0;
}

} // namespace platform
