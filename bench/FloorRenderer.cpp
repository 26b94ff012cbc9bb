/*
 * Draws the reference sprite picture in its own SDL window, using its own OpenGL 3.3 core context.
 * Start remembers the current context, builds the window, shader program, static index buffer,
 * streamed vertex buffer and texture, then restores the remembered context. DrawFrame and
 * ReadFrame each make the floor's context current through Enter and give the previous one back
 * through Leave, so they can be called between engine frames. ReadFrame reads the front buffer, so
 * it shows the frame most recently swapped by DrawFrame. Stop releases everything and is a no-op
 * once the context is gone.
 */
#include "FloorRenderer.h"

#ifndef GL_GLEXT_PROTOTYPES
// This makes glcorearb.h declare the GL functions directly, so they are called by name rather than
// through loaded function pointers.
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace
{

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main()
{
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// FillVertices always gives each vertex opaque white, so the output equals the texel.
const char* const kFragmentShader = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main()
{
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

// Returns 0 on failure, after printing the compile log; 0 is never a valid shader name.
GLuint CompileShader(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    std::fprintf(stderr, "floor: shader: %s\n", log);
    glDeleteShader(shader);
    return 0;
}

} // namespace

FloorRenderer::~FloorRenderer()
{
    Stop();
}

bool FloorRenderer::Start(int width, int height, const float projection[16], int maxSprites,
                          const std::uint32_t* texels, int textureSize)
{
    // The current context is saved before MakeContext makes the new one current, so Leave can
    // restore the engine's context.
    m_previousWindow = SDL_GL_GetCurrentWindow();
    m_previousContext = SDL_GL_GetCurrentContext();
    if (!MakeContext(width, height))
        return false;
    // The buffers and texture are made only when the program links, but Leave runs in either case.
    const bool made = MakeProgram(projection);
    if (made)
    {
        MakeBuffers(maxSprites);
        MakeTexture(texels, textureSize);
    }
    Leave();
    return made;
}

bool FloorRenderer::MakeContext(int width, int height)
{
    m_width = width;
    m_height = height;
    // Resetting first stops attributes set earlier for the engine's window from carrying over into
    // this context. Depth size 0 is enough because nothing uses depth testing.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    m_window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_OPENGL);
    m_context = m_window ? SDL_GL_CreateContext(m_window) : nullptr;
    if (!m_context)
    {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    // With swap interval 0, SwapWindow does not wait for vertical sync, so the timing includes no
    // sync wait.
    SDL_GL_SetSwapInterval(0);
    return true;
}

bool FloorRenderer::MakeProgram(const float projection[16])
{
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment)
        return false;
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    glLinkProgram(m_program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        std::fprintf(stderr, "floor: the shader program does not link\n");
        return false;
    }
    // The program is bound once and left bound, since nothing else ever runs in this context.
    glUseProgram(m_program);
    glUniform1i(glGetUniformLocation(m_program, "u_texture"), 0);
    // GL_FALSE because the projection is already column-major.
    glUniformMatrix4fv(glGetUniformLocation(m_program, "u_projection"), 1, GL_FALSE, projection);
    glViewport(0, 0, m_width, m_height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

void FloorRenderer::MakeBuffers(int maxSprites)
{
    m_maxSprites = maxSprites;
    m_vertices.resize(static_cast<std::size_t>(maxSprites) * 4);
    std::vector<GLuint> indices(static_cast<std::size_t>(maxSprites) * 6);
    for (int n = 0; n < maxSprites; ++n)
    {
        const GLuint base = static_cast<GLuint>(4 * n);
        // Each sprite forms two triangles that share a diagonal. For n = 1 the base is 4, giving
        // indices 4 5 6 and 6 7 4.
        const GLuint quad[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
        std::copy(quad, quad + 6, indices.begin() + 6 * n);
    }
    // The vertex array object records the element buffer binding and the three attribute layouts,
    // so DrawFrame only has to re-specify the vertex data.
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // The four colour bytes are normalised, so 0xFF becomes 1.0 in the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
}

void FloorRenderer::MakeTexture(const std::uint32_t* texels, int textureSize)
{
    m_textureSize = static_cast<float>(textureSize);
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // With max level 0, the texture is complete without mipmaps, which linear minification needs.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // BGRA with 8_8_8_8_REV reads each uint32 as ARGB on any byte order. Row 0 of the data is the
    // texture's first row, at v = 0.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, textureSize, textureSize, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels);
}

void FloorRenderer::Stop()
{
    // Returning early when there is no context makes a second Stop, or the destructor after Stop,
    // do nothing.
    if (!m_context)
        return;
    // Deleting GL objects acts on the current context, so the floor's context is entered first.
    Enter();
    glDeleteTextures(1, &m_texture);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
    glDeleteVertexArrays(1, &m_vao);
    glDeleteProgram(m_program);
    Leave();
    SDL_GL_DeleteContext(m_context);
    SDL_DestroyWindow(m_window);
    m_context = nullptr;
    m_window = nullptr;
}

void FloorRenderer::Enter()
{
    // The current context is saved on each call, so Leave restores whatever context the caller
    // had.
    m_previousWindow = SDL_GL_GetCurrentWindow();
    m_previousContext = SDL_GL_GetCurrentContext();
    SDL_GL_MakeCurrent(m_window, m_context);
}

void FloorRenderer::Leave()
{
    SDL_GL_MakeCurrent(m_previousWindow, m_previousContext);
}

void FloorRenderer::FillVertices(const std::vector<float>& places, const Layout& layout)
{
    // With texelX 0, size 32 and a 32-texel texture, u and v run from 0 to 1 and the whole texture
    // is shown.
    const float u0 = layout.texelX / m_textureSize;
    const float v0 = layout.texelY / m_textureSize;
    const float u1 = (layout.texelX + layout.size) / m_textureSize;
    const float v1 = (layout.texelY + layout.size) / m_textureSize;
    Vertex* out = m_vertices.data();
    // A trailing unpaired value in places is ignored.
    for (std::size_t i = 0; i + 1 < places.size(); i += 2, out += 4)
    {
        const float left = places[i];
        const float top = places[i + 1];
        const float right = left + layout.size;
        const float bottom = top + layout.size;
        out[0] = {left, top, u0, v0, 0xFFFFFFFFu};
        out[1] = {right, top, u1, v0, 0xFFFFFFFFu};
        out[2] = {right, bottom, u1, v1, 0xFFFFFFFFu};
        out[3] = {left, bottom, u0, v1, 0xFFFFFFFFu};
    }
}

FrameCost FloorRenderer::DrawFrame(const std::vector<float>& places, const Layout& layout)
{
    // The draw is capped at maxSprites, the size of the index buffer.
    const int sprites = std::min(static_cast<int>(places.size() / 2), m_maxSprites);
    Enter();
    const FrameTimer timer;
    FillVertices(places, layout);
    // The buffer is re-specified with only this frame's vertices. The array buffer bound in
    // MakeBuffers is still bound in this context.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites) * 4 * static_cast<GLsizeiptr>(sizeof(Vertex)),
                 m_vertices.data(), GL_STREAM_DRAW);
    // The clear colour ignores the alpha byte. 0xFF203040 clears to 0x20/255, 0x30/255 and
    // 0x40/255 with alpha 1.
    glClearColor(((layout.clear >> 16) & 0xFF) / 255.0f, ((layout.clear >> 8) & 0xFF) / 255.0f,
                 (layout.clear & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawElements(GL_TRIANGLES, sprites * 6, GL_UNSIGNED_INT, nullptr);
    SDL_GL_SwapWindow(m_window);
    // glFinish after the swap makes the measured time include the GPU's work. The timer starts
    // after Enter, so the context switch itself is not counted.
    glFinish();
    const FrameCost cost = timer.Elapsed();
    Leave();
    return cost;
}

std::vector<std::uint32_t> FloorRenderer::ReadFrame()
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(m_width) * m_height);
    Enter();
    // After the swap, the drawn frame is in the front buffer.
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, m_width, m_height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    glReadBuffer(GL_BACK);
    Leave();
    // The window's first row is its bottom one.
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + top * m_width, pixels.begin() + (top + 1) * m_width,
                         pixels.begin() + bottom * m_width);
    return pixels;
}
