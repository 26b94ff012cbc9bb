/*
 * Finds a window's real drawable size in pixels by trying the current EGL draw surface, then the
 * X11 window's attributes, then SDL's drawable size; the first source that answers with positive
 * sizes wins, as the helpers write width and height only on success.
 */
#include "platform/sdl/GrantedSize.h"

#include <EGL/egl.h>
#include <SDL_syswm.h>

namespace platform
{
namespace
{

bool EglSurfaceSize(SDL_Window* window, int& width, int& height)
{
    // The current EGL surface belongs to this window only when SDL has it current on this thread.
    if (SDL_GL_GetCurrentWindow() != window || eglGetCurrentContext() == EGL_NO_CONTEXT)
        return false;
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    EGLint eglWidth = 0;
    EGLint eglHeight = 0;
    if (surface == EGL_NO_SURFACE || !eglQuerySurface(display, surface, EGL_WIDTH, &eglWidth) ||
        !eglQuerySurface(display, surface, EGL_HEIGHT, &eglHeight) || eglWidth <= 0 || eglHeight <= 0)
        return false;
    width = eglWidth;
    height = eglHeight;
    return true;
}

bool X11WindowSize([[maybe_unused]] SDL_Window* window, [[maybe_unused]] int& width, [[maybe_unused]] int& height)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version filled in first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) || attributes.width <= 0 ||
        attributes.height <= 0)
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
#else
    return false;
#endif
}

} // namespace

void GrantedDrawableSize(SDL_Window* window, int& width, int& height)
{
    if (EglSurfaceSize(window, width, height) || X11WindowSize(window, width, height))
        return;
    SDL_GL_GetDrawableSize(window, &width, &height);
}

} // namespace platform
