/*
 * Turns SIGHUP into a flag the handler only sets; TakeHangup reads and clears it, HasHangup only
 * reads. Several hangups before a take count as one.
 */
#include "platform/sdl/HangupSignal.h"

#include <csignal>

namespace platform
{
namespace
{

volatile std::sig_atomic_t g_hangupCaught = 0;

extern "C" void OnHangup(int)
{
    g_hangupCaught = 1;
}

} // namespace

void CatchHangup()
{
    struct sigaction action = {};
    action.sa_handler = &OnHangup;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

bool TakeHangup()
{
    if (!g_hangupCaught)
        return false;
    g_hangupCaught = 0;
    return true;
}

bool HasHangup()
{
    return g_hangupCaught != 0;
}

} // namespace platform
