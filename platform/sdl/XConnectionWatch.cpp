#include "platform/sdl/XConnectionWatch.h"

#include "platform/DisplayLoss.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstring>

namespace platform
{
namespace
{

// Xlib holds the dead connection's lock here; the last words must not touch the display.
int OnConnectionLost(Display*)
{
    DisplayLoss::Handle();
    return 0;
}

} // namespace

void WatchXConnection()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0)
        XSetIOErrorHandler(&OnConnectionLost);
}

} // namespace platform
