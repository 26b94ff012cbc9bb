#pragma once

#include "platform/GraphicsDevice.h"
#include "platform/gl/GLHeaders.h"

#include <unordered_map>
#include <vector>

namespace platform
{

//! The graphics device on an OpenGL 3.3 core context. Everything is drawn into framebuffer objects: the back
//! buffer is one of the screen's size, so it can be read back and shown letterboxed in any window size.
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
    void Present(int drawableWidth, int drawableHeight) override;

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
        GLuint fbo = 0;
        GLuint color = 0; //!< renderbuffer for the back buffer; unused for targets (their texture is the colour)
        GLuint depth = 0; //!< renderbuffer, 0 without depth
        int width = 0;
        int height = 0;
    };

    struct Target
    {
        TextureId texture = 0;
        Framebuffer framebuffer;
        bool depth = false;
    };

    bool Fail(const std::string& message);
    bool CreateProgram();
    bool CreateBuffers();
    void ReleaseBuffers();
    bool CreateBackBuffer(int width, int height, bool depth);
    TextureId MakeTexture(int width, int height, bool mipmaps, bool opaque);
    bool AllocateStorage(Texture& texture);
    bool MakeTargetStorage(Target& target, int width, int height);
    void RebindIfBound(TextureId texture);
    void ReleaseFramebuffer(Framebuffer& framebuffer);
    bool AttachAndCheck(Framebuffer& framebuffer, GLuint colorTexture);
    void ApplyDefaultStates();
    void UploadMatrices();
    void UploadMode();
    GLuint TextureName(TextureId texture) const;
    const Framebuffer* FindFramebuffer(TargetId target) const;
    bool ReadFramebuffer(GLuint fbo, int fbWidth, int fbHeight, int x, int y, int width, int height,
                         std::uint32_t* pixels, int pitch);

    DeviceInfo m_info;
    std::string m_lastError;
    bool m_created = false;

    GLuint m_program = 0;
    GLint m_uViewProj = -1;
    GLint m_uPixel = -1;
    GLint m_uStage1 = -1;
    GLint m_uMode = -1;
    GLuint m_vao = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    GLuint m_samplers[2] = {0, 0};
    GLuint m_readFbo = 0;
    std::vector<unsigned char> m_vertices;
    int m_capacity = 0;

    Framebuffer m_backBuffer;
    bool m_backBufferDepth = false;
    std::unordered_map<TextureId, Texture> m_textures;
    std::unordered_map<TargetId, Target> m_targets;
    TextureId m_nextTexture = 1;
    TargetId m_nextTarget = 1;

    // Tracked state, so that redundant GL calls are skipped.
    TargetId m_currentTarget = 0;
    Matrix m_projection = Matrix::Identity();
    Matrix m_view = Matrix::Identity();
    bool m_matricesDirty = true;
    float m_pixel[2] = {0.0f, 0.0f};
    int m_viewport[4] = {0, 0, 0, 0};
    TextureId m_bound[2] = {0, 0};
    ColorOp m_colorOp = ColorOp::Modulate;
    bool m_modeDirty = true;
    bool m_depthWrite = true;
};

} // namespace platform
