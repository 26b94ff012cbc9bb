#pragma once

#include <SDL.h>

// The size in pixels that a window's OpenGL surface really has. SDL reports the size it asked for: a full-screen
// request counts as granted at once, even when no window manager is there to grant it (a bare X server) or the
// surface cannot grow (the headless driver). Drawing and mouse mapping must follow the real size instead.

namespace platform
{

//! Measures window's surface: the EGL surface's size when its EGL context is current on this thread, else the X
//! window's size on X11, else what SDL reports.
void GrantedDrawableSize(SDL_Window* window, int& width, int& height);

} // namespace platform
