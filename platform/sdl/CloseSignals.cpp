#include "platform/sdl/CloseSignals.h"

#include "platform/ExitWatchdog.h"

#include <csignal>

namespace platform
{
namespace
{

volatile std::sig_atomic_t g_closeSignalCaught = 0;

struct SCloseSignal
{
    int number;
    bool evenWhenSetAside;
};

const SCloseSignal kCloseSignals[] = {{SIGHUP, true}, {SIGINT, false}, {SIGTERM, false}};

extern "C" void OnCloseSignal(int)
{
    g_closeSignalCaught = 1;
    ExitWatchdog::NoteCloseRequest();
}

bool IsSetAside(int number)
{
    struct sigaction current = {};
    sigaction(number, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

} // namespace

void CatchCloseSignals()
{
    struct sigaction action = {};
    action.sa_handler = &OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const SCloseSignal& signal : kCloseSignals)
    {
        if (signal.evenWhenSetAside || !IsSetAside(signal.number))
            sigaction(signal.number, &action, nullptr);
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
