#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

// A hidden SDL window with an OpenGL 3.3 core context, for tests that drive the GL device directly.

namespace testing_support
{

class GLTestContext
{
public:
    GLTestContext(int width = 64, int height = 64)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        m_window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (m_window)
            m_context = SDL_GL_CreateContext(m_window);
    }

    ~GLTestContext()
    {
        if (m_context)
            SDL_GL_DeleteContext(m_context);
        if (m_window)
            SDL_DestroyWindow(m_window);
        // Video stays initialised: quitting unloads the GL driver, whose allocations then look leaked.
    }

    bool Ok() const { return m_context != nullptr; }
    const char* Error() const { return SDL_GetError(); }

    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

private:
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
};

} // namespace testing_support
