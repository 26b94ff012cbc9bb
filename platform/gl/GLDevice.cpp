/*
 * Implements the engine's drawing device on OpenGL 3.3. It owns one shader program per feature
 * combination, a streamed vertex buffer with a fixed quad index buffer, and textures and render
 * targets kept in maps keyed by id. Target 0 is the back buffer, which is either the window itself
 * or an offscreen framebuffer copied to the window letterboxed on Present. Create must succeed
 * with a current context before drawing; state setters only record values or mark the transform
 * dirty, and Draw, through UseProgram, picks the program and uploads just the uniforms whose
 * stamps changed.
 */
#include "platform/gl/GLDevice.h"

#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace platform
{
namespace
{

GLenum ToGL(BlendFactor factor)
{
    // Maps each engine blend factor to its GL one; a value outside the enum falls back to GL_ONE.
    switch (factor)
    {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SrcColor:
        return GL_SRC_COLOR;
    case BlendFactor::InvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::InvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DestColor:
        return GL_DST_COLOR;
    case BlendFactor::InvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

int VerticesPer(Primitive primitive)
{
    // Quads take four stored vertices each; the index buffer turns each quad into two triangles.
    switch (primitive)
    {
    case Primitive::Lines:
        return 2;
    case Primitive::Triangles:
        return 3;
    case Primitive::Quads:
        return 4;
    }
    return 4;
}

bool RectInside(int x, int y, int width, int height, int outerWidth, int outerHeight)
{
    // Comparing width with outerWidth - x rather than x + width with outerWidth avoids overflow.
    // With outer width 8 and x 6, width 2 fits and width 3 does not.
    return x >= 0 && y >= 0 && width > 0 && height > 0 && width <= outerWidth - x && height <= outerHeight - y;
}

//! Whether blending a fully transparent pixel leaves the destination as it is, so it need not be dropped.
bool BlendKeepsDestinationUnderTransparent(BlendFactor source, BlendFactor destination)
{
    // SrcAlpha with InvSrcAlpha gives 0 × source + 1 × destination for a pixel of alpha 0, and
    // Zero with One keeps the destination for any alpha.
    return (source == BlendFactor::SrcAlpha || source == BlendFactor::Zero) &&
           (destination == BlendFactor::InvSrcAlpha || destination == BlendFactor::One);
}

//! Takes clip space from the engine's conventions to OpenGL's, as a matrix applied after the projection: depth
//! 0..1 becomes -1..1, clip space shifts by half a pixel so that integer coordinates fall on pixel edges as they
//! did on the engine's original renderer, and y is mirrored for framebuffers that keep their top row first.
Matrix ClipConventions(int viewportWidth, int viewportHeight, bool topRowFirst)
{
    // Row-vector layout with the translation in the last row. Depth becomes 2z - w, taking z/w
    // from 0..1 to -1..1; x gains w / width, half a pixel since clip space spans 2 across the
    // viewport, so on an 800-pixel viewport 1/800 is half a pixel.
    const float flip = topRowFirst ? -1.0f : 1.0f;
    const float halfPixelX = viewportWidth > 0 ? 1.0f / viewportWidth : 0.0f;
    const float halfPixelY = viewportHeight > 0 ? 1.0f / viewportHeight : 0.0f;
    return Matrix{{1, 0, 0, 0, 0, flip, 0, 0, 0, 0, 2, 0, halfPixelX, -flip * halfPixelY, -1, 1}};
}

//! Reverses the order of the rows of a rectangle of pixels in place.
void MirrorRows(std::uint32_t* pixels, int width, int height, int pitch)
{
    // pitch counts pixels per row; rows are swapped from both ends inward, and the middle row of
    // an odd height stays in place.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels + static_cast<std::ptrdiff_t>(top) * pitch,
                         pixels + static_cast<std::ptrdiff_t>(top) * pitch + width,
                         pixels + static_cast<std::ptrdiff_t>(bottom) * pitch);
}

} // namespace

GLDevice::~GLDevice()
{
    Destroy();
}

bool GLDevice::Fail(const std::string& message)
{
    // Always false, so methods returning bool write return Fail(...) and those returning ids use
    // Fail(...), 0.
    m_lastError = message;
    return false;
}

bool GLDevice::Create(int width, int height, bool depthBuffer, int vertexCapacity)
{
    Destroy();
    // glGetString returns null when no context is current, which is what this test relies on.
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version)
        return Fail("Failed to create the graphics device: no OpenGL context is current");
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // A 4.x context passes on its major version alone; a 3.x one needs minor 3 or more.
    if (major < 3 || (major == 3 && minor < 3))
        return Fail("Failed to create the graphics device: OpenGL 3.3 is required (context " +
                    std::string(reinterpret_cast<const char*>(version)) + ")");

    m_info.vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    m_info.renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    m_info.version = reinterpret_cast<const char*>(version);
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &m_info.textureStages);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_info.maxTextureSize);

    // Rounded down to whole quads and at least one quad: 1002 becomes 1000 and 3 becomes 4.
    m_capacity = std::max(4, vertexCapacity - vertexCapacity % 4);
    // Zeroed staging storage; CreateBuffers sizes the vertex buffer from it and Draw uploads its
    // first vertices.
    m_vertices.assign(static_cast<std::size_t>(m_capacity) * kVertexStride, 0);
    // Set before the helpers run because Destroy, used below on failure, frees nothing unless the
    // device is marked created.
    m_created = true;
    // Must come before CreateBackBuffer, which decides from the window's depth bits whether to
    // draw to the window directly.
    ReadWindowFormat();
    if (!CreatePrograms() || !CreateBuffers() || !CreateBackBuffer(width, height, depthBuffer))
    {
        // The reason for the failure is kept across Destroy so the caller still sees it.
        const std::string error = m_lastError;
        Destroy();
        m_lastError = error;
        return false;
    }
    // The framebuffer ReadTexture attaches textures to in order to read them.
    glGenFramebuffers(1, &m_readFbo);
    ApplyDefaultStates();
    return true;
}

void GLDevice::Destroy()
{
    if (!m_created)
        return;
    // Target framebuffers go first; their colour textures are in m_textures and are deleted with
    // the rest.
    for (auto& entry : m_targets)
        ReleaseFramebuffer(entry.second.framebuffer);
    m_targets.clear();
    for (auto& entry : m_textures)
        glDeleteTextures(1, &entry.second.name);
    m_textures.clear();
    ReleaseFramebuffer(m_backBuffer);
    ReleaseBuffers();
    glDeleteFramebuffers(1, &m_readFbo);
    glDeleteSamplers(2, m_samplers);
    ReleasePrograms();
    m_readFbo = 0;
    m_samplers[0] = m_samplers[1] = 0;
    m_vertices.clear();
    m_direct = false;
    m_created = false;
}

bool GLDevice::Reset(int width, int height, bool depthBuffer)
{
    // Textures, targets and programs survive a reset; only the buffers and the back buffer are
    // rebuilt.
    if (!m_created)
        return Fail("Failed to reset the graphics device: it was not created");
    // If rebuilding fails below, target 0 has neither a window nor a framebuffer, so
    // SetRenderTarget(0) fails until a later Reset succeeds.
    ReleaseFramebuffer(m_backBuffer);
    m_direct = false;
    ReleaseBuffers();
    if (!CreateBuffers() || !CreateBackBuffer(width, height, depthBuffer))
        return false;
    ApplyDefaultStates();
    return true;
}

bool GLDevice::CreatePrograms()
{
    // m_programs is indexed by feature bits; combinations IsProgramCombination rejects keep a
    // program name of 0.
    for (unsigned features = 0; features < kProgramCombinations; ++features)
    {
        if (!IsProgramCombination(features))
            continue;
        std::string error;
        Program& program = m_programs[features];
        program.name = BuildQuadProgram(features, error);
        if (!program.name)
            return Fail("Failed to build the drawing shader: " + error);
        program.transform = glGetUniformLocation(program.name, "u_transform");
        program.stage1 = glGetUniformLocation(program.name, "u_stage1");
    }
    // No real program has this index, so the next UseProgram always calls glUseProgram.
    m_currentProgram = kProgramCombinations;

    // Sampler 0 serves stage 0 and takes its filter and wrap from SetTextureFilter and
    // SetTextureClamp; sampler 1 keeps fixed settings.
    glGenSamplers(2, m_samplers);
    // Stage 1 always clamps and samples the nearest texel.
    glSamplerParameteri(m_samplers[1], GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(m_samplers[1], GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(m_samplers[1], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m_samplers[1], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindSampler(0, m_samplers[0]);
    glBindSampler(1, m_samplers[1]);
    return true;
}

void GLDevice::ReleasePrograms()
{
    glUseProgram(0);
    for (Program& program : m_programs)
    {
        glDeleteProgram(program.name);
        // Clears the name, uniform locations and stamps along with the program.
        program = Program{};
    }
    m_currentProgram = kProgramCombinations;
}

void GLDevice::ReadWindowFormat()
{
    // The queries below describe whatever framebuffer is bound, so the window's default one is
    // bound first.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    m_window.drawBuffer = static_cast<GLenum>(drawBuffer);
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    m_window.doubleBuffered = doubleBuffered == GL_TRUE;
    GLint alphaBits = 0;
    // Alpha bits are read from the buffer actually drawn to: front left on a window drawing to its
    // front buffer, back left otherwise.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER,
                                          m_window.drawBuffer == GL_FRONT ? GL_FRONT_LEFT : GL_BACK_LEFT,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    m_window.alpha = alphaBits > 0;
    GLint depthType = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
    GLint depthBits = 0;
    // Depth bits are only asked for when a depth attachment exists.
    if (depthType != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &depthBits);
    m_window.depth = depthBits > 0;
    glGetError(); // a window without the queried buffer reports an error, which means "none" here
}

bool GLDevice::CreateBuffers()
{
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // Allocated empty; Draw gives it new storage for each batch.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size()), nullptr, GL_STREAM_DRAW);
    if (glGetError() != GL_NO_ERROR)
        return Fail("Can't create D3D vertex buffer");
    glEnableVertexAttribArray(0);
    // Each vertex holds a position of three floats at byte 0, a colour word at 12, and two texture
    // coordinate pairs at 16 and 24. Passing GL_BGRA as the size lets a 0xAARRGGBB colour word
    // reach the shader as normalised RGBA.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexStride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, kVertexStride, reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kVertexStride, reinterpret_cast<const void*>(16));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, kVertexStride, reinterpret_cast<const void*>(24));

    // Quad n uses vertices 4n to 4n + 3 as triangles (0, 1, 2) and (2, 3, 0): quad 1 gives 4, 5,
    // 6, 6, 7, 4.
    const int quads = m_capacity / 4;
    std::vector<GLushort> indices(static_cast<std::size_t>(quads) * 6);
    for (int n = 0; n < quads; ++n)
    {
        const GLushort base = static_cast<GLushort>(4 * n);
        const GLushort quad[6] = {base, GLushort(base + 1), GLushort(base + 2), GLushort(base + 2), GLushort(base + 3),
                                  base};
        std::copy(quad, quad + 6, indices.begin() + 6 * n);
    }
    glGenBuffers(1, &m_indexBuffer);
    // The element buffer binding is stored in the bound vertex array, so binding m_vao again
    // brings it back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    if (glGetError() != GL_NO_ERROR)
        return Fail("Can't create D3D index buffer");
    return true;
}

void GLDevice::ReleaseBuffers()
{
    glBindVertexArray(0);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
    glDeleteVertexArrays(1, &m_vao);
    m_vertexBuffer = m_indexBuffer = m_vao = 0;
}

bool GLDevice::CreateBackBuffer(int width, int height, bool depth)
{
    // Both sides must be positive and within the largest texture size the context reports.
    if (width <= 0 || height <= 0 || width > m_info.maxTextureSize || height > m_info.maxTextureSize)
        return Fail("Failed to create the back buffer: bad size (" + std::to_string(width) + " x " +
                    std::to_string(height) + ")");
    m_backBuffer.width = width;
    m_backBuffer.height = height;
    m_backBufferDepth = depth;
    // Drawing goes straight to the window when it can show the back buffer, and otherwise to an
    // offscreen framebuffer.
    m_direct = WindowShowsBackBuffer();
    return m_direct || MakeOffscreenBackBuffer();
}

bool GLDevice::WindowShowsBackBuffer() const
{
    // An 800 × 600 back buffer that needs depth stays offscreen on an 800 × 600 window without
    // depth bits.
    return m_windowWidth == m_backBuffer.width && m_windowHeight == m_backBuffer.height &&
           (m_window.depth || !m_backBufferDepth);
}

bool GLDevice::MakeOffscreenBackBuffer()
{
    Framebuffer& fb = m_backBuffer;
    glGenRenderbuffers(1, &fb.color);
    glBindRenderbuffer(GL_RENDERBUFFER, fb.color);
    // The colour storage has no alpha, so destination alpha reads as 1, as it does on a window
    // whose alpha writes are masked.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, fb.width, fb.height);
    if (m_backBufferDepth)
    {
        glGenRenderbuffers(1, &fb.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, fb.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, fb.width, fb.height);
    }
    glGenFramebuffers(1, &fb.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fb.color);
    if (fb.depth)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fb.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR)
    {
        // ReleaseFramebuffer zeroes the size as well, so it is saved and put back; the size stays
        // known for a later move to the window.
        const int width = fb.width;
        const int height = fb.height;
        ReleaseFramebuffer(fb);
        fb.width = width;
        fb.height = height;
        return Fail("Failed to create the back buffer (" + std::to_string(width) + " x " + std::to_string(height) +
                    ")");
    }
    return true;
}

void GLDevice::SetWindowSize(int drawableWidth, int drawableHeight)
{
    m_windowWidth = drawableWidth;
    m_windowHeight = drawableHeight;
    // Only a change in whether the window can show the back buffer moves it; any other resize
    // changes just the letterbox.
    if (m_created && WindowShowsBackBuffer() != m_direct)
        MoveBackBuffer(!m_direct);
}

// The picture moves along, so nothing drawn so far is lost; depth starts cleared. A window that no longer has the
// back buffer's size has lost its contents already, so the new offscreen buffer starts black.
void GLDevice::MoveBackBuffer(bool toWindow)
{
    const int width = m_backBuffer.width;
    const int height = m_backBuffer.height;
    if (toWindow)
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (m_backBuffer.fbo)
        {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m_backBuffer.fbo);
            // Destination y runs from height down to 0, so the offscreen top-row-first picture
            // lands upright on the window.
            glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        if (m_backBufferDepth)
        {
            // glClear honours the depth mask, so it is forced on here and RestoreWriteMasks puts
            // back the engine's setting.
            glDepthMask(GL_TRUE);
            glClearDepth(1.0);
            glClear(GL_DEPTH_BUFFER_BIT);
            RestoreWriteMasks();
        }
        ReleaseFramebuffer(m_backBuffer);
        m_backBuffer.width = width;
        m_backBuffer.height = height;
        m_direct = true;
    }
    else
    {
        m_direct = false;
        if (MakeOffscreenBackBuffer())
            ClearWhole(0xFF000000, true);
    }
    // The window now holds an unpresented frame, so ReadWindow reads the buffer being drawn to.
    m_frameShown = false;
    // Target 0's framebuffer has just changed, so the binding and viewport are applied again.
    BindCurrentTarget();
}

void GLDevice::ReleaseFramebuffer(Framebuffer& framebuffer)
{
    if (framebuffer.fbo)
        glDeleteFramebuffers(1, &framebuffer.fbo);
    if (framebuffer.color)
        glDeleteRenderbuffers(1, &framebuffer.color);
    if (framebuffer.depth)
        glDeleteRenderbuffers(1, &framebuffer.depth);
    // Zeroes names and size alike; callers that need the size afterwards put it back.
    framebuffer = Framebuffer{};
}

void GLDevice::ApplyDefaultStates()
{
    // The vertex array and buffer may have just been replaced by CreateBuffers.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    m_currentProgram = kProgramCombinations;
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    SetBlendFactors(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    glDepthFunc(GL_LEQUAL);
    m_depthWrite = true;
    RestoreWriteMasks();
    // Depth testing starts on only when the back buffer has depth.
    SetDepthTest(m_backBufferDepth);
    SetTextureFilter(true);
    SetTextureClamp(false);
    SetStage1Transform(1.0f, 1.0f, 0.0f, 0.0f);
    m_bound[0] = m_bound[1] = 0;
    // TEXTURE1 comes first so that TEXTURE0 ends up active, which the other texture code expects.
    for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0})
    {
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    m_colorOp = ColorOp::Modulate;
    m_currentTarget = 0;
    m_frameShown = false;
    BindCurrentTarget();
    SetViewport(0, 0, m_backBuffer.width, m_backBuffer.height);
}

void GLDevice::BindCurrentTarget()
{
    const Framebuffer* current = FindFramebuffer(m_currentTarget);
    glBindFramebuffer(GL_FRAMEBUFFER, current ? current->fbo : 0);
    ApplyViewport();
}

// Viewports count from the top; the window's rows count from the bottom.
void GLDevice::ApplyViewport()
{
    const Framebuffer* current = FindFramebuffer(m_currentTarget);
    // Window rows count from the bottom: with a window 600 tall, a viewport at y 0 and 100 high
    // becomes GL y 500. Offscreen framebuffers keep their top row first and take y as it is.
    const int y =
        OnWindow(m_currentTarget) && current ? current->height - m_viewport[1] - m_viewport[3] : m_viewport[1];
    glViewport(m_viewport[0], y, m_viewport[2], m_viewport[3]);
    // The transform depends on the viewport size and on whether the target is the window, so it is
    // composed again before the next draw.
    m_transformDirty = true;
}

GLuint GLDevice::TextureName(TextureId texture) const
{
    const auto it = m_textures.find(texture);
    return it == m_textures.end() ? 0 : it->second.name;
}

bool GLDevice::AllocateStorage(Texture& texture, const std::uint32_t* pixels)
{
    // A full chain down to 1 × 1: a 256 × 64 texture gets 9 levels, the smaller side staying at 1
    // once it gets there.
    int levels = 1;
    if (texture.mipmaps)
        for (int side = std::max(texture.width, texture.height); side > 1; side /= 2)
            ++levels;
    // Clears earlier errors so the check at the end reports only this allocation.
    glGetError();
    glGenTextures(1, &texture.name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    // Capping the level count keeps the texture complete with exactly the levels allocated below.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    // Without pixels the storage is zeroed, so a texture nobody wrote to yet is transparent black. With them the
    // smaller levels are made from the first.
    std::vector<std::uint32_t> zero;
    if (!pixels)
        zero.assign(static_cast<std::size_t>(texture.width) * texture.height, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Row length 0 means rows of exactly w pixels; 32-bit pixels always meet an alignment of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    int w = texture.width;
    int h = texture.height;
    for (int level = 0; level < levels; ++level, w = std::max(1, w / 2), h = std::max(1, h / 2))
    {
        // The zero buffer is sized for level 0 and covers every smaller level too. With pixels,
        // only level 0 is uploaded; the others are allocated empty and then filled by
        // glGenerateMipmap.
        const std::uint32_t* data = pixels ? (level == 0 ? pixels : nullptr) : zero.data();
        // GL_BGRA with GL_UNSIGNED_INT_8_8_8_8_REV reads each word as 0xAARRGGBB; opaque textures
        // store no alpha, so it reads as 1.
        glTexImage2D(GL_TEXTURE_2D, level, texture.opaque ? GL_RGB8 : GL_RGBA8, w, h, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, data);
    }
    if (pixels && levels > 1)
        glGenerateMipmap(GL_TEXTURE_2D);
    // Puts back the engine's stage 0 texture on unit 0.
    glBindTexture(GL_TEXTURE_2D, TextureName(m_bound[0]));
    if (glGetError() == GL_NO_ERROR)
        return true;
    glDeleteTextures(1, &texture.name);
    texture.name = 0;
    return Fail("Failed to create texture: out of video memory (" + std::to_string(texture.width) + " x " +
                std::to_string(texture.height) + ")");
}

TextureId GLDevice::CreateTexture(int width, int height, bool mipmaps)
{
    return MakeTexture(width, height, mipmaps, false);
}

TextureId GLDevice::CreateTextureFrom(int width, int height, bool mipmaps, const std::uint32_t* image, int imageWidth,
                                      int imageHeight)
{
    // The image must be non-empty and fit inside the texture, which its top-left corner fills.
    if (!image || imageWidth <= 0 || imageHeight <= 0 || imageWidth > width || imageHeight > height)
        return Fail("Failed to create texture: bad image (" + std::to_string(imageWidth) + " x " +
                    std::to_string(imageHeight) + ")"),
               0;
    // Checked before the padded copy, so a bad size fails without allocating.
    if (!CheckTextureSize(width, height))
        return 0;
    if (imageWidth == width && imageHeight == height)
        return MakeTexture(width, height, mipmaps, false, image);
    // The image with zeros right of and below it: every texel written once, then one upload.
    std::unique_ptr<std::uint32_t[]> padded(new std::uint32_t[static_cast<std::size_t>(width) * height]);
    for (int y = 0; y < height; ++y)
    {
        std::uint32_t* row = padded.get() + static_cast<std::size_t>(y) * width;
        // A 3 × 2 image in a 4 × 4 texture gives rows 0 and 1 three image texels and one zero, and
        // rows 2 and 3 four zeros.
        const int copied = y < imageHeight ? imageWidth : 0;
        std::copy_n(image + static_cast<std::size_t>(y) * imageWidth, copied, row);
        std::fill(row + copied, row + width, 0u);
    }
    return MakeTexture(width, height, mipmaps, false, padded.get());
}

bool GLDevice::CheckTextureSize(int width, int height)
{
    if (!m_created)
        return Fail("Failed to create texture: no device");
    if (width <= 0 || height <= 0 || width > m_info.maxTextureSize || height > m_info.maxTextureSize)
        return Fail("Failed to create texture: bad size (" + std::to_string(width) + " x " + std::to_string(height) +
                    ")");
    return true;
}

TextureId GLDevice::MakeTexture(int width, int height, bool mipmaps, bool opaque, const std::uint32_t* pixels)
{
    if (!CheckTextureSize(width, height))
        return 0;
    Texture texture;
    texture.width = width;
    texture.height = height;
    texture.mipmaps = mipmaps;
    texture.opaque = opaque;
    if (!AllocateStorage(texture, pixels))
        return 0;
    // Ids come from a running counter; 0 is what the failures above return.
    const TextureId id = m_nextTexture++;
    m_textures.emplace(id, texture);
    return id;
}

void GLDevice::DeleteTexture(TextureId texture)
{
    const auto it = m_textures.find(texture);
    if (it == m_textures.end())
        return;
    // Stages bound to the texture are cleared first so none keeps an id whose name is gone.
    for (int stage = 0; stage < 2; ++stage)
        if (m_bound[stage] == texture)
            SetTexture(stage, 0);
    glDeleteTextures(1, &it->second.name);
    m_textures.erase(it);
}

bool GLDevice::TextureSize(TextureId texture, int& width, int& height) const
{
    const auto it = m_textures.find(texture);
    if (it == m_textures.end())
        return false;
    width = it->second.width;
    height = it->second.height;
    return true;
}

bool GLDevice::WriteTexture(TextureId texture, int x, int y, int width, int height, const std::uint32_t* pixels,
                            int pitch)
{
    const auto it = m_textures.find(texture);
    // Fails for an unknown texture, null pixels, a pitch below the width, or a rectangle not
    // wholly inside level 0.
    if (it == m_textures.end() || !pixels || pitch < width ||
        !RectInside(x, y, width, height, it->second.width, it->second.height))
        return Fail("Failed to write texture: bad texture or rectangle");
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, it->second.name);
    // pitch is in pixels, the unit GL_UNPACK_ROW_LENGTH takes; it goes back to 0 right after the
    // upload so later uploads are not affected.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The smaller levels are rebuilt from level 0 after each write so they match it.
    if (it->second.mipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, TextureName(m_bound[0]));
    return true;
}

bool GLDevice::ReadFramebuffer(GLuint fbo, int fbWidth, int fbHeight, int x, int y, int width, int height,
                               std::uint32_t* pixels, int pitch)
{
    if (!pixels || pitch < width || !RectInside(x, y, width, height, fbWidth, fbHeight))
        return Fail("Failed to read pixels: bad rectangle");
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ROW_LENGTH, pitch);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    const Framebuffer* current = FindFramebuffer(m_currentTarget);
    // Binding GL_FRAMEBUFFER resets both the read and the draw binding to the current target.
    glBindFramebuffer(GL_FRAMEBUFFER, current ? current->fbo : 0);
    return true;
}

// A frame shown on a double-buffered window has gone to its front buffer; before that, and on a single-buffered
// window, the frame is where it is drawn.
bool GLDevice::ReadWindow(int x, int y, int width, int height, std::uint32_t* pixels, int pitch)
{
    // The window is only read while drawn to directly, and then the back buffer's size is the
    // window's.
    const int windowHeight = m_backBuffer.height;
    if (!pixels || pitch < width || !RectInside(x, y, width, height, m_backBuffer.width, windowHeight))
        return Fail("Failed to read pixels: bad rectangle");
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(m_frameShown && m_window.doubleBuffered ? GL_FRONT : m_window.drawBuffer);
    // The rectangle is turned over in y: with a 600-row window, y 10 and height 20 read from GL
    // row 570. The rows come back bottom first, so MirrorRows below puts them top first.
    const bool read = ReadFramebuffer(0, m_backBuffer.width, windowHeight, x, windowHeight - y - height, width, height,
                                      pixels, pitch);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Puts back the read buffer the window draws to.
    glReadBuffer(m_window.drawBuffer);
    // Restores the current target's binding and viewport after the reads above.
    BindCurrentTarget();
    MirrorRows(pixels, width, height, pitch);
    return read;
}

bool GLDevice::ReadTexture(TextureId texture, int x, int y, int width, int height, std::uint32_t* pixels, int pitch)
{
    const auto it = m_textures.find(texture);
    if (it == m_textures.end())
        return Fail("Failed to read texture: unknown texture");
    glBindFramebuffer(GL_FRAMEBUFFER, m_readFbo);
    // Texture rows were uploaded top row first and come back in that order, so no mirroring is
    // needed.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, it->second.name, 0);
    return ReadFramebuffer(m_readFbo, it->second.width, it->second.height, x, y, width, height, pixels, pitch);
}

bool GLDevice::AttachAndCheck(Framebuffer& framebuffer, GLuint colorTexture)
{
    glGenFramebuffers(1, &framebuffer.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    if (framebuffer.depth)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, framebuffer.depth);
    // The check needs this framebuffer bound, and the current target is rebound right after so the
    // caller's state is unchanged.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    BindCurrentTarget();
    return complete && glGetError() == GL_NO_ERROR;
}

bool GLDevice::MakeTargetStorage(Target& target, int width, int height)
{
    // A target made again keeps its texture id, so whoever holds it draws the new contents.
    const auto it = m_textures.find(target.texture);
    if (it == m_textures.end())
        target.texture = MakeTexture(width, height, false, true);
    else
    {
        // The old name is deleted and storage made again under the same id; stages that have the
        // id bound are pointed at the new name.
        glDeleteTextures(1, &it->second.name);
        it->second.name = 0;
        if (AllocateStorage(it->second))
            RebindIfBound(target.texture);
        else
            DeleteTexture(target.texture), target.texture = 0;
    }
    if (!target.texture)
        return false;
    Framebuffer& fb = target.framebuffer;
    fb.width = width;
    fb.height = height;
    // Each target with depth gets its own depth renderbuffer.
    if (target.depth)
    {
        glGenRenderbuffers(1, &fb.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, fb.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    }
    if (!AttachAndCheck(fb, TextureName(target.texture)))
    {
        // The size is kept after the release, as in MakeOffscreenBackBuffer.
        ReleaseFramebuffer(fb);
        fb.width = width;
        fb.height = height;
        return Fail("Failed to create render target (" + std::to_string(width) + " x " + std::to_string(height) + ")");
    }
    return true;
}

void GLDevice::RebindIfBound(TextureId texture)
{
    for (int stage = 0; stage < 2; ++stage)
        if (m_bound[stage] == texture)
        {
            glActiveTexture(stage == 0 ? GL_TEXTURE0 : GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, TextureName(texture));
        }
    // Leaves unit 0 active, as the other texture code expects.
    glActiveTexture(GL_TEXTURE0);
}

TargetId GLDevice::CreateTarget(int width, int height, bool depthBuffer)
{
    if (!m_created)
        return Fail("Failed to create render target: no device"), 0;
    Target target;
    target.depth = depthBuffer;
    if (!MakeTargetStorage(target, width, height))
    {
        // Frees the texture if storage made it before the framebuffer failed.
        DeleteTexture(target.texture);
        return 0;
    }
    const TargetId id = m_nextTarget++;
    m_targets.emplace(id, target);
    return id;
}

bool GLDevice::RecreateTarget(TargetId target)
{
    const auto it = m_targets.find(target);
    if (it == m_targets.end())
        return Fail("Failed to re-create render target: unknown target");
    Target& record = it->second;
    const int width = record.framebuffer.width;
    const int height = record.framebuffer.height;
    // Drawing is moved to the back buffer first so nothing is left bound to a framebuffer about to
    // be deleted.
    if (m_currentTarget == target)
        SetRenderTarget(0);
    ReleaseFramebuffer(record.framebuffer);
    record.framebuffer.width = width;
    record.framebuffer.height = height;
    // The contents are lost, but the target and texture ids stay the same.
    return MakeTargetStorage(record, width, height);
}

void GLDevice::DeleteTarget(TargetId target)
{
    const auto it = m_targets.find(target);
    if (it == m_targets.end())
        return;
    if (m_currentTarget == target)
        SetRenderTarget(0);
    ReleaseFramebuffer(it->second.framebuffer);
    // The target's texture goes with it, so ids taken from TargetTexture no longer name anything.
    DeleteTexture(it->second.texture);
    m_targets.erase(it);
}

TextureId GLDevice::TargetTexture(TargetId target) const
{
    const auto it = m_targets.find(target);
    return it == m_targets.end() ? 0 : it->second.texture;
}

bool GLDevice::TargetHasDepth(TargetId target) const
{
    if (target == 0)
        return m_backBufferDepth;
    const auto it = m_targets.find(target);
    return it != m_targets.end() && it->second.framebuffer.depth != 0;
}

const GLDevice::Framebuffer* GLDevice::FindFramebuffer(TargetId target) const
{
    // Target 0 exists while drawing goes to the window or to the offscreen framebuffer, and is
    // null after a failed Reset left neither.
    if (target == 0)
        return m_direct || m_backBuffer.fbo ? &m_backBuffer : nullptr;
    const auto it = m_targets.find(target);
    return it == m_targets.end() || !it->second.framebuffer.fbo ? nullptr : &it->second.framebuffer;
}

bool GLDevice::ReadTarget(TargetId target, int x, int y, int width, int height, std::uint32_t* pixels, int pitch)
{
    const Framebuffer* fb = FindFramebuffer(target);
    if (!fb)
        return Fail("Failed to read render target: unknown target");
    // The window is read by ReadWindow, which chooses the buffer to read and turns the rows over.
    if (OnWindow(target))
        return ReadWindow(x, y, width, height, pixels, pitch);
    return ReadFramebuffer(fb->fbo, fb->width, fb->height, x, y, width, height, pixels, pitch);
}

bool GLDevice::SetRenderTarget(TargetId target)
{
    const Framebuffer* fb = FindFramebuffer(target);
    if (!fb)
        return Fail("Failed to set render target: unknown target");
    // The framebuffer name is 0 for the window.
    glBindFramebuffer(GL_FRAMEBUFFER, fb->fbo);
    m_currentTarget = target;
    // Setting a target resets the viewport to the whole of it.
    SetViewport(0, 0, fb->width, fb->height);
    return true;
}

void GLDevice::Clear(std::uint32_t argb, bool depth)
{
    // Clearing the window starts a frame that has not been presented.
    if (OnWindow(m_currentTarget))
        m_frameShown = false;
    ClearWhole(argb, depth);
}

// Clearing ignores the write masks, as the engine expects. Destination alpha reads as 1 everywhere; only a
// window with alpha bits stores it.
void GLDevice::ClearWhole(std::uint32_t argb, bool depth)
{
    // The alpha byte of argb is ignored and the colour is cleared opaque: 0x80FF0000 clears to
    // opaque red.
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f, 1.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    if (depth)
    {
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(mask);
    RestoreWriteMasks();
}

// A window with alpha bits keeps them at 1, as a back buffer without alpha reads.
void GLDevice::RestoreWriteMasks()
{
    // Alpha writes are masked only on windows with alpha bits; clears still write alpha because
    // ClearWhole opens the mask first.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, m_window.alpha ? GL_FALSE : GL_TRUE);
    glDepthMask(m_depthWrite ? GL_TRUE : GL_FALSE);
}

void GLDevice::SetViewport(int x, int y, int width, int height)
{
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
    ApplyViewport();
}

void GLDevice::SetProjection(const Matrix& projection)
{
    m_projection = projection;
    m_transformDirty = true;
}

void GLDevice::SetView(const Matrix& view)
{
    m_view = view;
    m_transformDirty = true;
}

void GLDevice::SetBlendFactors(BlendFactor source, BlendFactor destination)
{
    m_blend[0] = source;
    m_blend[1] = destination;
    // Applied to GL at once and also kept, because DrawFeatures decides on the alpha test from
    // them.
    glBlendFunc(ToGL(source), ToGL(destination));
}

void GLDevice::SetDepthTest(bool on)
{
    m_depthTest = on;
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

void GLDevice::SetDepthWrite(bool on)
{
    m_depthWrite = on;
    // Kept so RestoreWriteMasks can reapply it after clears force the mask on.
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void GLDevice::SetColorOp(ColorOp op)
{
    // Takes effect at the next draw, when DrawFeatures reads it to pick the program.
    m_colorOp = op;
}

void GLDevice::SetTexture(int stage, TextureId texture)
{
    // Stages other than 0 and 1 are ignored, and binding the id already bound does nothing.
    if (stage < 0 || stage > 1 || m_bound[stage] == texture)
        return;
    m_bound[stage] = texture;
    glActiveTexture(stage == 0 ? GL_TEXTURE0 : GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, TextureName(texture));
    glActiveTexture(GL_TEXTURE0);
}

void GLDevice::SetTextureFilter(bool linear)
{
    glSamplerParameteri(m_samplers[0], GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    // Minification always uses a mipmap filter; textures without mipmaps stay complete because
    // their level count is capped at one.
    glSamplerParameteri(m_samplers[0], GL_TEXTURE_MIN_FILTER,
                        linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
}

void GLDevice::SetTextureClamp(bool clamp)
{
    const GLint mode = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glSamplerParameteri(m_samplers[0], GL_TEXTURE_WRAP_S, mode);
    glSamplerParameteri(m_samplers[0], GL_TEXTURE_WRAP_T, mode);
}

void GLDevice::SetStage1Transform(float scaleX, float scaleY, float offsetX, float offsetY)
{
    m_stage1[0] = scaleX;
    m_stage1[1] = scaleY;
    m_stage1[2] = offsetX;
    m_stage1[3] = offsetY;
    // Each program compares its own stamp with this one and uploads the values when they differ.
    ++m_stage1Stamp;
}

void GLDevice::ComposeTransform()
{
    const bool topRowFirst = !OnWindow(m_currentTarget);
    // Row vectors apply view, then projection, then the clip conventions; only offscreen targets
    // keep their top row first.
    m_transform = m_view * m_projection * ClipConventions(m_viewport[2], m_viewport[3], topRowFirst);
    ++m_transformStamp;
    m_transformDirty = false;
}

unsigned GLDevice::DrawFeatures() const
{
    unsigned features = 0;
    // The id must still name a GL texture; ColorOp::Add only counts when stage 0 has a texture.
    if (m_bound[0] && TextureName(m_bound[0]))
        features |= m_colorOp == ColorOp::Add ? kProgramTexture0 | kProgramAdd : kProgramTexture0;
    if (m_bound[1] && TextureName(m_bound[1]))
        features |= kProgramTexture1;
    // Dropping a transparent pixel only differs from blending it where it would write depth or change colour.
    const bool writesDepth = m_depthTest && m_depthWrite && TargetHasDepth(m_currentTarget);
    if (writesDepth || !BlendKeepsDestinationUnderTransparent(m_blend[0], m_blend[1]))
        features |= kProgramAlphaTest;
    return features;
}

void GLDevice::UseProgram()
{
    const unsigned features = DrawFeatures();
    Program& program = m_programs[features];
    // glUseProgram is called only when the feature combination changes.
    if (features != m_currentProgram)
    {
        glUseProgram(program.name);
        m_currentProgram = features;
    }
    if (m_transformDirty)
        ComposeTransform();
    // Each program remembers the stamp it last received, so switching back to a program uploads
    // the transform only if it missed a change.
    if (program.transformStamp != m_transformStamp)
    {
        // Row-major for row vectors is column-major for column vectors: no transpose needed.
        glUniformMatrix4fv(program.transform, 1, GL_FALSE, m_transform.m);
        program.transformStamp = m_transformStamp;
    }
    // The stage 1 uniform is only uploaded to programs that sample stage 1.
    if ((features & kProgramTexture1) && program.stage1Stamp != m_stage1Stamp)
    {
        glUniform4fv(program.stage1, 1, m_stage1);
        program.stage1Stamp = m_stage1Stamp;
    }
}

void GLDevice::Draw(Primitive primitive, int count)
{
    const int perPrimitive = VerticesPer(primitive);
    // count is in primitives: with a capacity of 1000 vertices, at most 250 quads, 333 triangles
    // or 500 lines; larger batches draw nothing.
    if (!m_created || count <= 0 || count > m_capacity / perPrimitive)
        return;
    UseProgram();
    if (OnWindow(m_currentTarget))
        m_frameShown = false;
    const int vertices = count * perPrimitive;
    // New storage for every batch: the driver keeps drawing from the previous one while this one is copied, and
    // copies only the vertices drawn.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices) * kVertexStride, m_vertices.data(), GL_STREAM_DRAW);
    switch (primitive)
    {
    case Primitive::Lines:
        glDrawArrays(GL_LINES, 0, vertices);
        break;
    case Primitive::Triangles:
        glDrawArrays(GL_TRIANGLES, 0, vertices);
        break;
    case Primitive::Quads:
        // Six indices per quad from the index buffer built in CreateBuffers.
        glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr);
        break;
    }
}

void GLDevice::Finish()
{
    glFinish();
}

void GLDevice::Present()
{
    if (!m_created)
        return;
    // When drawing goes to the window the frame is already there; otherwise it is copied in
    // letterboxed.
    if (!m_direct)
        ShowLetterboxed();
    // From here ReadWindow reads the front buffer of a double-buffered window.
    m_frameShown = true;
}

void GLDevice::ShowLetterboxed()
{
    // Nothing is shown without a window size or an offscreen framebuffer.
    if (m_windowWidth <= 0 || m_windowHeight <= 0 || !m_backBuffer.fbo)
        return;
    const int width = m_backBuffer.width;
    const int height = m_backBuffer.height;
    // The same placement the platform uses to map mouse positions back.
    const Letterbox box(width, height, m_windowWidth, m_windowHeight);
    const int left = box.X();
    // The letterbox counts from the top and GL from the bottom: in a window 600 tall, a box at y
    // 50 and 500 high has its bottom at 50.
    const int bottom = m_windowHeight - box.Y() - box.Height();
    const int shownWidth = box.Width();
    const int shownHeight = box.Height();

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Clears the whole window black, which leaves the bars around the picture.
    ClearWhole(0xFF000000, false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_backBuffer.fbo);
    // The back buffer keeps its top row first; the window's first row is its bottom one.
    const GLenum filter = shownWidth == width && shownHeight == height ? GL_NEAREST : GL_LINEAR;
    // A destination running from top down to bottom turns the rows over; scaling by exactly 1 uses
    // nearest filtering so pixels are copied unchanged.
    glBlitFramebuffer(0, 0, width, height, left, bottom + shownHeight, left + shownWidth, bottom, GL_COLOR_BUFFER_BIT,
                      filter);
    // Rebinds the current target, since the blit left the window and the back buffer bound.
    BindCurrentTarget();
}

} // namespace platform
