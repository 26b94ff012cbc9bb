#pragma once

#include "platform/Platform.h"

#include <SDL.h>

// What the opaque window and cursor handles of platform/Platform.h are in the SDL backend.

namespace platform
{

class Window
{
public:
    SDL_Window* sdl = nullptr;  //!< owned by SdlPlatform
    SDL_GLContext gl = nullptr; //!< owned by SdlPlatform; current on the thread that made the window
};

struct Cursor
{
    SystemCursor which = SystemCursor::Arrow;
    SDL_Cursor* sdl = nullptr; //!< owned by SdlPlatform; made when first shown, null until video runs
};

} // namespace platform
