#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The graphics device under the engine: textures, render targets, one dynamic vertex buffer drawn as lines,
// triangles or indexed quads, blend and texture-stage states, viewport and matrices, and a back buffer of the
// screen's size that Present shows in the window. The OpenGL backend (platform/gl) implements it; unit tests
// install a recording fake.
//
// The back buffer and render targets have no alpha channel (destination alpha reads as 1), like the 32-bit
// desktop formats the engine ran on; textures have one.
//
// Conventions are those the engine was written for: matrices are row-major for row vectors (v' = v * M),
// clip-space depth runs 0..1, pixel centres sit at integer coordinates, and every target (the back buffer
// included) keeps its top row first in memory, so textures, render targets and read-backs agree.

namespace platform
{

//! One vertex is 32 bytes: x, y, z (float), colour (ARGB, 32 bits), u, v, u2, v2 (float).
constexpr int kVertexStride = 32;

//! Texture ids are never reused by one device, so a stale id is simply unknown. 0 means none.
using TextureId = std::uint32_t;
//! Render-target ids follow the same rule; 0 is the screen's back buffer.
using TargetId = std::uint32_t;

enum class Primitive
{
    Lines,     //!< 2 vertices each
    Triangles, //!< 3 vertices each
    Quads,     //!< 4 vertices each (0-1-2, 2-3-0), drawn through the static index buffer
};

enum class BlendFactor
{
    Zero,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColor,
    InvDestColor,
};

//! How stage 0 combines its texture colour with the vertex colour (alpha is always multiplied).
enum class ColorOp
{
    Modulate,
    Add,
};

struct Matrix
{
    float m[16]; //!< row-major

    static Matrix Identity();
    static Matrix Scaling(float x, float y, float z);
    static Matrix Translation(float x, float y, float z);
    static Matrix RotationZ(float radians); //!< turns x towards y
    //! Orthographic projection of the box (left..right, bottom..top, zNear..zFar) onto clip x, y -1..1, z 0..1.
    static Matrix OrthoOffCenter(float left, float right, float bottom, float top, float zNear, float zFar);
    Matrix operator*(const Matrix& other) const; //!< this first, then other
};

struct DeviceInfo
{
    std::string vendor;
    std::string renderer;
    std::string version;
    int textureStages = 0;  //!< texture units a draw can sample at once
    int maxTextureSize = 0; //!< largest texture side in pixels
};

//! The driver's version numbers: the last dotted group of the version text ("4.5 (Core Profile) Mesa 22.3.6"
//! gives 22, 3, 6, 0), missing parts 0.
void DriverVersionNumbers(const std::string& version, int numbers[4]);

//! What the graphics device the engine draws with told of itself, for the machine description of the logs;
//! empty fields before the engine has created one. The engine records it once its device exists.
DeviceInfo CurrentDeviceInfo();
void SetCurrentDeviceInfo(const DeviceInfo& info);

class GraphicsDevice
{
public:
    virtual ~GraphicsDevice() = default;

    //! Creates the back buffer (width x height, with a depth buffer when asked), the vertex buffer of
    //! vertexCapacity vertices and the index buffer for vertexCapacity / 4 quads. False with LastError on failure.
    [[nodiscard]] virtual bool Create(int width, int height, bool depthBuffer, int vertexCapacity) = 0;
    //! Releases everything the device made, textures and targets included.
    virtual void Destroy() = 0;
    //! Re-creates the back buffer (new size), the buffers and every state; textures and render targets keep
    //! their ids and contents. False with LastError when a buffer cannot be made.
    [[nodiscard]] virtual bool Reset(int width, int height, bool depthBuffer) = 0;
    virtual DeviceInfo Info() const = 0;
    virtual std::string LastError() const = 0;

    // Textures: 32-bit ARGB pixels, rows top first, pitch in pixels.
    [[nodiscard]] virtual TextureId CreateTexture(int width, int height, bool mipmaps) = 0; //!< 0 on failure; zeroed
    //! A width x height texture with the image (imageWidth x imageHeight, pitch imageWidth) in its top-left corner
    //! and zero elsewhere, as CreateTexture and WriteTexture make it, in one upload where the device can. 0 on
    //! failure, with nothing left behind.
    [[nodiscard]] virtual TextureId CreateTextureFrom(int width, int height, bool mipmaps, const std::uint32_t* image,
                                                      int imageWidth, int imageHeight);
    virtual void DeleteTexture(TextureId texture) = 0;                                      //!< unknown ids are ignored
    virtual bool TextureSize(TextureId texture, int& width, int& height) const = 0;
    [[nodiscard]] virtual bool WriteTexture(TextureId texture, int x, int y, int width, int height,
                                            const std::uint32_t* pixels, int pitch) = 0;
    virtual bool ReadTexture(TextureId texture, int x, int y, int width, int height, std::uint32_t* pixels,
                             int pitch) = 0;

    // Render targets: a colour texture (TargetTexture) and an optional depth buffer.
    [[nodiscard]] virtual TargetId CreateTarget(int width, int height, bool depthBuffer) = 0; //!< 0 on failure
    //! Drops the target's storage and makes it again, empty; the ids stay. False when it cannot be made.
    [[nodiscard]] virtual bool RecreateTarget(TargetId target) = 0;
    virtual void DeleteTarget(TargetId target) = 0; //!< unknown ids are ignored
    virtual TextureId TargetTexture(TargetId target) const = 0;
    virtual bool TargetHasDepth(TargetId target) const = 0; //!< for 0: whether the back buffer has one
    //! Reads pixels of a target (0: the back buffer).
    virtual bool ReadTarget(TargetId target, int x, int y, int width, int height, std::uint32_t* pixels, int pitch) = 0;

    // Drawing states; each takes effect for the following draws.
    //! False (the current target kept) when target is unknown or broken.
    [[nodiscard]] virtual bool SetRenderTarget(TargetId target) = 0;
    virtual void Clear(std::uint32_t argb, bool depth) = 0; //!< the whole current target, depth to 1.0
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    virtual void SetProjection(const Matrix& projection) = 0;
    virtual void SetView(const Matrix& view) = 0;
    virtual void SetBlendFactors(BlendFactor source, BlendFactor destination) = 0;
    virtual void SetDepthTest(bool on) = 0; //!< less-or-equal
    virtual void SetDepthWrite(bool on) = 0;
    virtual void SetColorOp(ColorOp op) = 0;
    virtual void SetTexture(int stage, TextureId texture) = 0; //!< stage 0 or 1; 0 unbinds
    virtual void SetTextureFilter(bool linear) = 0;            //!< stage 0: linear or point
    virtual void SetTextureClamp(bool clamp) = 0;              //!< stage 0: clamp or wrap
    //! Stage 1 coordinates become (u2 * scaleX + offsetX, v2 * scaleY + offsetY).
    virtual void SetStage1Transform(float scaleX, float scaleY, float offsetX, float offsetY) = 0;

    //! The vertex memory the engine writes into: vertexCapacity vertices of kVertexStride bytes.
    virtual void* Vertices() = 0;
    //! Draws count primitives from the start of Vertices(); counts beyond the capacity are refused.
    virtual void Draw(Primitive primitive, int count) = 0;
    //! Waits until every draw so far has finished.
    virtual void Finish() = 0;
    //! Tells the size of the window's drawable area the back buffer is shown in, before a frame is drawn into the
    //! back buffer. Where the window shows the back buffer unscaled, the device may draw straight into it; what was
    //! drawn so far stays.
    virtual void SetWindowSize(int drawableWidth, int drawableHeight) = 0;
    //! Shows the back buffer in the window, scaled to fit and letterboxed. The caller swaps the window's buffers
    //! afterwards; ReadTarget(0) still reads the frame shown until the next one is drawn.
    virtual void Present() = 0;
};

using GraphicsDeviceFactory = std::function<std::unique_ptr<GraphicsDevice>()>;

//! Makes the device the engine draws with (not yet created: call Create): the OpenGL one for the context
//! current on this thread, unless a test installed a factory of its own.
std::unique_ptr<GraphicsDevice> MakeGraphicsDevice();
//! Installs the factory MakeGraphicsDevice uses; an empty one returns to OpenGL.
void SetGraphicsDeviceFactory(GraphicsDeviceFactory factory);

} // namespace platform
