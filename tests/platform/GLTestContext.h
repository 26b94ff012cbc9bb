#pragma once

#include <SDL.h>

// A hidden SDL window with an OpenGL 3.3 core context, for tests that drive the GL device directly. One
// context serves the whole test program and is never destroyed: Mesa's llvmpipe loses a little memory with
// every context it destroys, which the leak checker would pin on the test.

namespace testing_support
{

class GLTestContext
{
public:
    //! The shared context, current on the calling thread: a test that made a context of its own (an SDL window
    //! of the platform under test) leaves none current when it ends.
    static GLTestContext& Shared()
    {
        static GLTestContext* context = new GLTestContext();
        if (context->Ok())
            SDL_GL_MakeCurrent(context->m_window, context->m_context);
        return *context;
    }

    bool Ok() const { return m_context != nullptr; }
    const char* Error() const { return SDL_GetError(); }

    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

private:
    GLTestContext()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        m_window = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (m_window)
            m_context = SDL_GL_CreateContext(m_window);
    }

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
};

} // namespace testing_support
