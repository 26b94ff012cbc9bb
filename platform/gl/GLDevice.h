#pragma once

#include "platform/GraphicsDevice.h"
#include "platform/gl/GLHeaders.h"
#include "platform/gl/GLProgram.h"

#include <unordered_map>
#include <vector>

namespace platform
{

//! The graphics device on an OpenGL 3.3 core context. Render targets are framebuffer objects. The back buffer is
//! the window's own framebuffer whenever the window shows the picture unscaled (its drawable area has the back
//! buffer's size, and a depth buffer when the back buffer needs one); otherwise it is a framebuffer object of the
//! screen's size that Present shows scaled and letterboxed.
//!
//! Framebuffer objects keep their top row first; the window keeps its bottom row first, so its draws, viewports
//! and reads are mirrored vertically.
class GLDevice final : public GraphicsDevice
{
public:
    GLDevice() = default;
    ~GLDevice() override;

    bool Create(int width, int height, bool depthBuffer, int vertexCapacity) override;
    void Destroy() override;
    bool Reset(int width, int height, bool depthBuffer) override;
    DeviceInfo Info() const override { return m_info; }
    std::string LastError() const override { return m_lastError; }

    TextureId CreateTexture(int width, int height, bool mipmaps) override;
    TextureId CreateTextureFrom(int width, int height, bool mipmaps, const std::uint32_t* image, int imageWidth,
                                int imageHeight) override;
    void DeleteTexture(TextureId texture) override;
    bool TextureSize(TextureId texture, int& width, int& height) const override;
    bool WriteTexture(TextureId texture, int x, int y, int width, int height, const std::uint32_t* pixels,
                      int pitch) override;
    bool ReadTexture(TextureId texture, int x, int y, int width, int height, std::uint32_t* pixels, int pitch) override;

    TargetId CreateTarget(int width, int height, bool depthBuffer) override;
    bool RecreateTarget(TargetId target) override;
    void DeleteTarget(TargetId target) override;
    TextureId TargetTexture(TargetId target) const override;
    bool TargetHasDepth(TargetId target) const override;
    bool ReadTarget(TargetId target, int x, int y, int width, int height, std::uint32_t* pixels, int pitch) override;

    bool SetRenderTarget(TargetId target) override;
    void Clear(std::uint32_t argb, bool depth) override;
    void SetViewport(int x, int y, int width, int height) override;
    void SetProjection(const Matrix& projection) override;
    void SetView(const Matrix& view) override;
    void SetBlendFactors(BlendFactor source, BlendFactor destination) override;
    void SetDepthTest(bool on) override;
    void SetDepthWrite(bool on) override;
    void SetColorOp(ColorOp op) override;
    void SetTexture(int stage, TextureId texture) override;
    void SetTextureFilter(bool linear) override;
    void SetTextureClamp(bool clamp) override;
    void SetStage1Transform(float scaleX, float scaleY, float offsetX, float offsetY) override;

    void* Vertices() override { return m_vertices.data(); }
    void Draw(Primitive primitive, int count) override;
    void Finish() override;
    void SetWindowSize(int drawableWidth, int drawableHeight) override;
    void Present() override;

private:
    struct Texture
    {
        GLuint name = 0;
        int width = 0;
        int height = 0;
        bool mipmaps = false;
        bool opaque = false; //!< no alpha channel: render targets, like the back buffer
    };

    struct Framebuffer
    {
        GLuint fbo = 0;   //!< 0 for the back buffer while it is the window's own
        GLuint color = 0; //!< renderbuffer for the back buffer; unused for targets (their texture is the colour)
        GLuint depth = 0; //!< renderbuffer, 0 without depth
        int width = 0;
        int height = 0;
    };

    //! A shader program and the uniform values it was last given.
    struct Program
    {
        GLuint name = 0;
        GLint transform = -1;
        GLint stage1 = -1;
        unsigned transformStamp = 0; //!< matches m_transformStamp when u_transform is current
        unsigned stage1Stamp = 0;    //!< matches m_stage1Stamp when u_stage1 is current
    };

    //! What the window's default framebuffer offers, read once when the device is made.
    struct WindowFormat
    {
        GLenum drawBuffer = GL_BACK;
        bool doubleBuffered = false;
        bool alpha = false; //!< it has alpha bits, which drawing must leave at 1
        bool depth = false;
    };

    struct Target
    {
        TextureId texture = 0;
        Framebuffer framebuffer;
        bool depth = false;
    };

    bool Fail(const std::string& message);
    bool CreatePrograms();
    void ReleasePrograms();
    void ReadWindowFormat();
    bool CreateBuffers();
    void ReleaseBuffers();
    bool CreateBackBuffer(int width, int height, bool depth);
    bool WindowShowsBackBuffer() const;
    bool MakeOffscreenBackBuffer();
    void MoveBackBuffer(bool toWindow);
    bool OnWindow(TargetId target) const { return target == 0 && m_direct; }
    void BindCurrentTarget();
    void ApplyViewport();
    void ShowLetterboxed();
    void ClearWhole(std::uint32_t argb, bool depth);
    void RestoreWriteMasks();
    bool CheckTextureSize(int width, int height);
    //! pixels: width x height, the whole first level; null makes zeroed storage.
    TextureId MakeTexture(int width, int height, bool mipmaps, bool opaque, const std::uint32_t* pixels = nullptr);
    bool AllocateStorage(Texture& texture, const std::uint32_t* pixels = nullptr);
    bool MakeTargetStorage(Target& target, int width, int height);
    void RebindIfBound(TextureId texture);
    void ReleaseFramebuffer(Framebuffer& framebuffer);
    bool AttachAndCheck(Framebuffer& framebuffer, GLuint colorTexture);
    void ApplyDefaultStates();
    void ComposeTransform();
    unsigned DrawFeatures() const;
    void UseProgram();
    GLuint TextureName(TextureId texture) const;
    const Framebuffer* FindFramebuffer(TargetId target) const;
    bool ReadFramebuffer(GLuint fbo, int fbWidth, int fbHeight, int x, int y, int width, int height,
                         std::uint32_t* pixels, int pitch);
    bool ReadWindow(int x, int y, int width, int height, std::uint32_t* pixels, int pitch);

    DeviceInfo m_info;
    std::string m_lastError;
    bool m_created = false;

    Program m_programs[kProgramCombinations];
    unsigned m_currentProgram = kProgramCombinations; //!< none in use
    GLuint m_vao = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    GLuint m_samplers[2] = {0, 0};
    GLuint m_readFbo = 0;
    std::vector<unsigned char> m_vertices;
    int m_capacity = 0;

    Framebuffer m_backBuffer;
    bool m_backBufferDepth = false;
    bool m_direct = false;     //!< the back buffer is the window's own framebuffer
    bool m_frameShown = false; //!< presented, and not drawn into since
    WindowFormat m_window;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    std::unordered_map<TextureId, Texture> m_textures;
    std::unordered_map<TargetId, Target> m_targets;
    TextureId m_nextTexture = 1;
    TargetId m_nextTarget = 1;

    // Tracked state, so that redundant GL calls are skipped.
    TargetId m_currentTarget = 0;
    Matrix m_projection = Matrix::Identity();
    Matrix m_view = Matrix::Identity();
    bool m_transformDirty = true;
    Matrix m_transform = Matrix::Identity(); //!< view, projection and clip-space conventions in one
    unsigned m_transformStamp = 1;
    float m_stage1[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    unsigned m_stage1Stamp = 1;
    int m_viewport[4] = {0, 0, 0, 0}; //!< x, y from the top, width, height
    TextureId m_bound[2] = {0, 0};
    ColorOp m_colorOp = ColorOp::Modulate;
    BlendFactor m_blend[2] = {BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha};
    bool m_depthTest = false;
    bool m_depthWrite = true;
};

} // namespace platform
