#pragma once

#include "FrameTimer.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

// The floor the engine's sprite frames are measured against: a plain SDL2 + OpenGL 3.3 core program of our own,
// outside the engine, drawing N textured, alpha-blended sprites with one static index buffer, one vertex buffer
// filled every frame and one draw call, straight into its own window. It draws the picture the engine draws for
// the same sprites (same texture, same places, same order), so the benchmarks can check both pictures pixel for
// pixel.
//
// The floor has its own window and context; each frame makes them current and gives the calling thread's
// previous context back afterwards, so it can alternate with the engine's frames in one process.

class FloorRenderer
{
public:
    //! Where one sprite sits (its top-left corner) and which part of the texture it shows, in texels.
    struct Layout
    {
        float size = 0.0f;       //!< width and height in pixels, the same in texels
        float texelX = 0.0f;     //!< left of the shown square in the texture
        float texelY = 0.0f;     //!< top of the shown square in the texture
        std::uint32_t clear = 0; //!< ARGB the frame is cleared to
    };

    FloorRenderer() = default;
    ~FloorRenderer();
    FloorRenderer(const FloorRenderer&) = delete;
    FloorRenderer& operator=(const FloorRenderer&) = delete;

    //! Opens a width x height window for up to maxSprites sprites of the square ARGB texture (top row first).
    //! The projection (column-major) takes pixel coordinates, y down, to clip space. False, with the reason on
    //! stderr, when it cannot.
    bool Start(int width, int height, const float projection[16], int maxSprites, const std::uint32_t* texels,
               int textureSize);
    void Stop();

    //! Draws one frame of sprites at places (left, top pairs) in that order: clear, sprites, swap and glFinish.
    FrameCost DrawFrame(const std::vector<float>& places, const Layout& layout);
    //! The window's pixels as ARGB, top row first.
    std::vector<std::uint32_t> ReadFrame();

private:
    struct Vertex
    {
        float x, y, u, v;
        std::uint32_t color; //!< R, G, B, A bytes in memory order
    };

    bool MakeContext(int width, int height);
    bool MakeProgram(const float projection[16]);
    void MakeBuffers(int maxSprites);
    void MakeTexture(const std::uint32_t* texels, int textureSize);
    void FillVertices(const std::vector<float>& places, const Layout& layout);
    void Enter();
    void Leave();

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    SDL_Window* m_previousWindow = nullptr;
    SDL_GLContext m_previousContext = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_maxSprites = 0;
    float m_textureSize = 1.0f;
    unsigned m_program = 0;
    unsigned m_vao = 0;
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
    unsigned m_texture = 0;
    std::vector<Vertex> m_vertices;
};
